/*
 * Turns a command line into calls on one document. The constructor fills a table of verbs,
 * loadPlugins sorts what the libraries offer into factory lists, and run looks up each word in the
 * table, cuts off its arguments and calls it, stopping at the first verb that fails. Verbs share
 * state through the session: the document and its undo stack, the frame sets named so far, the
 * user's unit, and importers or exporters whose panels were filled for a later verb. Such settings
 * therefore have to come before the verb that uses them, and plug-ins must be loaded before verbs
 * that need their factories.
 */
#include "HostSession.h"
#include "FrameSetAnswer.h"
#include "HostDocumentWindow.h"
#include "HostTransfer.h"
#include "HostWindow.h"
#include "ToolScript.h"

#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GestFrames.h>
#include <QorCore/AbstractTool.h>
#include <QorCore/AssertionError.h>
#include <QorCore/DialogScript.h>
#include <QorCore/MessageBoxCloser.h>
#include <QorCore/MonotonicClock.h>
#include <QorCore/QorApplication.h>
#include <QorCore/QorDialog.h>
#include <QorCore/QorInit.h>
#include <QorCore/QorLocale.h>
#include <QorCore/ReplacingFile.h>
#include <QorCore/RegularFile.h>
#include <QorCore/MainWindow.h>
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
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QSettings>
#include <QTextStream>
#include <QUndoStack>

#include <algorithm>
#include <exception>
#include <iostream>

