#pragma once

#include <QorCore/QListEx.h>
#include <QorImpExp/Line.h>
#include <QorImpExp/Polyline.h>
#include <Shapebase/QorText.h>

#include <list>
#include <map>
#include <string>

namespace QorSystem {
namespace Converter {

// A converted line: two default points (notch angle 720, no angle) and the number -1,
// which means that the line is absent.
inline Line convertedLine()
{
    return Line(Point(), Point(), -1);
}

// One piece read from a foreign file, on its way to the document. Polyline maps are keyed
// by the line's number within the piece and walked in ascending key order.
struct ConverterPieces
{
    Line mirrorLine = convertedLine(); // present when its number is above 0
    Line secondLine = convertedLine();
    std::map<int, Polyline> outline;
    std::map<int, Polyline> sewingLines;
    std::map<int, Polyline> internalLines;
    QListEx<QorText> pieceInfo;  // "KEY: VALUE" texts of the piece
    QListEx<QorText> pieceTexts;
    VertexList pointList;
    VertexList punchHoles;
    std::string label;
    std::string pieceName;  // Latin-1 text, as the readers encode it
    double rotation = 0.0;  // direction of the grain line, radians
    int symmetryType = 0;   // handed to the piece when above 0
};

} // namespace Converter
} // namespace QorSystem
