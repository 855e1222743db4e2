#include <QorImpExp/DXFImporter.h>
#include <QorImpExp/DXFParseError.h>
#include <QorImpExp/DXFParser.h>
#include <QorImpExp/ImportWarning.h>

#include <QCoreApplication>
#include <QFileInfo>

namespace QorSystem {
namespace Import {

namespace {
QString tr(char const* text)
{
    return QCoreApplication::translate("QorSystem::DXFImporter", text);
}
} // namespace

DXFImporter::DXFImporter(boost::shared_ptr<AbstractDXFProcessor> processor) : m_processor(processor), m_used(false)
{
}

DXFImporter::~DXFImporter() {}

QWidget* DXFImporter::optionsPanel()
{
    return m_processor->optionsPanel();
}

bool DXFImporter::canImport(Document const* document) const
{
    return m_processor->canImport(document);
}

// The whole file is read before buildDocument, so a file that cannot be read never
// reaches the document.
bool DXFImporter::importFile(QIODevice& device, QString const& fileName, Document* document)
{
    m_error.clear();
    if (m_used) {
        m_error = tr("An importer reads one file only; create another one.");
        return false;
    }
    m_used = true;
    if (!m_processor->initProcessing(device, fileName))
        return false;
    try {
        DXFParser(*m_processor).parse(device);
    } catch (DXFParseError const& error) {
        m_error = tr("Could not import \"%1\": %2.").arg(QFileInfo(fileName).fileName(), error.message());
        showImportWarning(m_error);
        return false;
    }
    return m_processor->buildDocument(document);
}

} // namespace Import
} // namespace QorSystem
