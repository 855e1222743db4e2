/*
 * Finds importers and exporters among the loaded factories and runs one transfer between a file
 * and a document. The lookups go through the factories in order and the first product wins; when
 * none comes, the same factories are asked again to word the error. importFile puts an ImportGuard
 * around the importer, so that a failed import rolls back what the guard recorded. exportFile runs
 * prepare first, then either lets the exporter write its own files or gives it a ReplacingFile to
 * be committed at the end. Both clear the shared DialogScript beforehand, so that dialogFailure
 * speaks of this run only.
 */
#include "HostTransfer.h"

#include <QorCore/DialogScript.h>
#include <QorCore/QorApplication.h>
#include <QorCore/RegularFile.h>
#include <QorCore/ReplacingFile.h>
#include <QorImpExp/Exporter.h>
#include <QorImpExp/ExporterFactory.h>
#include <QorImpExp/Importer.h>
#include <QorImpExp/ImporterFactory.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>
#include <unordered_set>

namespace QorSystem {

namespace {

// A name whose description the factory refuses is left out, so the result may be shorter than the
// factories' own lists.
template <typename Factory>
QList<FileFormat> describedFormats(std::vector<Factory*> const& factories)
{
    QList<FileFormat> formats;
    for (Factory* factory : factories)
        for (QString const& name : factory->supportedFormats()) {
            FileFormat format;
            if (factory->describeFormat(name, format))
                formats.append(format);
        }
    return formats;
}

// Product is deduced from the member function passed in, so one loop serves importers and
// exporters. A factory that returns null passes the request on to the next one.
template <typename Factory, typename Product>
boost::shared_ptr<Product> firstMade(std::vector<Factory*> const& factories,
                                     boost::shared_ptr<Product> (Factory::*create)(QString const&),
                                     QString const& format)
{
    for (Factory* factory : factories)
        if (boost::shared_ptr<Product> made = (factory->*create)(format))
            return made;
    return boost::shared_ptr<Product>();
}

// Why no importer or exporter ("import" or "export") of the format came.
template <typename Factory>
QString unavailable(std::vector<Factory*> const& factories, char const* direction, QString const& format)
{
    bool known = false;
    QStringList names;
    for (Factory* factory : factories) {
        FileFormat description;
        known = known || factory->describeFormat(format, description);
        for (QString const& name : factory->supportedFormats())
            names << name;
    }
    // The direction word is completed in the text: "import" gives "is not imported yet". Passing
    // all values in one arg call keeps a "%2" inside a format name from being replaced as well.
    return known ? QStringLiteral("the format \"%1\" is not %2ed yet").arg(format, QLatin1String(direction))
                 : QStringLiteral("unknown %2 format \"%1\"; formats: %3")
                       .arg(format, QLatin1String(direction), names.join(QStringLiteral(", ")));
}

// Returns false so that a caller can store the message and leave in one statement; a null error
// drops the message.
bool failWith(QString* error, QString const& message)
{
    if (error)
        *error = message;
    return false;
}

// What an import may change in the document, put back unless the import succeeds.
class ImportGuard
{
public:
    // Must be made before the importer runs: the pieces present now are the ones the destructor
    // leaves in place.
    explicit ImportGuard(DocumentPat& document)
        : m_document(document), m_nest(document.gradingNest()), m_name(document.name()),
          m_filePath(document.filePath()), m_summary(document.summaryInfo()), m_kept(false)
    {
        for (PiecePatPtr const& piece : document.pieces(255))
            m_pieces.insert(piece.get());
    }
    // Runs on an early return and on an exception's unwinding alike. Without keep() it removes the
    // pieces that were not there at the start, then restores nest, name, file path and summary.
    ~ImportGuard()
    {
        if (m_kept)
            return;
        for (PiecePatPtr const& piece : m_document.pieces(255))
            if (!m_pieces.count(piece.get()))
                m_document.removePiece(piece);
        if (!(m_document.gradingNest() == m_nest))
            m_document.setGradingNest(m_nest);
        m_document.setName(m_name);
        m_document.setFilePath(m_filePath);
        m_document.setSummaryInfo(m_summary);
    }
    void keep() { m_kept = true; }

private:
    DocumentPat& m_document;
    std::unordered_set<PiecePat const*> m_pieces; // those before the import
    GradingNest m_nest;
    QString m_name;
    QString m_filePath;
    SummaryInfo m_summary;
    bool m_kept;
};

// Without a person to ask, exporters that choose their own files get the chosen name and its
// folder while the export runs; the answers before come back after it.
class ChosenFileScripts
{
public:
    // The present scripts are saved in the initialiser list, before the body replaces them. The
    // lambdas copy the name, since the application holds them beyond this call.
    explicit ChosenFileScripts(QString const& absolute)
        : m_application(QorApplication::instance()), m_save(m_application->saveFileScript()),
          m_directory(m_application->directoryScript())
    {
        m_application->setSaveFileScript(
            [absolute](QString const&, QString const&, QString const&, int*) { return absolute; });
        m_application->setDirectoryScript(
            [absolute](QString const&, QString const&) { return QFileInfo(absolute).absolutePath(); });
    }
    ~ChosenFileScripts()
    {
        m_application->setSaveFileScript(m_save);
        m_application->setDirectoryScript(m_directory);
    }

private:
    QorApplication* m_application;
    QorApplication::SaveFileScript m_save;
    QorApplication::DirectoryScript m_directory;
};

} // namespace

// The vectors are kept by reference, not copied: they must outlive this object, and factories
// added to them later are seen.
HostTransfer::HostTransfer(std::vector<ImporterFactory*> const& importers, std::vector<ExporterFactory*> const& exporters)
    : m_importers(importers), m_exporters(exporters)
{
}

QList<FileFormat> HostTransfer::importFormats() const
{
    return describedFormats(m_importers);
}

QList<FileFormat> HostTransfer::exportFormats() const
{
    return describedFormats(m_exporters);
}

// For example "A (*.a);; B (*.b)" followed by a line break gives "A (*.a)" and "B (*.b)"; the
// blank part after the break is dropped.
QStringList HostTransfer::nameFilters(FileFormat const& format)
{
    QStringList filters;
    for (QString const& part : format.filter.split(QRegularExpression(QStringLiteral(";;|\\n"))))
        if (!part.trimmed().isEmpty())
            filters << part.trimmed();
    return filters;
}

boost::shared_ptr<Importer> HostTransfer::createImporter(QString const& format, QString* error) const
{
    boost::shared_ptr<Importer> importer = firstMade(m_importers, &ImporterFactory::createImporter, format);
    if (!importer)
        failWith(error, noImporter(format));
    return importer;
}

boost::shared_ptr<Exporter<Document> > HostTransfer::createExporter(QString const& format, QString* error) const
{
    boost::shared_ptr<Exporter<Document> > exporter = firstMade(m_exporters, &ExporterFactory::createExporter, format);
    if (!exporter)
        failWith(error, noExporter(format));
    return exporter;
}

QString HostTransfer::noImporter(QString const& format) const
{
    return unavailable(m_importers, "import", format);
}

QString HostTransfer::noExporter(QString const& format) const
{
    return unavailable(m_exporters, "export", format);
}

// Gives the first recorded failure and empties the record, so a second call returns an empty
// string until another dialog fails.
QString HostTransfer::dialogFailure()
{
    QStringList const failures = DialogScript::instance()->failures();
    DialogScript::instance()->clear();
    return failures.value(0);
}

bool HostTransfer::importFile(Importer& importer, DocumentPat& document, QString const& format,
                              QString const& fileName, QString* error, Choose const& choose)
{
    // Opened once; what was opened must be a regular file (a FIFO swapped in is not waited on).
    QFile file;
    QString why;
    if (!openRegularFile(file, fileName, true, -1, &why))
        return failWith(error, QStringLiteral("cannot read %1: %2").arg(fileName, why));
    if (!importer.canImport(&document))
        return failWith(error, QStringLiteral("the document cannot take an import as %1").arg(format));
    // Asked before the guard is set up, so a refusal ends the call before the importer has read
    // anything into the document.
    QString const refused = choose ? choose(importer) : QString();
    if (!refused.isEmpty())
        return failWith(error, refused);
    ImportGuard guard(document);
    int const piecesBefore = document.pieceCount(255);
    DialogScript::instance()->clear();
    if (!importer.importFile(file, fileName, &document)) {
        // The importer's own words come first, then a refused dialog, then a general message with
        // the file name.
        QString reason = importer.errorString();
        if (reason.isEmpty())
            reason = dialogFailure();
        return failWith(error, reason.isEmpty() ? QStringLiteral("could not import %1").arg(fileName) : reason);
    }
    // From here the guard's destructor leaves the document alone, so the path set below stays.
    guard.keep();
    // Exports that name the style file see where it came from (not a frame or chart file,
    // which brings no pieces).
    if (document.pieceCount(255) != piecesBefore)
        document.setFilePath(QFileInfo(fileName).absoluteFilePath());
    return true;
}

bool HostTransfer::exportFile(Exporter<Document>& exporter, DocumentPat& document, QString const& format,
                              QString const& fileName, QString* error, Prepare const& prepare)
{
    if (!exporter.canExport(document))
        return failWith(error, QStringLiteral("the document cannot be exported as %1").arg(format));

    // Resolved once, so that the exporter, the scripts and the ReplacingFile all work with the
    // same name, whatever the working directory becomes.
    QString const absolute = QFileInfo(fileName).absoluteFilePath();
    QorApplication* application = QorApplication::instance();
    // Where a person answers, the exporter's own questions (a side file's name) go to them.
    std::unique_ptr<ChosenFileScripts> chosen;
    // The object lives to the end of the call, so both prepare and exportDocument meet the
    // scripted answers.
    if (!application->isInteractive())
        chosen.reset(new ChosenFileScripts(absolute));
    // The index where this export's messages begin: with 3 messages there before, only those from
    // index 3 on are looked at for errors.
    size_t messagesBefore = application->messages().size();
    auto reportedError = [&]() {
        for (size_t i = messagesBefore; i < application->messages().size(); ++i)
            if (application->messages()[i].kind == QorApplication::Message::Error)
                return true;
        return false;
    };

    DialogScript::instance()->clear();
    QString reason;
    bool const prepared = prepare ? prepare(exporter, document, &reason) : exporter.prepare(document);
    if (!prepared) {
        if (reason.isEmpty())
            reason = dialogFailure();
        return failWith(error, reason.isEmpty()
                                   ? QStringLiteral("the export as %1 was refused or cancelled").arg(format)
                                   : QStringLiteral("the export as %1 was cancelled: %2").arg(format, reason));
    }
    // An exporter that prompts gets no device, only the name. With no file to commit here, an
    // error message is the one sign of failure.
    if (exporter.prompt()) {
        exporter.exportDocument(document, nullptr, absolute);
        return !reportedError() || failWith(error, QStringLiteral("the export as %1 failed").arg(format));
    }
    // Written beside the name and put in place when complete: a failed export leaves no file.
    ReplacingFile file(absolute);
    if (!file.open(QIODevice::WriteOnly))
        return failWith(error, QStringLiteral("cannot write %1: %2").arg(fileName, file.failure()));
    exporter.exportDocument(document, &file, absolute);
    // Leaving before commit keeps an incomplete file from taking the final name.
    if (reportedError())
        return failWith(error, QStringLiteral("the export as %1 failed").arg(format));
    if (!file.commit())
        return failWith(error, QStringLiteral("cannot write %1: %2").arg(fileName, file.failure()));
    return true;
}

} // namespace QorSystem
