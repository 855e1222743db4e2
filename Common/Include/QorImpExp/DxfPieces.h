#pragma once

#include <QorImpExp/Line.h>
#include <QorImpExp/Polyline.h>
#include <QorImpExp/Text.h>

#include <list>
#include <map>
#include <string>

namespace QorSystem {
namespace Import {

// Everything of one imported piece in one size.
struct DxfPieces
{
    Line mirrorLine;
    Line gradeReferenceLine;
    std::map<int, Polyline> boundary;      // keyed by polyline number
    std::map<int, Polyline> sewLines;
    std::map<int, Polyline> internalLines;
    QListEx<QorText> infoTexts; // "KEY: VALUE" texts of the piece
    QListEx<QorText> texts;
    VertexList points;
    VertexList internalPoints; // internal points, drill holes and punch holes
    std::string sizeName;
    std::string pieceName;
};

// One graded DXF piece under construction.
struct PattDxfPiece : DxfPieces
{
    VertexList importPoints; // the points shown when the user asks for the import points
    double grainAngle = 0.0;       // radians
    int symmetryType = 0;          // flip: 0 none, 1 about X, 2 about Y
};

} // namespace Import
} // namespace QorSystem
