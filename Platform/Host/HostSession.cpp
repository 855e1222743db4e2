#include "HostSession.h"
#include "FrameSetAnswer.h"
#include "HostDocumentWindow.h"
#include "HostWindow.h"
#include "ToolScript.h"

#include <QorCore/AbstractTool.h>
#include <QorCore/AssertionError.h>
#include <QorCore/DialogScript.h>
#include <QorCore/MessageBoxCloser.h>
#include <QorCore/MonotonicClock.h>
#include <QorCore/QorApplication.h>
#include <QorCore/QorDialog.h>
#include <QorCore/QorInit.h>
#include <QorCore/ReplacingFile.h>
#include <QorCore/RegularFile.h>
#include <QorCore/ToolFactory.h>
#include <QorImpExp/Exporter.h>
#include <QorImpExp/ExporterFactory.h>
#include <QorImpExp/FileFormat.h>
#include <QorImpExp/Importer.h>
#include <QorImpExp/ImporterFactory.h>
#include <Shapebase/DocumentReport.h>
#include <Shapemerge/AssistantFactory.h>
#include <Shapeview/DocumentView.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QSettings>
#include <QTextStream>
#include <QUndoStack>

#include <algorithm>
#include <unordered_set>
#include <exception>
#include <iostream>

namespace QorSystem {

namespace {
QString keyNames(std::vector<Qt::Key> const& keys)
{
    QStringList names;
    for (Qt::Key key : keys) {
        if (key == Qt::Key_Control)
            names << QStringLiteral("Control");
        else
            names << QKeySequence(key).toString();
    }
    return names.join(QLatin1Char('+'));
}
} // namespace

HostSession::HostSession(QTextStream& out) : m_out(out), m_document(new DocumentPat)
{
    QorApplication::instance()->setCurrentDocument(m_document);
    // Scripts see time move only by their "wait" lines.
    MonotonicClock::freeze();
    // On the command line no dialog waits for a person: scripts answer them, others are refused.
    DialogScript::instance()->install();
    addVerb(QStringLiteral("tools"), 0, QStringLiteral("tools"), [this](QStringList const&) { return listTools(); });
    addPluginVerb(QStringLiteral("tool"), 2, QStringLiteral("tool ID SCRIPT"),
                  [this](QStringList const& a) { return runTool(a[0], a[1]); });
    addVerb(QStringLiteral("formats"), 0, QStringLiteral("formats"), [this](QStringList const&) { return listFormats(); });
    addPluginVerb(QStringLiteral("import"), 2, QStringLiteral("import FORMAT FILE"),
                  [this](QStringList const& a) { return importFile(a[0], a[1]); });
    addPluginVerb(QStringLiteral("export"), 2, QStringLiteral("export FORMAT FILE"),
                  [this](QStringList const& a) { return exportFile(a[0], a[1]); });
    addPluginVerb(QStringLiteral("convert"), 1, QStringLiteral("convert FILE"),
                  [this](QStringList const& a) { return convertFile(a[0]); });
    addVerb(QStringLiteral("frameset"), 1, QStringLiteral("frameset NAME"),
            [this](QStringList const& a) {
                m_frameSets << a[0];
                return true;
            });
    addVerb(QStringLiteral("option"), 2, QStringLiteral("option KEY VALUE"),
            [this](QStringList const& a) { return setOption(a[0], a[1]); });
    addPluginVerb(QStringLiteral("panel"), 2, QStringLiteral("panel import|export FORMAT FIELD=VALUE ..."),
                  [this](QStringList const& a) { return fillPanel(a); });
    m_verbs[QStringLiteral("panel")].takesFields = true;
    addVerb(QStringLiteral("checks"), 0, QStringLiteral("checks"), [this](QStringList const&) { return listChecks(); });
    addPluginVerb(QStringLiteral("check"), 1, QStringLiteral("check KEY"),
                  [this](QStringList const& a) { return runCheck(a[0]); });
    addVerb(QStringLiteral("undo"), 0, QStringLiteral("undo"), [this](QStringList const&) { return undo(); });
    addVerb(QStringLiteral("redo"), 0, QStringLiteral("redo"), [this](QStringList const&) { return redo(); });
    addVerb(QStringLiteral("summary"), 0, QStringLiteral("summary"), [this](QStringList const&) { return summary(); });
    addVerb(QStringLiteral("dump"), 0, QStringLiteral("dump"), [this](QStringList const&) { return dump(); });
    addVerb(QStringLiteral("help"), 0, QStringLiteral("help"), [this](QStringList const&) { return help(); });
    addVerb(QStringLiteral("gui"), kRestOfLine, QStringLiteral("gui [FORMAT FILE]"),
            [this](QStringList const& a) { return openWindow(a); });
}

HostSession::~HostSession()
{
    // Panels filled but not used store what they show as they go.
    m_filledImporters.clear();
    m_filledExporters.clear();
}

void HostSession::addVerb(QString const& name, int argumentCount, QString const& usage, VerbFunction const& run)
{
    m_verbs[name] = Verb{argumentCount, false, usage, run};
}

void HostSession::addPluginVerb(QString const& name, int argumentCount, QString const& usage, VerbFunction const& run)
{
    addVerb(name, argumentCount, usage, [this, name, run](QStringList const& arguments) {
        return runGuarded(name, arguments, [&run, &arguments]() { return run(arguments); });
    });
}

bool HostSession::runGuarded(QString const& verb, QStringList const& arguments, boost::function<bool()> const& call)
{
    QString message;
    try {
        return call();
    } catch (AssertionError const& error) {
        message = QString::fromUtf8(error.what());
    } catch (std::exception const& error) {
        message = QString::fromLocal8Bit(error.what());
    } catch (...) {
        message = QStringLiteral("an unknown error");
    }
    QStringList words = QStringList(verb) << arguments;
    return fail(QStringLiteral("%1 failed: %2").arg(words.join(QLatin1Char(' ')), message));
}

QString HostSession::dialogFailure()
{
    QStringList const failures = DialogScript::instance()->failures();
    DialogScript::instance()->clear();
    return failures.value(0);
}

bool HostSession::fail(QString const& message)
{
    m_out.flush();
    std::cerr << "qorhost: " << message.toStdString() << std::endl;
    return false;
}

bool HostSession::loadPlugins(QString const& folder)
{
    QStringList files = PluginLibrary::pluginFiles(folder);
    if (files.isEmpty())
        return fail(QStringLiteral("no plug-ins found in %1").arg(folder));
    for (QString const& file : files) {
        QString error;
        boost::shared_ptr<PluginLibrary> library = PluginLibrary::open(file, &error);
        if (!library)
            return fail(QStringLiteral("cannot load %1: %2").arg(file, error));
        m_libraries.push_back(library);
        QObject* factory = library->factory();
        if (ToolFactory* tools = qobject_cast<ToolFactory*>(factory))
            m_toolFactories.push_back(tools);
        else if (ImporterFactory* importers = qobject_cast<ImporterFactory*>(factory))
            m_importerFactories.push_back(importers);
        else if (ExporterFactory* exporters = qobject_cast<ExporterFactory*>(factory))
            m_exporterFactories.push_back(exporters);
        else if (AssistantFactory* assistants = qobject_cast<AssistantFactory*>(factory))
            m_assistantFactories.push_back(assistants);
        if (void* converter = library->symbol("G_ConvertDoc"))
            m_converters.push_back(reinterpret_cast<ConvertFunction>(converter));
    }
    QorInit::instance()->runStage(RunStage2);
    return true;
}

int HostSession::run(QStringList const& arguments)
{
    for (int i = 0; i < arguments.size();) {
        QString const& name = arguments[i];
        std::map<QString, Verb>::const_iterator verb = m_verbs.find(name);
        if (verb == m_verbs.end()) {
            fail(QStringLiteral("unknown verb \"%1\"").arg(name));
            std::cerr << usage().toStdString();
            return 2;
        }
        int count = verb->second.argumentCount;
        if (count == kRestOfLine)
            count = arguments.size() - i - 1;
        if (i + count >= arguments.size()) {
            fail(QStringLiteral("usage: %1").arg(verb->second.usage));
            return 2;
        }
        if (verb->second.takesFields)
            while (i + count + 1 < arguments.size() && arguments[i + count + 1].contains(QLatin1Char('=')))
                ++count;
        QStringList verbArguments = arguments.mid(i + 1, count);
        if (!verb->second.run(verbArguments))
            return 1;
        i += 1 + count;
    }
    m_out.flush();
    return 0;
}

QString HostSession::usage() const
{
    QString text = QStringLiteral("usage: qorhost [--plugins DIR] VERB [ARGS] [VERB [ARGS] ...]\n"
                                  "Verbs run in order on one document:\n");
    for (auto const& verb : m_verbs)
        text += QStringLiteral("  %1\n").arg(verb.second.usage);
    text += QStringLiteral("A tool script has one event a line, positions in scene centimetres:\n");
    for (QString const& line : ToolScript::lineForms())
        text += QStringLiteral("  %1\n").arg(line);
    text += QStringLiteral("Field values: NAME=VALUE, NAME=\"TEXT WITH BLANKS\", TABLE[ROW,COLUMN]=VALUE,\n"
                           "  TABLE.select=R,C;R,C, TABLE.double=R,C; check boxes take on or off.\n");
    return text;
}

bool HostSession::help()
{
    m_out << usage();
    return true;
}

bool HostSession::listTools()
{
    for (ToolFactory* factory : m_toolFactories) {
        for (std::string const& id : factory->availableTools()) {
            boost::shared_ptr<AbstractTool> tool = factory->createTool(id);
            QString keys;
            if (tool && !tool->shortcut().empty())
                keys = QStringLiteral("S: ") + keyNames(tool->shortcut());
            else if (tool && !tool->hotkey().empty())
                keys = QStringLiteral("H: ") + keyNames(tool->hotkey());
            m_out << QString::fromStdString(id) << '\t' << (tool ? tool->toolTip() : QString()) << '\t' << keys
                  << '\n';
        }
    }
    return true;
}

DocumentView& HostSession::view()
{
    if (!m_view) {
        m_view.reset(new DocumentView(m_document));
        m_view->resize(1000, 800);
        m_view->show();
        m_view->fixFrame(ToolScript::kDefaultScale, GeoPoint2D(0.0, 0.0));
    }
    return *m_view;
}

bool HostSession::runTool(QString const& id, QString const& scriptFile)
{
    boost::shared_ptr<AbstractTool> tool;
    for (ToolFactory* factory : m_toolFactories) {
        std::vector<std::string> ids = factory->availableTools();
        if (!tool && std::find(ids.begin(), ids.end(), id.toStdString()) != ids.end())
            tool = factory->createTool(id.toStdString());
    }
    if (!tool)
        return fail(QStringLiteral("no tool \"%1\"").arg(id));
    HostWindow::setShortcutProperty(*tool);
    ToolScript script;
    QString error;
    if (!script.load(scriptFile, &error))
        return fail(error);
    DocumentView& documentView = view();
    bool done = false;
    try {
        done = script.run(documentView, tool, m_out, &error);
    } catch (...) {
        documentView.setCurrentTool(boost::shared_ptr<AbstractTool>());
        throw;
    }
    documentView.setCurrentTool(boost::shared_ptr<AbstractTool>());
    return done || fail(error);
}

namespace {
void printFormat(QTextStream& out, char const* direction, FileFormat const& format)
{
    out << direction << '\t' << format.name << '\t' << format.key << '\t' << format.id << '\t'
        << QString(format.filter).replace(QLatin1Char('\n'), QStringLiteral(";;")) << '\n';
}
} // namespace

bool HostSession::listFormats()
{
    for (ImporterFactory* factory : m_importerFactories)
        for (QString const& name : factory->supportedFormats()) {
            FileFormat format;
            if (factory->describeFormat(name, format))
                printFormat(m_out, "import", format);
        }
    for (ExporterFactory* factory : m_exporterFactories)
        for (QString const& name : factory->supportedFormats()) {
            FileFormat format;
            if (factory->describeFormat(name, format))
                printFormat(m_out, "export", format);
        }
    return true;
}

namespace {
// The format's importer or exporter: the one a panel verb filled, taken from `filled`, else a
// new one from the first factory that makes it; `known` tells whether any factory knows it.
template <typename Factory, typename Product>
boost::shared_ptr<Product> takeOrCreate(std::map<QString, boost::shared_ptr<Product> >& filled,
                                        std::vector<Factory*> const& factories,
                                        boost::shared_ptr<Product> (Factory::*create)(QString const&),
                                        QString const& format, bool& known)
{
    known = false;
    auto kept = filled.find(format);
    if (kept != filled.end()) {
        boost::shared_ptr<Product> product = kept->second;
        filled.erase(kept);
        known = true;
        return product;
    }
    boost::shared_ptr<Product> made;
    for (Factory* factory : factories) {
        FileFormat description;
        known = known || factory->describeFormat(format, description);
        if (!made)
            made = (factory->*create)(format);
    }
    return made;
}

template <typename Factory>
QString formatList(std::vector<Factory*> const& factories)
{
    QStringList names;
    for (Factory* factory : factories)
        for (QString const& name : factory->supportedFormats())
            names << name;
    return names.join(QStringLiteral(", "));
}

// Why no importer or exporter ("import" or "export") of the format came.
QString unavailable(bool known, char const* direction, QString const& format, QString const& formats)
{
    return known ? QStringLiteral("the format \"%1\" is not %2ed yet").arg(format, QLatin1String(direction))
                 : QStringLiteral("unknown %2 format \"%1\"; formats: %3").arg(format, QLatin1String(direction), formats);
}
} // namespace

boost::shared_ptr<Importer> HostSession::takeImporter(QString const& formatName)
{
    bool known = false;
    boost::shared_ptr<Importer> importer =
        takeOrCreate(m_filledImporters, m_importerFactories, &ImporterFactory::createImporter, formatName, known);
    if (!importer)
        fail(unavailable(known, "import", formatName, formatList(m_importerFactories)));
    return importer;
}

boost::shared_ptr<Exporter<Document> > HostSession::takeExporter(QString const& formatName)
{
    bool known = false;
    boost::shared_ptr<Exporter<Document> > exporter =
        takeOrCreate(m_filledExporters, m_exporterFactories, &ExporterFactory::createExporter, formatName, known);
    if (!exporter)
        fail(unavailable(known, "export", formatName, formatList(m_exporterFactories)));
    return exporter;
}

namespace {
// What an import may change in the document, put back unless the import succeeds.
class ImportGuard
{
public:
    explicit ImportGuard(DocumentPat& document)
        : m_document(document), m_nest(document.gradingNest()), m_name(document.name()),
          m_filePath(document.filePath()), m_summary(document.summaryInfo()), m_kept(false)
    {
        for (PiecePatPtr const& piece : document.pieces(255))
            m_pieces.insert(piece.get());
    }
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
} // namespace

bool HostSession::importFile(QString const& formatName, QString const& fileName)
{
    boost::shared_ptr<Importer> importer = takeImporter(formatName);
    if (!importer)
        return false;
    // Opened once; what was opened must be a regular file (a FIFO swapped in is not waited on).
    QFile file;
    QString why;
    if (!openRegularFile(file, fileName, true, -1, &why))
        return fail(QStringLiteral("cannot read %1: %2").arg(fileName, why));
    if (!importer->canImport(m_document.get()))
        return fail(QStringLiteral("the document cannot take an import as %1").arg(formatName));
    QString const unchosen = FrameSetAnswer::chooseImportSet(importer->optionsPanel(), m_frameSets);
    if (!unchosen.isEmpty())
        return fail(unchosen);
    ImportGuard guard(*m_document);
    int const piecesBefore = m_document->pieces(255).size();
    DialogScript::instance()->clear();
    if (!importer->importFile(file, fileName, m_document.get())) {
        QString reason = importer->errorString();
        if (reason.isEmpty())
            reason = dialogFailure();
        return fail(reason.isEmpty() ? QStringLiteral("could not import %1").arg(fileName) : reason);
    }
    guard.keep();
    // Exports that name the style file see where it came from (not a frame or chart file,
    // which brings no pieces).
    if (m_document->pieces(255).size() != piecesBefore)
        m_document->setFilePath(QFileInfo(fileName).absoluteFilePath());
    return true;
}

namespace {
// Runs the exporter's prepare with the dialogs that show a saved choice (the columns of "Text
// File") accepted as they stand, unless answers are queued; any other dialog still needs one.
bool prepareAsShown(Exporter<Document>& exporter, Document const& document)
{
    struct AsShown
    {
        AsShown() { DialogScript::instance()->setAcceptedAsShown({QStringLiteral("QorSystem::TextExportFormatDialog")}); }
        ~AsShown() { DialogScript::instance()->setAcceptedAsShown(QStringList()); }
    } asShown;
    return exporter.prepare(document);
}
} // namespace

bool HostSession::exportFile(QString const& formatName, QString const& fileName)
{
    boost::shared_ptr<Exporter<Document> > exporter = takeExporter(formatName);
    if (!exporter)
        return false;
    if (!exporter->canExport(*m_document))
        return fail(QStringLiteral("the document cannot be exported as %1").arg(formatName));

    // Exporters that choose their own files get the command line's file name and folder.
    QorApplication* application = QorApplication::instance();
    QString absolute = QFileInfo(fileName).absoluteFilePath();
    application->setSaveFileScript([absolute](QString const&, QString const&, QString const&, int*) { return absolute; });
    application->setDirectoryScript([absolute](QString const&, QString const&) { return QFileInfo(absolute).absolutePath(); });
    size_t messagesBefore = application->messages().size();
    auto reportedError = [&]() {
        for (size_t i = messagesBefore; i < application->messages().size(); ++i)
            if (application->messages()[i].kind == QorApplication::Message::Error)
                return true;
        return false;
    };

    DialogScript::instance()->clear();
    FrameSetAnswer const setAnswer(m_frameSets);
    if (!prepareAsShown(*exporter, *m_document)) {
        QString const reason = setAnswer.failure().isEmpty() ? dialogFailure() : setAnswer.failure();
        return fail(reason.isEmpty() ? QStringLiteral("the export as %1 was refused or cancelled").arg(formatName)
                                     : QStringLiteral("the export as %1 was cancelled: %2").arg(formatName, reason));
    }
    if (exporter->prompt()) {
        exporter->exportDocument(*m_document, nullptr, absolute);
        if (reportedError())
            return fail(QStringLiteral("the export as %1 failed").arg(formatName));
        return true;
    }
    // Written beside the name and put in place when complete: a failed export leaves no file.
    ReplacingFile file(absolute);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write %1: %2").arg(fileName, file.failure()));
    exporter->exportDocument(*m_document, &file, absolute);
    if (reportedError())
        return fail(QStringLiteral("the export as %1 failed").arg(formatName));
    if (!file.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(fileName, file.failure()));
    return true;
}

namespace {
// A panel with a prefOptions property stores what it shows when the property is written (the
// text panel); the DXF panels store theirs when they go, and take their stored record back
// unchanged.
void storeShownOptions(QWidget& panel)
{
    char const* const property = "prefOptions";
    if (panel.metaObject()->indexOfProperty(property) >= 0)
        panel.setProperty(property, panel.property(property));
}
} // namespace

bool HostSession::fillPanel(QStringList const& arguments)
{
    QString const direction = arguments[0];
    QString const formatName = arguments[1];
    QList<DialogScript::Field> fields;
    QString error;
    if (!DialogScript::parseFields(arguments.mid(2), fields, &error))
        return fail(QStringLiteral("panel: %1").arg(error));
    QWidget* panel = nullptr;
    if (direction == QLatin1String("import")) {
        boost::shared_ptr<Importer> importer = takeImporter(formatName);
        if (!importer)
            return false;
        m_filledImporters[formatName] = importer;
        panel = importer->optionsPanel();
    } else if (direction == QLatin1String("export")) {
        boost::shared_ptr<Exporter<Document> > exporter = takeExporter(formatName);
        if (!exporter)
            return false;
        m_filledExporters[formatName] = exporter;
        panel = exporter->optionsPanel();
    } else {
        return fail(QStringLiteral("usage: %1").arg(m_verbs[QStringLiteral("panel")].usage));
    }
    if (!panel)
        return fields.isEmpty() || fail(QStringLiteral("the %1 of %2 has no options panel").arg(direction, formatName));
    if (!DialogScript::fill(*panel, fields, &error))
        return fail(QStringLiteral("the %1 panel of %2: %3").arg(direction, formatName, error));
    storeShownOptions(*panel);
    return true;
}

bool HostSession::setOption(QString const& key, QString const& value)
{
    if (key.trimmed().isEmpty())
        return fail(QStringLiteral("option: empty key"));
    // As the options panels store them: a list where the value has commas.
    QSettings settings;
    if (value.contains(QLatin1Char(',')))
        settings.setValue(key, value.split(QLatin1Char(',')));
    else
        settings.setValue(key, value);
    settings.sync();
    return settings.status() == QSettings::NoError || fail(QStringLiteral("option: cannot save %1").arg(key));
}

bool HostSession::undo()
{
    if (!m_document->undoStack()->canUndo())
        return fail(QStringLiteral("nothing to undo"));
    m_document->undoStack()->undo();
    return true;
}

bool HostSession::redo()
{
    if (!m_document->undoStack()->canRedo())
        return fail(QStringLiteral("nothing to redo"));
    m_document->undoStack()->redo();
    return true;
}

bool HostSession::summary()
{
    m_out << QString::fromUtf8(DocumentReport::summaryJson(*m_document)) << '\n';
    return true;
}

bool HostSession::dump()
{
    m_out << DocumentReport::dump(*m_document);
    return true;
}

bool HostSession::openWindow(QStringList const& arguments)
{
    if (!arguments.isEmpty() && arguments.size() != 2)
        return fail(QStringLiteral("usage: gui [FORMAT FILE]"));
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return fail(QStringLiteral("gui needs a display (set DISPLAY or WAYLAND_DISPLAY)"));
    QString title;
    if (arguments.size() == 2) {
        std::map<QString, Verb>::const_iterator import = m_verbs.find(QStringLiteral("import"));
        if (import != m_verbs.end()) {
            if (!import->second.run(arguments))
                return false;
            title = QFileInfo(arguments[1]).fileName();
        } else {
            std::cerr << "qorhost: this host cannot import yet; opening an empty document" << std::endl;
        }
    }

    // A person answers the dialogs and message boxes while the window is open.
    QorApplication* application = QorApplication::instance();
    MainWindow* previous = application->mainWindow();
    bool wasInteractive = application->isInteractive();
    bool wasClosingBoxes = MessageBoxCloser::instance()->isActive();
    application->setInteractive(true);
    MessageBoxCloser::instance()->setActive(false);
    MonotonicClock::release();
    QorDialog::ExecHook const scriptedDialogs = QorDialog::execHook();
    QorDialog::setExecHook(QorDialog::ExecHook());
    int result = 0;
    {
        HostWindow window(m_toolFactories);
        application->setMainWindow(&window);
        window.openDocument(m_document, title);
        window.show();
        result = QApplication::exec();
    }
    application->setMainWindow(previous);
    application->setInteractive(wasInteractive);
    MessageBoxCloser::instance()->setActive(wasClosingBoxes);
    MonotonicClock::freeze();
    QorDialog::setExecHook(scriptedDialogs);
    return result == 0 || fail(QStringLiteral("the window ended with code %1").arg(result));
}

} // namespace QorSystem
