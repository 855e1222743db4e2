#pragma once

#include "DXFWriter.h"

#include <QorCore/PubClass.h>

#include <QDateTime>
#include <QString>
#include <QStringList>

class QIODevice;

namespace QorSystem {

class DocumentPat;
class GradationData;

// What the DXF-AAMA and DXF-ASTM drawings share: the sections, the blocks of every piece, the
// header texts and INSERTs of the ENTITIES section, and the grade rule table file. The dialects
// differ only in their header texts and the rule file's first line.
class DXFDocumentWriter
{
public:
    // Opens the group stream on the device, which the caller opened for writing.
    DXFDocumentWriter(DocumentPat const& document, QIODevice* device, DXFOptions const& options);

    // Whether the size names that the options write as specials are present and unique.
    static bool specialTextsAreValid(DocumentPat const& document, DXFOptions const& options);

    DXFWriter const& entities() const { return m_writer; }
    // The base size's text, the date and the time the drawing is written with.
    QString baseSizeText() const;
    QString creationDate() const;
    QString creationTime() const;
    QString unitsText() const;

    // The empty HEADER, and the BLOCKS section with the blocks of every piece, moved so that
    // `gradedBounds` (the pieces of every kind in every size) starts at the origin.
    void writeBlocks(GeoRectangle const& gradedBounds, bool& namesCreated, bool& namesNumbered);
    // The ENTITIES section: the header texts, 0.3 apart upwards from 0 on layer 1, then one
    // INSERT per block; then the end of the file.
    void writeEntities(QStringList const& headerTexts);
    // The grade rule table beside the drawing; a file that cannot be opened is reported and
    // not written. When the drawing's device is a file put in place on commit, the table is put
    // in place with it, else at once.
    void writeRuleFile(QString const& path, QString const& firstLine);

private:
    void writeInsert(int blockNumber, double x);
    bool drawsEverySize() const;
    void writeUnits();

    DocumentPat const& m_document;
    DXFOptions const& m_options;
    GradationData const* m_grading;
    QIODevice* m_device;
    DXFStream m_stream;
    DXFWriter m_writer;
    QDateTime m_created;
};

} // namespace QorSystem
