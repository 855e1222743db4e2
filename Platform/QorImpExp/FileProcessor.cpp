/*
 * Supplies the defaults for processors: no options panel, any document accepted and nothing to
 * prepare before reading.
 */
#include <QorImpExp/FileProcessor.h>

namespace QorSystem {
namespace Import {

QWidget* FileProcessor::optionsPanel()
{
    return nullptr;
}

bool FileProcessor::canImport(Document const*) const
{
    return true;
}

bool FileProcessor::initProcessing(QIODevice&, QString const&)
{
    return true;
}

} // namespace Import
} // namespace QorSystem