namespace QorSystem {

namespace {
// Joins the keys in the order given, so Control followed by K reads "Control+K". An empty list
// gives an empty string.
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

// The output stream is kept by reference, so it must outlive the session. The transfer object is
// built from the two factory lists, which the class declares before it so that they exist by then;
// they are still empty here and loadPlugins fills them later.
HostSession::HostSession(QTextStream& out)
    : m_out(out), m_transfer(m_importerFactories, m_exporterFactories), m_document(new DocumentPat)
{
    QorApplication::instance()->setCurrentDocument(m_document);
    // Scripts see time move only by their "wait" lines.
    MonotonicClock::freeze();
    MonotonicClock::driveAnimations();
    // On the command line no dialog waits for a person: scripts answer them, others are refused.
    DialogScript::instance()->install();
    // The verb functions index their arguments without checking, because run hands over a verb
    // only after finding as many words as its count asks for. Keep the count here and the indexes
    // used in the function in step.
    addVerb(QStringLiteral("tools"), 0, QStringLiteral("tools"), [this](QStringList const&) { return listTools(); });
    addVerb(QStringLiteral("customtools"), 0, QStringLiteral("customtools"),
            [this](QStringList const&) { return showCustomTools(); });
    // Verbs that call into plug-ins are added with addPluginVerb, so an exception becomes a failed
    // verb with a message instead of leaving run.
    addPluginVerb(QStringLiteral("tool"), 2, QStringLiteral("tool ID SCRIPT"),
                  [this](QStringList const& a) { return runTool(a[0], a[1]); });
    addVerb(QStringLiteral("formats"), 0, QStringLiteral("formats"), [this](QStringList const&) { return listFormats(); });
    addPluginVerb(QStringLiteral("import"), 2, QStringLiteral("import FORMAT FILE"),
                  [this](QStringList const& a) { return importFile(a[0], a[1]); });
    addPluginVerb(QStringLiteral("export"), 2, QStringLiteral("export FORMAT FILE"),
                  [this](QStringList const& a) { return exportFile(a[0], a[1]); });
    addPluginVerb(QStringLiteral("convert"), 1, QStringLiteral("convert FILE"),
                  [this](QStringList const& a) { return convertFile(a[0]); });
    addPluginVerb(QStringLiteral("iba2dxf"), 6, QStringLiteral("iba2dxf FLAGS MAIN SECOND FOLDER MODEL FILE.iba,..."),
                  [this](QStringList const& a) { return convertIbaToDxf(a); });
    addPluginVerb(QStringLiteral("dxfload"), 1, QStringLiteral("dxfload FILE.dxf"),
                  [this](QStringList const& a) { return loadOlderDxf(a[0]); });
    // Names pile up and are not checked here. Imports and exports read the list when they run, so
    // this verb must stand before them, and a name stays in the list for all later verbs.
    addVerb(QStringLiteral("frameset"), 1, QStringLiteral("frameset NAME"),
            [this](QStringList const& a) {
                m_frameSets << a[0];
                return true;
            });
    addVerb(QStringLiteral("option"), 2, QStringLiteral("option KEY VALUE"),
            [this](QStringList const& a) { return setOption(a[0], a[1]); });
    addVerb(QStringLiteral("unit"), 1, QStringLiteral("unit cm|mm|inch"),
            [this](QStringList const& a) { return setUnit(a[0]); });
    addVerb(QStringLiteral("spec"), 3, QStringLiteral("spec SET NAME VALUE,VALUE,..."),
            [this](QStringList const& a) { return addSpec(a[0], a[1], a[2]); });
    addPluginVerb(QStringLiteral("panel"), 2, QStringLiteral("panel import|export FORMAT FIELD=VALUE ..."),
                  [this](QStringList const& a) { return fillPanel(a); });
    // Set after the verb is added, since addVerb starts both flags at false.
    m_verbs[QStringLiteral("panel")].takesFields = true;
    addVerb(QStringLiteral("checks"), 0, QStringLiteral("checks"), [this](QStringList const&) { return listChecks(); });
    addPluginVerb(QStringLiteral("check"), 1, QStringLiteral("check KEY"),
                  [this](QStringList const& a) { return runCheck(a[0]); });
    addVerb(QStringLiteral("undo"), 0, QStringLiteral("undo"), [this](QStringList const&) { return undo(); });
    addVerb(QStringLiteral("redo"), 0, QStringLiteral("redo"), [this](QStringList const&) { return redo(); });
    addVerb(QStringLiteral("summary"), 0, QStringLiteral("summary"), [this](QStringList const&) { return summary(); });
    addVerb(QStringLiteral("dump"), 0, QStringLiteral("dump"), [this](QStringList const&) { return dump(); });
    addVerb(QStringLiteral("help"), 0, QStringLiteral("help"), [this](QStringList const&) { return help(); });
    addVerb(QStringLiteral("gui"), 2, QStringLiteral("gui [FORMAT FILE]"),
            [this](QStringList const& a) { return openWindow(a); });
    // Without this flag a bare "gui" at the end of the line would be refused for lacking its two
    // arguments.
    m_verbs[QStringLiteral("gui")].optionalArguments = true;
}

// The panels are released here while the other members still exist. The libraries are declared
// near the top of the class and so are destroyed after the view, the document and these maps,
// which may hold objects whose code lives in them.
HostSession::~HostSession()
{
    // Panels filled but not used store what they show as they go.
    m_filledImporters.clear();
    m_filledExporters.clear();
}

// Adding a name twice replaces the earlier verb. The table is a sorted map, so the usage text
// lists verbs by name and not in the order they were added.
void HostSession::addVerb(QString const& name, int argumentCount, QString const& usage, VerbFunction const& run)
{
    m_verbs[name] = Verb{argumentCount, false, false, usage, run};
}

// The stored function copies the name and the verb's function, because it outlives this call. The
// inner one may hold references, since runGuarded calls it before returning.
void HostSession::addPluginVerb(QString const& name, int argumentCount, QString const& usage, VerbFunction const& run)
{
    addVerb(name, argumentCount, usage, [this, name, run](QStringList const& arguments) {
        return runGuarded(name, arguments, [&run, &arguments]() { return run(arguments); });
    });
}

bool HostSession::runCaught(boost::function<bool()> const& call, QString* message)
{
    try {
        return call();
    } catch (AssertionError const& error) {
        *message = QString::fromUtf8(error.what());
    } catch (std::exception const& error) {
        *message = QString::fromLocal8Bit(error.what());
    } catch (...) {
    }
    // Also reached after the catch-all, which has no text to offer.
    if (message->isEmpty())
        *message = QStringLiteral("an unknown error");
    return false;
}

// Reports only what was thrown. For example, an import of FORMAT FILE that throws "bad header"
// prints "qorhost: import FORMAT FILE failed: bad header".
bool HostSession::runGuarded(QString const& verb, QStringList const& arguments, boost::function<bool()> const& call)
{
    QString message;
    if (runCaught(call, &message))
        return true;
    // The call answered false without throwing, so by the verbs' rule it has already printed its
    // own line; a second one would only repeat the failure.
    if (message.isEmpty())
        return false;
    QStringList words = QStringList(verb) << arguments;
    // Both texts go in through one arg call, so a "%1" or "%2" inside an argument or a message is
    // not taken for a placeholder.
    return fail(QStringLiteral("%1 failed: %2").arg(words.join(QLatin1Char(' ')), message));
}

// Always answers false, so that a verb can end with "return fail(...)" or "done || fail(error)".
bool HostSession::fail(QString const& message)
{
    // Buffered results go out first, so that they come before the error line when both streams end
    // up in the same place.
    m_out.flush();
    std::cerr << "qorhost: " << message.toStdString() << std::endl;
    return false;
}

// Stops at the first library that cannot be opened; those loaded before it stay registered, but
// the writer formats are not added and the start-up stage does not run.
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
        // The list keeps the library open for the session's life, which the raw factory and
        // function pointers taken from it below rely on.
        m_libraries.push_back(library);
        QObject* factory = library->factory();
        // A library's factory goes into one list only, the first type that matches. A null
        // factory, or one of another type, matches none and is no error: the library may still
        // offer the functions looked up next.
        if (ToolFactory* tools = qobject_cast<ToolFactory*>(factory))
            m_toolFactories.push_back(tools);
        else if (ImporterFactory* importers = qobject_cast<ImporterFactory*>(factory))
            m_importerFactories.push_back(importers);
        else if (ExporterFactory* exporters = qobject_cast<ExporterFactory*>(factory))
            m_exporterFactories.push_back(exporters);
        else if (AssistantFactory* assistants = qobject_cast<AssistantFactory*>(factory))
            m_assistantFactories.push_back(assistants);
        // A symbol carries a name but no type, so the exported function must have exactly the
        // signature of ConvertFunction. A library without the symbol is simply passed over.
        if (void* converter = library->symbol("G_ConvertDoc"))
            m_converters.push_back(reinterpret_cast<ConvertFunction>(converter));
        // The index passed on ties the function to its row in the writer table, so the table and
        // the add call must count alike.
        for (int i = 0; i < WriterFormats::kWriterCount; ++i)
            if (void* create = library->symbol(WriterFormats::kWriters[i].symbol))
                m_writerFormats.add(i, reinterpret_cast<WriterFormats::CreateFunction>(create));
    }
    // Added once after the loop, so that writers from several libraries appear as one factory,
    // placed behind the plug-ins' own exporter factories.
    if (!m_writerFormats.isEmpty())
        m_exporterFactories.push_back(&m_writerFormats);
    QorInit::instance()->runStage(RunStage2);
    return true;
}

