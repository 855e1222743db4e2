/*
 * Runs a FileProcessor over one file: initProcessing, createFileContent and buildDocument in this
 * order, each only when the one before succeeded. An importer serves a single call, because m_used
 * is set before the file is touched and stays set when the import fails.
 */
#include <QorImpExp/DXFGroupReader.h>
#include <QorImpExp/FileImporter.h>
#include <QorImpExp/ImportWarning.h>
#include <QorImpExp/WaitCursor.h>

#include <QorCore/AssertionError.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QIODevice>

namespace QorSystem {
namespace Import {

namespace {
QString tr(char const* text)
{
    return QCoreApplication::translate("QorSystem::FileImporter", text);
}
} // namespace

FileImporter::FileImporter(boost::shared_ptr<FileProcessor> processor) : m_processor(processor), m_used(false) {}

FileImporter::~FileImporter() {}

QWidget* FileImporter::optionsPanel()
{
    return m_processor->optionsPanel();
}

bool FileImporter::canImport(Document const* document) const
{
    return m_processor->canImport(document);
}

bool FileImporter::importFile(QIODevice& device, QString const& fileName, Document* document)
{
    m_error.clear();
    if (m_used) {
        m_error = tr("An importer reads one file only; create another one.");
        return false;
    }
    m_used = true;
    qint64 const maxSize = DXFGroupReader::kMaxFileSize;
    // A sequential device cannot tell its size ahead, so only the others are checked here. A file
    // of exactly the limit passes.
    if (!device.isSequential() && device.size() > maxSize) {
        m_error = tr("Could not import \"%1\": the file is larger than %2 MB.")
                      .arg(QFileInfo(fileName).fileName())
                      .arg(maxSize / (1024 * 1024));
        showImportWarning(m_error);
        return false;
    }
    WaitCursor waitCursor;
    try {
        bool const built = m_processor->initProcessing(device, fileName) && m_processor->createFileContent(device)
                        && m_processor->buildDocument(document);
        // When the processor gives no reason, m_error stays empty although the result is false, so
        // success has to be read from the result. Unlike the other failures, this one shows no
        // warning here.
        if (!built && !m_processor->failure().isEmpty())
            m_error = tr("Could not import \"%1\": %2").arg(QFileInfo(fileName).fileName(), m_processor->failure());
        return built;
    } catch (AssertionError const& error) {
        m_error = tr("Could not import \"%1\": %2.").arg(QFileInfo(fileName).fileName(), QString::fromUtf8(error.what()));
        showImportWarning(m_error);
        return false;
    }
}

} // namespace Import
} // namespace QorSystem
