#include "FrameSetExportImpl.h"

#include "Dialogs/FrameExportDialog.h"

#include <QorCore/QorApplication.h>
#include <QorCore/ReplacingFile.h>
#include <QorCore/Utility.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/Frames.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace QorSystem {

namespace {
// The texts of the three exporters, for the translators.
[[maybe_unused]] char const* const kTexts[] = {
    QT_TRANSLATE_NOOP("FrameExportImpl", "Text File (*.txt)"),
    QT_TRANSLATE_NOOP("FrameExportImpl", "All Files (*.*)"),
    QT_TRANSLATE_NOOP("FrameExportImpl", "Cannot write the file '%1': %2"),
    QT_TRANSLATE_NOOP("SpecsExportImpl", "Text File (*.txt)"),
    QT_TRANSLATE_NOOP("SpecsExportImpl", "All Files (*.*)"),
    QT_TRANSLATE_NOOP("SpecsExportImpl", "Cannot write the file '%1': %2"),
    QT_TRANSLATE_NOOP("MeasurementChartsExportImpl", "Text File (*.txt)"),
    QT_TRANSLATE_NOOP("MeasurementChartsExportImpl", "All Files (*.*)"),
    QT_TRANSLATE_NOOP("MeasurementChartsExportImpl", "Cannot write the file '%1': %2"),
};

// A chosen path whose base name is empty counts as cancelled.
bool isCancelled(QString const& path)
{
    return QFileInfo(path).baseName().isEmpty();
}

// The frame model only reads the document; it never frees it.
DocumentPatPtr borrowed(DocumentPat const& document)
{
    return DocumentPatPtr(const_cast<DocumentPat*>(&document), Utility::DummyDeleter());
}
} // namespace

FrameSetExportImpl::FrameSetExportImpl(char const* context) : m_context(context) {}

FrameSetExportImpl::~FrameSetExportImpl() {}

QString FrameSetExportImpl::text(char const* source) const
{
    return QCoreApplication::translate(m_context, source);
}

QStringList FrameSetExportImpl::setNames(DocumentPat const& document)
{
    DocumentPatPtr const held = borrowed(document);
    return Frames(held).sets();
}

bool FrameSetExportImpl::anySetHas(DocumentPat const& document, QStringList (Frames::*names)(QString const&) const)
{
    DocumentPatPtr const held = borrowed(document);
    Frames const frames(held);
    for (QString const& set : frames.sets())
        if (!(frames.*names)(set).isEmpty())
            return true;
    return false;
}

QWidget* FrameSetExportImpl::optionsPanel()
{
    return nullptr;
}

bool FrameSetExportImpl::prepare(DocumentPat const& document)
{
    m_chosenSets = setNames(document);
    if (m_chosenSets.size() < 2)
        return !m_chosenSets.isEmpty();
    FrameExportDialog dialog(m_chosenSets, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    m_chosenSets = dialog.selectedSets();
    return true;
}

bool FrameSetExportImpl::prompt()
{
    return m_chosenSets.size() > 1;
}

void FrameSetExportImpl::exportDocument(DocumentPat const& document, QIODevice* device, QString const& fileName)
{
    if (m_chosenSets.size() == 1) {
        writeSet(document, device, fileName, m_chosenSets.first());
        return;
    }
    QSet<QString> written;
    for (QString const& setName : m_chosenSets) {
        QString const path = askFile(setName);
        if (path.isEmpty())
            return;
        // Two set names that come out alike once cleaned ("A/B", "AB") get two files.
        QString const unique = unusedPath(path, written);
        written.insert(unique);
        writeSetFile(document, unique, setName);
    }
}

QString FrameSetExportImpl::askFile(QString const& setName) const
{
    QorApplication* application = QorApplication::instance();
    QString const filters = text(QT_TRANSLATE_NOOP("FrameExportImpl", "Text File (*.txt)")) + QStringLiteral(";;") +
                            text(QT_TRANSLATE_NOOP("FrameExportImpl", "All Files (*.*)"));
    QString const answer = application->getSaveFileName(filters, setName, QString());
    if (isCancelled(answer))
        return QString();
    return application->isInteractive() ? answer : setFilePath(answer, setName);
}

QString FrameSetExportImpl::setFilePath(QString const& path, QString const& setName)
{
    static QRegularExpression const forbidden(QStringLiteral("[\\\\/:*?\"<>|]"));
    QFileInfo const chosen(path);
    QString name = chosen.completeBaseName() + QLatin1Char('-') + QString(setName).remove(forbidden);
    if (!chosen.suffix().isEmpty())
        name += QLatin1Char('.') + chosen.suffix();
    return chosen.absoluteDir().filePath(name);
}

QString FrameSetExportImpl::unusedPath(QString const& path, QSet<QString> const& taken)
{
    QFileInfo const chosen(path);
    QString candidate = chosen.absoluteFilePath();
    for (int counter = 2; taken.contains(candidate); ++counter) {
        QString name = chosen.completeBaseName() + QStringLiteral("-%1").arg(counter);
        if (!chosen.suffix().isEmpty())
            name += QLatin1Char('.') + chosen.suffix();
        candidate = chosen.absoluteDir().filePath(name);
    }
    return candidate;
}

void FrameSetExportImpl::writeSetFile(DocumentPat const& document, QString const& path, QString const& setName)
{
    // Written beside the name and put in place when complete: a writer that throws leaves
    // no partial file.
    ReplacingFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        reportUnwritable(path, file.failure());
        return;
    }
    writeSet(document, &file, path, setName);
    if (!file.commit())
        reportUnwritable(path, file.failure());
}

void FrameSetExportImpl::reportUnwritable(QString const& path, QString const& reason) const
{
    QorApplication::instance()->displayError(
        text(QT_TRANSLATE_NOOP("FrameExportImpl", "Cannot write the file '%1': %2"))
            .arg(QDir::toNativeSeparators(path), reason));
}

} // namespace QorSystem
