/*
 * Prepares the import of HPGL plots. The constructor takes the stored scale, initProcessing writes
 * the current one back and fixes the factor, and newParser passes that factor on, so
 * initProcessing has to run before it.
 */
#include "PlotGGT/PlotGGTProcessor.h"


#include <QorImpExp/CmdExtractor.h>
#include <QorImpExp/PlotFileContent.h>
#include <QorImpExp/PlotFileParser.h>

#include <QSettings>

namespace QorSystem {
namespace Import {

char const* const PlotGGTProcessor::kOptionsKey = "file_import_options";
const double PlotGGTProcessor::kPlotterUnit = 0.002499687539057579;

PlotGGTProcessor::PlotGGTProcessor() : PlotFileProcessor(false, PlotFileContent::HPGL)
{
    // A two-item list left under the key by PlotSTDProcessor does not convert to a number, so
    // storedScale then answers 1.0.
    m_options.setScale(ReaderOptions::storedScale(QSettings().value(QString::fromLatin1(kOptionsKey))));
}

bool PlotGGTProcessor::initProcessing(QIODevice&, QString const&)
{
    QSettings().setValue(QString::fromLatin1(kOptionsKey), m_options.scale());
    takeOptions();
    // The unit takes no part in the factor; it only has to be one.
    Processor::centimetresPer(m_options.unit());
    m_factor = m_scale * kPlotterUnit;
    return true;
}

CmdExtractor* PlotGGTProcessor::newExtractor(QDataStream& stream) const
{
    return new CmdExtractorGGT(stream);
}

PlotFileParser* PlotGGTProcessor::newParser() const
{
    return new PlotFileParserGGT(m_content, GenericTraceur, m_factor);
}

} // namespace Import
} // namespace QorSystem