// Answers 0 when all verbs succeeded, 1 when a verb failed and 2 when the line itself is wrong.
// The line is not checked ahead: verbs before the wrong word have already run and what they did
// stays. For "unit mm import FORMAT FILE", i goes from 0 to 2 and then to 5, the end.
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
        // Gives a count that reaches exactly the last word, so the length check below passes and
        // the loop ends after this verb.
        if (count == kRestOfLine)
            count = arguments.size() - i - 1;
        // "gui dump" opens an empty-handed window and then dumps, because the next word is a verb.
        // A format spelled like a verb would therefore be read as that verb. "gui FORMAT" alone
        // keeps the count of 2 and is refused below.
        if (verb->second.optionalArguments && (i + 1 == arguments.size() || m_verbs.count(arguments[i + 1])))
            count = 0;
        // The last argument sits at i + count and must lie inside the list. "import FORMAT" has
        // size 2, so 0 + 2 is already past the end and the usage line is printed.
        if (i + count >= arguments.size()) {
            fail(QStringLiteral("usage: %1").arg(verb->second.usage));
            return 2;
        }
        // Runs after the length check, so the fixed arguments are known to be there. In "panel
        // import FORMAT A=1 B=2 undo" the count grows from 2 to 4 and stops at "undo", the first
        // word without '='.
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

