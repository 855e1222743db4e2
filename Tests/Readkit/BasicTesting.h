/*
 * Builds small DXF texts in memory and runs them through the DXF-Basic import. Calls on a drawing
 * chain, each appending code and value pairs to one buffer, so call order is file order and the
 * caller must pair each section or block with its end. The finished bytes go to the import helper,
 * which makes a new processor per call. Unit and scale travel separately, through the application
 * settings.
 */
#pragma once

// Plain DXF drawings written group by group, and their import through the DXF-Basic processor.
#include "AAMATesting.h"
#include "Basic/BasicProcessor.h"

#include <QByteArray>
#include <QSettings>
#include <QStringList>

namespace QorSystem {
namespace Testing {

class PlainDrawing
{
public:
    PlainDrawing& group(int code, QByteArray const& value)
    {
        // Each pair takes two lines, with the code padded to three characters: code 8 becomes "
        // 8". A line break inside a value would shift all later pairs.
        m_text += QByteArray::number(code).rightJustified(3, ' ') + '\n' + value + '\n';
        return *this;
    }
    // Seventeen significant digits let a double survive the round trip through text unchanged.
    PlainDrawing& number(int code, double value) { return group(code, QByteArray::number(value, 'g', 17)); }
    PlainDrawing& entity(char const* type) { return group(0, type).group(8, "0"); }

    PlainDrawing& section(QByteArray const& name) { return group(0, "SECTION").group(2, name); }
    PlainDrawing& endSection() { return group(0, "ENDSEC"); }
    PlainDrawing& block(QByteArray const& name)
    {
        return group(0, "BLOCK").group(8, "0").group(2, name).group(70, "0").number(10, 0).number(20, 0);
    }
    PlainDrawing& endBlock() { return group(0, "ENDBLK"); }
    PlainDrawing& polyline(Vertices vertices, bool closed = false)
    {
        // Flag 70 carries closure, so a closed outline need not repeat its first vertex.
        entity("POLYLINE").group(66, "1").group(70, closed ? "1" : "0");
        for (auto const& vertex : vertices)
            entity("VERTEX").number(10, vertex.first).number(20, vertex.second);
        return group(0, "SEQEND");
    }
    PlainDrawing& line(double x1, double y1, double x2, double y2)
    {
        return entity("LINE").number(10, x1).number(20, y1).number(11, x2).number(21, y2);
    }
    PlainDrawing& arc(double x, double y, double radius, double start, double end)
    {
        // DXF arc angles are in degrees and run counter-clockwise from start to end.
        return entity("ARC").number(10, x).number(20, y).number(40, radius).number(50, start).number(51, end);
    }
    PlainDrawing& circle(double x, double y, double radius)
    {
        return entity("CIRCLE").number(10, x).number(20, y).number(40, radius);
    }
    PlainDrawing& text(double x, double y, QByteArray const& value)
    {
        return entity("TEXT").number(10, x).number(20, y).number(40, 0.3).group(1, value);
    }
    // The end marker goes onto a copy, so the drawing can still be extended afterwards.
    QByteArray bytes() const { return m_text + "  0\nEOF\n"; }

private:
    QByteArray m_text;
};

// The panel's state in the settings: unit and scale.
inline void setBasicOptions(QString const& unit, QString const& scale = QStringLiteral("1"))
{
    // The list order matters: unit first, then scale. The value stays in the settings until
    // overwritten, so it can carry over into later tests.
    QSettings().setValue(QString::fromLatin1(Import::BasicProcessor::kOptionsKey), QStringList() << unit << scale);
}

inline bool importBasic(QByteArray const& drawing, DocumentPat& document, QString* error = nullptr)
{
    return importDXF(boost::shared_ptr<Import::AbstractDXFProcessor>(new Import::BasicProcessor), drawing, document,
                     QString(), error);
}

} // namespace Testing
} // namespace QorSystem
