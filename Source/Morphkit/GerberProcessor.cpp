/*
 * Opens the archive at the stored path, lets the parser read it and choose a size set, and hands
 * the converted pieces to the shared import conversion that fills the document.
 */
#include "GerberProcessor.h"
#include "GerberParser.h"

#include <QorCore/Logger.h>
#include <QorCore/QorApplication.h>
#include <Shapebase/DocumentPat.h>

#include <QCoreApplication>

#include <utility>

namespace QorSystem {

GerberProcessor::GerberProcessor(QString const& path) : Processor(path), m_path(path) {}

bool GerberProcessor::buildDocument(DocumentPat& doc)
{
    Gerber::GerberParser parser;
    QString failure;
    if (!parser.open(m_path, &failure)) {
        HintLine(InfoLevel1) << QCoreApplication::translate("GerberProcessor", "failed to open %1: %2")
                                    .arg(m_path, failure);
        return false;
    }
    // readEntries runs only after parseSummary has succeeded; parseSummary is already given the
    // document, before the outcome is known.
    bool const read = parser.parseSummary(doc) && parser.readEntries();
    GradingNest const nest = parser.chooseSizeSet();
    std::vector<Converter::ConverterPieces> records;
    std::vector<QString> names;
    parser.convertPieces(records, names);
    // Returning here keeps a failed read from setting the grading nest or adding pieces.
    if (!read)
        return false;
    doc.setGradingNest(nest);
    parser.addQuantityTexts(records, names);
    return Converter::ConvertMath(Import::ImpExpConvert)
        .addPieces(doc, std::move(records), QorApplication::instance()->codecForCompat(), true, false, true);
}

} // namespace QorSystem
