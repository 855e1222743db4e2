/*
 * Writes a DXF-ASTM drawing and, when wanted, its grade rule table file, using the same
 * DXFDocumentWriter as the AAMA exporter. What differs is the wording, order and choice of the
 * header texts. Two free functions on layer numbers stand beside the class and are not called by
 * it.
 */
#include "DXFASTMExporter.h"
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

void DXFASTMExporter::reset()
{
    namesNumbered = false;
    namesCreated = false;
}

bool DXFASTMExporter::specialTextsAreValid(DocumentPat const& document, DXFOptions const& options) const
{
    return DXFDocumentWriter::specialTextsAreValid(document, options);
}

void DXFASTMExporter::exportDocument(DocumentPat const& document, QIODevice* device, QString const&,
                                     DXFOptions const& options, QString const& ruleFile)
{
    GeoRectangle gradedBounds;
    // A failed check returns before the device is touched; a passed one supplies the bounds that
    // place the blocks.
    if (!ExportBounds::checkPieces(document.stylePieces(kDrawnPieces), document.wrappedGradingNest(), &gradedBounds))
        return;
    DXFDocumentWriter drawing(document, device, options);
    drawing.writeBlocks(gradedBounds, namesCreated, namesNumbered);

    // Used twice below, so that the table's name in the drawing and the file itself go together.
    bool const withRules = options.writesRuleTable() && !ruleFile.isEmpty();
    QStringList texts;
    if (!document.name().isEmpty())
        texts << QStringLiteral("Style Name: ") + document.name();
    texts << QStringLiteral("Creation Date: ") + drawing.creationDate()
          << QStringLiteral("Creation Time: ") + drawing.creationTime() << QStringLiteral("Author: Brannoch");
    // Without Grading the sample size is a fixed text and the document's base size is not
    // consulted.
    texts << (options.has(DXFOptions::Grading) ? QStringLiteral("Sample Size: ") + drawing.baseSizeText()
                                               : QStringLiteral("Sample Size: 2"));
    if (withRules)
        texts << QStringLiteral("Grade Rule Table: ") + QFileInfo(ruleFile).completeBaseName();
    // The tolerance is divided by the drawing's factor and written with up to six significant
    // digits: a factor of 2.54 gives "3.93701e-05".
    texts << QStringLiteral("Units: ") + drawing.unitsText() << QStringLiteral("ASTM/D13 Proposal 1 Version: D 6963")
          << QStringLiteral("Curve Tolerance: %1").arg(QString::number(0.0001 / drawing.entities().factor(), 'g', 6));
    drawing.writeEntities(texts);

    if (withRules)
        drawing.writeRuleFile(ruleFile, QStringLiteral("ASTM/D13 Proposal 1 Version: D 6963"));
}

int getValid(int layer)
{
    // The results 84 to 87 are not cases themselves, so converting a number twice gives the same
    // as converting it once.
    switch (layer) {
    case 1:
        return 84;
    case 8:
        return 85;
    case 11:
        return 86;
    case 14:
        return 87;
    default:
        return layer;
    }
}

bool exportNM(int layer)
{
    // Accepts layers 8, 11 and 14 as well as what getValid() turns them into, so it can be asked
    // before or after the conversion. Layer 1 and its counterpart 84 both give false.
    switch (layer) {
    case 8:
    case 11:
    case 14:
    case 85:
    case 86:
    case 87:
        return true;
    default:
        return false;
    }
}

} // namespace QorSystem
