/*
 * Prepares the import of STD plots. The constructor restores unit and scale, initProcessing turns
 * them into the factor that newParser passes on, and the destructor stores them again, whether or
 * not an import ran.
 */
#include "PlotSTD/PlotSTDProcessor.h"

#include "PlotGGT/PlotGGTProcessor.h"

#include <QorImpExp/CmdExtractor.h>
#include <QorImpExp/PlotFileContent.h>
#include <QorImpExp/PlotFileParser.h>

#include <QSettings>

namespace QorSystem {
namespace Import {

PlotSTDProcessor::PlotSTDProcessor() : PlotFileProcessor(true, PlotFileContent::STD)
{
    QStringList const items = QSettings().value(QString::fromLatin1(PlotGGTProcessor::kOptionsKey)).toStringList();
    // PlotGGTProcessor keeps a single number under the same key; that never makes two items, so
    // the default unit and scale stay.
    if (items.size() != 2)
        return;
    // Text that is no number gives 0 here, and a number that is no unit is kept as it is; unit()
    // reads the latter as Inch.
    m_options.setUnitNumber(items[0].toInt());
    m_options.setScale(ReaderOptions::storedScale(items[1]));
}

PlotSTDProcessor::~PlotSTDProcessor()
{
    QSettings().setValue(QString::fromLatin1(PlotGGTProcessor::kOptionsKey), optionList());
}

QStringList PlotSTDProcessor::optionList() const
{
    return QStringList() << QStringLiteral("%1").arg(int(m_options.unit()), 0, 10)
                         << QStringLiteral("%1").arg(m_options.scale(), 0, 'g', -1);
}

bool PlotSTDProcessor::initProcessing(QIODevice&, QString const&)
{
    takeOptions();
    m_factor = m_scale * Processor::centimetresPer(m_options.unit());
    return true;
}

CmdExtractor* PlotSTDProcessor::newExtractor(QDataStream& stream) const
{
    return new CmdExtractorSTD(stream);
}

PlotFileParser* PlotSTDProcessor::newParser() const
{
    return new PlotFileParserSTD(m_content, m_factor);
}

} // namespace Import
} // namespace QorSystem
