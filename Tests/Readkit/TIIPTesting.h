#pragma once

// DXF-TIIP drawings (written with the drawing builder of the AAMA tests, each entity's code
// text as its first XDATA string) and their import.
#include "AAMATesting.h"
#include "TIIP/TIIPProcessor.h"

namespace QorSystem {
namespace Testing {

// The TIIP code text of the entity just begun.
inline AAMADrawing& tiipCode(AAMADrawing& drawing, QByteArray const& code)
{
    return drawing.group(1001, "TIIP").group(1000, code);
}

// A polyline on DXF layer `layer` with the code `code`, each vertex with `vertexCode`.
inline AAMADrawing& tiipPolyline(AAMADrawing& drawing, QByteArray const& code, Vertices vertices, bool closed = true,
                                 QByteArray const& vertexCode = "1", int layer = 0)
{
    tiipCode(drawing.entity("POLYLINE", layer).group(66, "1").group(70, closed ? "1" : "0"), code);
    for (auto const& vertex : vertices)
        tiipCode(drawing.entity("VERTEX", layer).number(10, vertex.first).number(20, vertex.second), vertexCode);
    return drawing.group(0, "SEQEND");
}

// A closed rectangle with the boundary code.
inline AAMADrawing& tiipRectangle(AAMADrawing& drawing, double x, double y, double width, double height)
{
    return tiipPolyline(drawing, "1", {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}});
}

inline AAMADrawing& tiipLine(AAMADrawing& drawing, QByteArray const& code, double x1, double y1, double x2, double y2,
                             int layer = 0)
{
    return tiipCode(drawing.line(layer, x1, y1, x2, y2), code);
}

// The panel's state in the settings: centimetres, 100 %, sew lines and import points.
inline void setTIIPOptions(bool sewing = false, bool points = false)
{
    setDXFOptions(Import::TIIPProcessor::kOptionsKey, sewing, points, QStringLiteral("1"));
}

// Imports a drawing through a new processor; `fileName` locates a rule file.
inline bool importTIIP(QByteArray const& drawing, DocumentPat& document, QString const& fileName = QString(),
                       QString* error = nullptr)
{
    return importDXF(boost::shared_ptr<Import::AbstractDXFProcessor>(new Import::TIIPProcessor), drawing, document,
                     fileName, error);
}

} // namespace Testing
} // namespace QorSystem
