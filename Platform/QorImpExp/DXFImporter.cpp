#include <QorImpExp/DXFImporter.h>
#include <QorImpExp/DXFParseError.h>
#include <QorImpExp/DXFParser.h>
#include <QorImpExp/ImportWarning.h>
#include <QorImpExp/WaitCursor.h>

#include <QorCore/AssertionError.h>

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
// reaches the document. An assertion that the file's data breaks while the processor
// builds ends the import here; the processors build so that the document is then as it was.
bool DXFImporter::importFile(QIODevice& device, QString const& fileName, Document* document)
{
    m_error.clear();
    if (m_used) {
        m_error = tr("An importer reads one file only; create another one.");
        return false;
    }
    m_used = true;
    WaitCursor waitCursor;
    QString const name = QFileInfo(fileName).fileName();
    try {
        if (!m_processor->initProcessing(device, fileName))
            return false;
        DXFParser(*m_processor).parse(device);
        return m_processor->buildDocument(document);
    } catch (DXFParseError const& error) {
        m_error = tr("Could not import \"%1\": %2.").arg(name, error.message());
        showImportWarning(m_error);
        return false;
    } catch (AssertionError const& error) {
        m_error = tr("Could not import \"%1\": %2.").arg(name, QString::fromUtf8(error.what()));
        showImportWarning(m_error);
        return false;
    }
}

} // namespace Import
} // namespace QorSystem
