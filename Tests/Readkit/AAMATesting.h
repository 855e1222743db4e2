#pragma once

// Small DXF-AAMA drawings written group by group, and their import into a document.
#include "AAMA/AAMAProcessor.h"

#include <QorImpExp/DXFImporter.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/DocumentReport.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStringList>

#include <initializer_list>
#include <utility>

namespace QorSystem {
namespace Testing {

typedef std::initializer_list<std::pair<double, double>> Vertices;

class AAMADrawing
{
public:
    AAMADrawing() { group(0, "SECTION").group(2, "BLOCKS"); }

    AAMADrawing& group(int code, QByteArray const& value)
    {
        m_text += QByteArray::number(code).rightJustified(3, ' ') + '\n' + value + '\n';
        return *this;
    }
    AAMADrawing& number(int code, double value) { return group(code, QByteArray::number(value, 'g', 12)); }
    AAMADrawing& entity(char const* type, int layer) { return group(0, type).group(8, QByteArray::number(layer)); }

    AAMADrawing& block(QByteArray const& name)
    {
        return group(0, "BLOCK").group(8, "1").group(2, name).group(70, "0").number(10, 0).number(20, 0);
    }
    AAMADrawing& endBlock() { return group(0, "ENDBLK"); }
    AAMADrawing& polyline(int layer, Vertices vertices, bool closed = false)
    {
        entity("POLYLINE", layer).group(66, "1").group(70, closed ? "1" : "0");
        for (auto const& vertex : vertices)
            entity("VERTEX", layer).number(10, vertex.first).number(20, vertex.second);
        return group(0, "SEQEND");
    }
    // A closed rectangle on the boundary layer.
    AAMADrawing& rectangle(double x, double y, double width, double height)
    {
        return polyline(1, {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}}, true);
    }
    AAMADrawing& line(int layer, double x1, double y1, double x2, double y2)
    {
        return entity("LINE", layer).number(10, x1).number(20, y1).number(11, x2).number(21, y2);
    }
    AAMADrawing& point(int layer, double x, double y)
    {
        return entity("POINT", layer).number(10, x).number(20, y);
    }
    AAMADrawing& text(int layer, double x, double y, QByteArray const& value)
    {
        return entity("TEXT", layer).number(10, x).number(20, y).number(40, 0.3).group(1, value);
    }
    // The drawing: the blocks, then the style texts outside them.
    QByteArray bytes(std::initializer_list<QByteArray> styleTexts = {}) const
    {
        AAMADrawing whole = *this;
        whole.group(0, "ENDSEC").group(0, "SECTION").group(2, "ENTITIES");
        for (QByteArray const& style : styleTexts)
            whole.text(1, 0, -5, style);
        whole.group(0, "ENDSEC").group(0, "EOF");
        return whole.m_text;
    }

private:
    QByteArray m_text;
};

// The panel's state in the settings under `optionsKey`: centimetres, the scale, sew lines
// and import points.
inline void setDXFOptions(char const* optionsKey, bool sewing, bool points, QString const& scale)
{
    QSettings().setValue(QString::fromLatin1(optionsKey),
                         QStringList() << QStringLiteral("1") << scale << QString::number(sewing ? 1 : 0)
                                       << QString::number(points ? 1 : 0));
}

// The panel's state in the settings: centimetres, 100 %, sew lines and import points.
inline void setAAMAOptions(bool sewing = false, bool points = false, QString const& scale = QStringLiteral("1"))
{
    setDXFOptions(Import::AAMAProcessor::kOptionsKey, sewing, points, scale);
}

// Imports a drawing through `processor`; `fileName` locates a rule file.
inline bool importDXF(boost::shared_ptr<Import::AbstractDXFProcessor> const& processor, QByteArray const& drawing,
                      DocumentPat& document, QString const& fileName, QString* error)
{
    Import::DXFImporter importer(processor);
    QByteArray bytes = drawing;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    bool imported = importer.importFile(device, fileName.isEmpty() ? QStringLiteral("drawing.dxf") : fileName,
                                        &document);
    if (error)
        *error = importer.errorString();
    return imported;
}

// Imports a drawing through a new processor; `fileName` locates a rule file.
inline bool importAAMA(QByteArray const& drawing, DocumentPat& document, QString const& fileName = QString(),
                       QString* error = nullptr)
{
    return importDXF(boost::shared_ptr<Import::AbstractDXFProcessor>(new Import::AAMAProcessor), drawing, document,
                     fileName, error);
}

// A metric rule file "coat" of the sizes 36, 38 (the sample size) and 40: rule 1 moves 10 mm
// along x per size, rule 2 10 mm along x and 20 along y.
inline bool writeCoatRules(QString const& path)
{
    QFile rules(path);
    return rules.open(QIODevice::WriteOnly)
        && rules.write("VERSION 1\nUNITS: METRIC\nGRADE RULE TABLE: coat\nSAMPLE SIZE: 38\nNUMBER OF SIZES: 3\n"
                       "SIZE LIST: 36 38 40\nRULE: DELTA 1\n-10,0 0,0 10,0\nRULE: DELTA 2\n-10,-20 0,0 10,20\nEND\n")
               > 0;
}

inline QJsonObject summary(DocumentPat const& document)
{
    return QJsonDocument::fromJson(DocumentReport::summaryJson(document)).object();
}

// The pieces of a summary by name.
inline QJsonObject piecesByName(QJsonObject const& summary)
{
    QJsonObject pieces;
    for (QJsonValue const& piece : summary.value(QStringLiteral("pieces")).toArray())
        pieces.insert(piece.toObject().value(QStringLiteral("name")).toString(), piece);
    return pieces;
}

} // namespace Testing
} // namespace QorSystem
