/*
 * Writes a DXF-AAMA drawing and, when wanted, its grade rule table file. One DXFDocumentWriter
 * does all the output in a fixed order: header and blocks, then the entities with the texts
 * composed here, then the rule file. Sharing that object gives both files the same creation time,
 * units and size texts.
 */
#include "DXFAAMAExporter.h"
#include "DXFDocumentWriter.h"
#include "Exporter/ExportBounds.h"

#include <QorGeo/GeoRectangle.h>
#include <Shapebase/DocumentPat.h>

#include <QFileInfo>
#include <QStringList>

namespace QorSystem {

namespace {
// The plan and the pattern pieces, as the drawing writes them.
const int kDrawnPieces = 3;
} // namespace

void DXFAAMAExporter::reset()
{
    namesNumbered = false;
    namesCreated = false;
}

bool DXFAAMAExporter::specialTextsAreValid(DocumentPat const& document, DXFOptions const& options) const
{
    return DXFDocumentWriter::specialTextsAreValid(document, options);
}

void DXFAAMAExporter::exportDocument(DocumentPat const& document, QIODevice* device, QString const&,
                                     DXFOptions const& options, QString const& ruleFile)
{
    GeoRectangle gradedBounds;
    // Checked before the drawing's writer is created, so a refused document puts nothing on the
    // device. The bounds it yields later shift the blocks.
    if (!ExportBounds::checkPieces(document.stylePieces(kDrawnPieces), document.wrappedGradingNest(), &gradedBounds))
        return;
    DXFDocumentWriter drawing(document, device, options);
    drawing.writeBlocks(gradedBounds, namesCreated, namesNumbered);

    // This one condition governs both the header text and the rule file, so the drawing names no
    // table unless one is to be written.
    bool const withRules = options.writesRuleTable() && !ruleFile.isEmpty();
    QStringList texts;
    texts << QStringLiteral("TOLERANCE: 0.0001") << QStringLiteral("UNITS: ") + drawing.unitsText();
    // Only the last suffix and the folder are dropped: "out/style.v2.rul" is named as "style.v2".
    if (withRules)
        texts << QStringLiteral("GRADE RULE TABLE: ") + QFileInfo(ruleFile).completeBaseName();
    texts << QStringLiteral("SAMPLE SIZE: ") + drawing.baseSizeText() << QStringLiteral("AUTHOR: Brannoch")
          << QStringLiteral("CREATION DATE: ") + drawing.creationDate()
          << QStringLiteral("CREATION TIME: ") + drawing.creationTime();
    if (!document.name().isEmpty())
        texts << QStringLiteral("STYLE NAME: ") + document.name();
    drawing.writeEntities(texts);

    if (withRules)
        drawing.writeRuleFile(ruleFile, QStringLiteral("ASTM/D13 Proposal 1 VERSION:xx"));
}

} // namespace QorSystem