// Built from the verb table and the script's own list of line forms, so a verb added in the
// constructor shows up here by itself.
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

// Makes one instance of each tool just to read its tip and keys. A tool that cannot be made is
// still listed, with both columns empty, so the ids stay complete.
bool HostSession::listTools()
{
    for (ToolFactory* factory : m_toolFactories) {
        for (std::string const& id : factory->availableTools()) {
            boost::shared_ptr<AbstractTool> tool = factory->createTool(id);
            QString keys;
            // The shortcut wins when a tool has both; the letter in front tells which of the two
            // was printed.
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

bool HostSession::showCustomTools()
{
    // Having no configuration is told apart from having an empty one, which prints "0 bytes".
    if (!MainWindow::hasCustomToolConfiguration()) {
        m_out << "custom tool configuration: none\n";
        return true;
    }
    QByteArray bytes = MainWindow::customToolConfiguration();
    m_out << "custom tool configuration: " << bytes.size() << " bytes\n";
    m_out << QString::fromUtf8(bytes);
    // Ends the text with a line break so the next verb's output starts on its own line. The byte
    // count printed above does not include it.
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        m_out << '\n';
    return true;
}

// Made on first use and then kept, so all tool scripts of a run work in the same view, and a line
// without tools makes none here. The fixed size and frame give scripts the same starting
// conditions on each run.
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

// Runs in the order find tool, load script, make view, so an unknown id or an unreadable script
// fails before the view is touched.
bool HostSession::runTool(QString const& id, QString const& scriptFile)
{
    boost::shared_ptr<AbstractTool> tool;
    for (ToolFactory* factory : m_toolFactories) {
        std::vector<std::string> ids = factory->availableTools();
        // The first factory that lists the id and really makes the tool wins; if it answers null,
        // the later ones are still tried.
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
        // Takes the tool off the view before the exception travels on to runGuarded; otherwise the
        // view, which later verbs reuse, would keep a tool that broke off midway.
        documentView.setCurrentTool(boost::shared_ptr<AbstractTool>());
        throw;
    }
    // Stopping the tool may still make its command.
    DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(documentView.document());
    // Taken between the script's end and the tool's stop, so a command pushed by the stop can be
    // seen. If the index is 4 here and 5 afterwards, the tool did make a command and no note is
    // printed.
    int const indexBeforeStop = document ? document->undoStack()->index() : 0;
    documentView.setCurrentTool(boost::shared_ptr<AbstractTool>());
    // Checked only now, so that a failed script too leaves the view without a tool.
    if (!done)
        return fail(error);
    // Notes, not failures: a refused answer or a tool that makes nothing is what a person
    // would see too, and measuring and viewing tools make no command by design.
    QStringList notes = script.refusals();
    // Without a document there is no index to compare, and the script's own answer decides alone.
    if (script.madeNoCommand() && (!document || document->undoStack()->index() == indexBeforeStop))
        notes << QStringLiteral("the script made no command");
    for (QString const& text : notes) {
        m_out.flush();
        std::cerr << "qorhost: note: tool \"" << id.toStdString() << "\": " << text.toStdString() << std::endl;
    }
    return true;
}

namespace {
// The filter may hold several lines; joining them with ";;" keeps each format on one tab-separated
// line. The copy is needed because replace changes the string in place.
void printFormat(QTextStream& out, char const* direction, FileFormat const& format)
{
    out << direction << '\t' << format.name << '\t' << format.key << '\t' << format.id << '\t'
        << QString(format.filter).replace(QLatin1Char('\n'), QStringLiteral(";;")) << '\n';
}
} // namespace

bool HostSession::listFormats()
{
    for (FileFormat const& format : m_transfer.importFormats())
        printFormat(m_out, "import", format);
    for (FileFormat const& format : m_transfer.exportFormats())
        printFormat(m_out, "export", format);
    return true;
}

namespace {
// The format's importer or exporter that a panel verb filled, taken from `filled`; null when
// no panel verb filled one.
template <typename Product>
boost::shared_ptr<Product> takeFilled(std::map<QString, boost::shared_ptr<Product> >& filled, QString const& format)
{
    boost::shared_ptr<Product> product;
    auto kept = filled.find(format);
    if (kept != filled.end()) {
        product = kept->second;
        // The entry goes so that a filled panel serves one use only; the next verb for the format
        // starts from a new object. The local pointer keeps the product alive past the erase.
        filled.erase(kept);
    }
    return product;
}
} // namespace

// Filled importers are found by the format word exactly as it was typed for the panel verb, so
// both verbs must spell it alike. When none is waiting, a new one is made, and a failure to make
// it is printed here; callers only have to return false on null.
boost::shared_ptr<Importer> HostSession::takeImporter(QString const& formatName)
{
    boost::shared_ptr<Importer> importer = takeFilled(m_filledImporters, formatName);
    QString error;
    if (!importer && !(importer = m_transfer.createImporter(formatName, &error)))
        fail(error);
    return importer;
}

// Works as takeImporter does, on the separate map for exporters, so a panel filled for import has
// no effect on an export of the same format.
boost::shared_ptr<Exporter<Document> > HostSession::takeExporter(QString const& formatName)
{
    boost::shared_ptr<Exporter<Document> > exporter = takeFilled(m_filledExporters, formatName);
    QString error;
    if (!exporter && !(exporter = m_transfer.createExporter(formatName, &error)))
        fail(error);
    return exporter;
}

// A filled importer is used up even when the import fails, since it has already left the map;
// filling must then be repeated.
bool HostSession::importFile(QString const& formatName, QString const& fileName)
{
    boost::shared_ptr<Importer> importer = takeImporter(formatName);
    if (!importer)
        return false;
    // The set the frame and chart imports read into: the one a "frameset" verb named.
    HostTransfer::Choose const choose = [this](Importer& chosen) {
        return FrameSetAnswer::chooseImportSet(chosen.optionsPanel(), m_frameSets);
    };
    QString error;
    // The error is read only after the import has had its chance to set it, because the right side
    // of || runs second and only on failure.
    return HostTransfer::importFile(*importer, *m_document, formatName, fileName, &error, choose) || fail(error);
}

namespace {
// Runs the exporter's prepare with the dialogs that show a saved choice (the columns of "Text
// File") accepted as they stand, unless answers are queued; any other dialog still needs one.
bool prepareAsShown(Exporter<Document>& exporter, Document const& document)
{
    // Tied to a local object so that the list is emptied again even when prepare throws. Both ends
    // replace the whole list, so names put there by other code would not survive this call.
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
    // The set dialog of the frame exports is answered with the sets named; the text column
    // dialog is taken as it stands.
    HostTransfer::Prepare const prepare = [this](Exporter<Document>& e, DocumentPat const& d, QString* reason) {
        // Lives just for this one prepare call, and its failure text has to be fetched before it
        // goes.
        FrameSetAnswer const setAnswer(m_frameSets);
        bool const prepared = prepareAsShown(e, d);
        if (!prepared)
            *reason = setAnswer.failure();
        return prepared;
    };
    QString error;
    return HostTransfer::exportFile(*exporter, *m_document, formatName, fileName, &error, prepare) || fail(error);
}

namespace {
// A panel with a prefOptions property stores what it shows when the property is written (the
// text panel); the DXF panels store theirs when they go, and take their stored record back
// unchanged.
void storeShownOptions(QWidget& panel)
{
    char const* const property = "prefOptions";
    // The property is looked up first because setProperty on an undeclared name would quietly add
    // a dynamic property to the panel. Writing back the value just read changes nothing shown; the
    // write itself is what triggers the storing.
    if (panel.metaObject()->indexOfProperty(property) >= 0)
        panel.setProperty(property, panel.property(property));
}
} // namespace

// Leaves the filled importer or exporter in its map for the next verb of that format. Fields are
// parsed before anything is taken, so a malformed field leaves an already filled panel as it was.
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
        // Put back at once, so a second panel verb for the format goes on with the same panel. The
        // map's pointer also keeps the importer alive after this block, while the panel obtained
        // from it is filled below.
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
    // A format without a panel is fine as long as no fields were given for it.
    if (!panel)
        return fields.isEmpty() || fail(QStringLiteral("the %1 of %2 has no options panel").arg(direction, formatName));
    if (!DialogScript::fill(*panel, fields, &error))
        return fail(QStringLiteral("the %1 panel of %2: %3").arg(direction, formatName, error));
    storeShownOptions(*panel);
    return true;
}

// "a,b" is stored as a list of two texts and "a" as a single text. A trailing comma, as in "a,",
// adds an empty last entry.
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
    // Writes now, so that the status asked for next covers this write and not just the steps
    // before it.
    settings.sync();
    return settings.status() == QSettings::NoError || fail(QStringLiteral("option: cannot save %1").arg(key));
}

// The names are matched exactly, so "CM" is refused. Lengths parsed by later spec verbs follow the
// unit set here.
bool HostSession::setUnit(QString const& unit)
{
    static std::map<QString, LengthUnit> const units = {{QStringLiteral("cm"), LengthUnit::centimeter()},
                                                        {QStringLiteral("mm"), LengthUnit::millimeter()},
                                                        {QStringLiteral("inch"), LengthUnit::inch()}};
    auto const found = units.find(unit);
    if (found == units.end())
        return fail(QStringLiteral("unit: %1 is not cm, mm or inch").arg(unit));
    QorLocale::setUserUnit(found->second);
    // Remembered as well, because openWindow has to set it once more after the window is built.
    m_givenUnit = found->second;
    return true;
}

// Checks everything, including each value, before it inserts, so a refused spec leaves the set
// unchanged.
bool HostSession::addSpec(QString const& set, QString const& name, QString const& values)
{
    // A document without a database or without a frame manager ends in the same message as an
    // unknown set name.
    GestFrames* manager = m_document->database() ? m_document->database()->gestFrames() : nullptr;
    FrameSet* frameSet = manager ? manager->findSet(set) : nullptr;
    if (!frameSet)
        return fail(QStringLiteral("spec: the document has no frame set %1").arg(set));
    if (name.trimmed().isEmpty() || frameSet->foundElementAccordingName(name, true))
        return fail(QStringLiteral("spec: the set %1 already holds an element named \"%2\" (or the name is empty)")
                        .arg(set, name));
    int const sizeCount = m_document->gradingNest().sizeCount();
    QStringList const texts = values.split(QLatin1Char(','));
    // One value per size: with three sizes "10,11,12" fits and "10,11" is refused. As the comma
    // separates values, it cannot serve as a decimal sign here; "10,5" counts as two.
    if (texts.size() != sizeCount)
        return fail(QStringLiteral("spec: %1 values for %2 sizes").arg(texts.size()).arg(sizeCount));
    QorLocale const locale;
    QListEx<double> measures;
    for (QString const& text : texts) {
        QorLocale::ParseResult const parsed = locale.parseLength(text.trimmed());
        if (!parsed.ok || !parsed.acceptable)
            return fail(QStringLiteral("spec: %1 is not a length").arg(text));
        measures << parsed.value;
    }
    BaseFramePtr spec(new FrameSpec(name));
    spec->setValues(measures, QListEx<double>());
    frameSet->insertElement(spec);
    return true;
}

bool HostSession::undo()
{
    // Asked first because the stack's undo does nothing, without a word, when there is nothing to
    // take back, and the verb should then fail.
    if (!m_document->undoStack()->canUndo())
        return fail(QStringLiteral("nothing to undo"));
    m_document->undoStack()->undo();
    return true;
}

bool HostSession::redo()
{
    // A command pushed after an undo discards the undone ones, so a redo behind such a verb ends
    // here.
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
    DocumentReport::dump(*m_document, m_out);
    return true;
}

// Blocks until the window closes, then puts back the scripted state so that verbs after it run as
// they did before. Everything that can be refused, the import included, comes before the first
// change of that state.
bool HostSession::openWindow(QStringList const& arguments)
{
    if (!arguments.isEmpty() && arguments.size() != 2)
        return fail(QStringLiteral("usage: gui [FORMAT FILE]"));
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return fail(QStringLiteral("gui needs a display (set DISPLAY or WAYLAND_DISPLAY)"));
    QString title;
    if (arguments.size() == 2) {
        // Goes through the verb table, so the import is guarded and uses the named frame sets just
        // as a typed import verb would.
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
    // From here to the window block the values to be restored are saved before they are replaced;
    // any further switch made for the window needs its counterpart at the end.
    MainWindow* previous = application->mainWindow();
    bool wasInteractive = application->isInteractive();
    bool wasClosingBoxes = MessageBoxCloser::instance()->isActive();
    application->setInteractive(true);
    MessageBoxCloser::instance()->setActive(false);
    MonotonicClock::release();
    QorDialog::ExecHook const scriptedDialogs = QorDialog::execHook();
    QorDialog::setExecHook(QorDialog::ExecHook());
    QorApplication::SaveFileScript const scriptedSave = application->saveFileScript();
    QorApplication::DirectoryScript const scriptedDirectory = application->directoryScript();
    int result = 0;
    {
        HostWindow window(m_toolFactories, &m_transfer);
        window.setPictureFile(qEnvironmentVariable("QOR_WINDOW_PICTURE"));
        window.setStatusLogFile(qEnvironmentVariable("QOR_WINDOW_STATUS_LOG"));
        // Must follow the window's construction, so that the unit from the command line has the
        // last word over the one in the saved preferences.
        if (m_givenUnit)
            QorLocale::setUserUnit(*m_givenUnit);
        // The plug-ins' file questions go to the person, in Qt's file dialogs.
        application->setSaveFileScript([&window](QString const& filters, QString const& caption,
                                                 QString const& proposed, int*) {
            return QFileDialog::getSaveFileName(&window, caption, proposed, filters);
        });
        application->setDirectoryScript([&window](QString const& caption, QString const& start) {
            return QFileDialog::getExistingDirectory(&window, caption, start);
        });
        application->setMainWindow(&window);
        window.openDocument(m_document, title);
        window.show();
        // Returns when the event loop ends. The block's end then destroys the window, before the
        // restoring starts.
        result = QApplication::exec();
    }
    application->setMainWindow(previous);
    // The two functions set above refer to the destroyed window, so they must be replaced before a
    // later verb can ask for a file or folder.
    application->setSaveFileScript(scriptedSave);
    application->setDirectoryScript(scriptedDirectory);
    // Later verbs go on with the session's document, whichever one was current when the window
    // closed.
    application->setCurrentDocument(m_document);
    application->setInteractive(wasInteractive);
    MessageBoxCloser::instance()->setActive(wasClosingBoxes);
    MonotonicClock::freeze();
    QorDialog::setExecHook(scriptedDialogs);
    // A nonzero code fails the verb, so run stops there and answers 1.
    return result == 0 || fail(QStringLiteral("the window ended with code %1").arg(result));
}

} // namespace QorSystem
