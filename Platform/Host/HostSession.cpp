#include "HostSession.h"
#include "HostDocumentWindow.h"
#include "HostWindow.h"
#include "ToolScript.h"

#include <QorCore/AbstractTool.h>
#include <QorCore/MessageBoxCloser.h>
#include <QorCore/QorApplication.h>
#include <QorCore/QorInit.h>
#include <QorCore/RegularFile.h>
#include <QorCore/ToolFactory.h>
#include <QorImpExp/Exporter.h>
#include <QorImpExp/ExporterFactory.h>
#include <QorImpExp/FileFormat.h>
#include <QorImpExp/Importer.h>
#include <QorImpExp/ImporterFactory.h>
#include <Shapebase/DocumentReport.h>
#include <Shapeview/DocumentView.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPolygonF>
#include <QSettings>
#include <QTextStream>
#include <QUndoStack>

#include <algorithm>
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
    addVerb(QStringLiteral("tools"), 0, QStringLiteral("tools"), [this](QStringList const&) { return listTools(); });
    addVerb(QStringLiteral("tool"), 2, QStringLiteral("tool ID SCRIPT"),
            [this](QStringList const& a) { return runTool(a[0], a[1]); });
    addVerb(QStringLiteral("formats"), 0, QStringLiteral("formats"), [this](QStringList const&) { return listFormats(); });
    addVerb(QStringLiteral("import"), 2, QStringLiteral("import FORMAT FILE"),
            [this](QStringList const& a) { return importFile(a[0], a[1]); });
    addVerb(QStringLiteral("export"), 2, QStringLiteral("export FORMAT FILE"),
            [this](QStringList const& a) { return exportFile(a[0], a[1]); });
    addVerb(QStringLiteral("option"), 2, QStringLiteral("option KEY VALUE"),
            [this](QStringList const& a) { return setOption(a[0], a[1]); });
    addVerb(QStringLiteral("undo"), 0, QStringLiteral("undo"), [this](QStringList const&) { return undo(); });
    addVerb(QStringLiteral("redo"), 0, QStringLiteral("redo"), [this](QStringList const&) { return redo(); });
    addVerb(QStringLiteral("summary"), 0, QStringLiteral("summary"), [this](QStringList const&) { return summary(); });
    addVerb(QStringLiteral("dump"), 0, QStringLiteral("dump"), [this](QStringList const&) { return dump(); });
    addVerb(QStringLiteral("gui"), kRestOfLine, QStringLiteral("gui [FORMAT FILE]"),
            [this](QStringList const& a) { return openWindow(a); });
}

HostSession::~HostSession() {}

void HostSession::addVerb(QString const& name, int argumentCount, QString const& usage,
                          boost::function<bool(QStringList const&)> const& run)
{
    m_verbs[name] = Verb{argumentCount, usage, run};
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
            return 2;
        }
        int count = verb->second.argumentCount;
        if (count == kRestOfLine)
            count = arguments.size() - i - 1;
        if (i + count >= arguments.size()) {
            fail(QStringLiteral("usage: %1").arg(verb->second.usage));
            return 2;
        }
        QStringList verbArguments = arguments.mid(i + 1, count);
        if (!verb->second.run(verbArguments))
            return 1;
        i += 1 + count;
    }
    m_out.flush();
    return 0;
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
    }
    return *m_view;
}

bool HostSession::runTool(QString const& id, QString const& scriptFile)
{
    boost::shared_ptr<AbstractTool> tool;
    for (ToolFactory* factory : m_toolFactories) {
        std::vector<std::string> ids = factory->availableTools();
        if (std::find(ids.begin(), ids.end(), id.toStdString()) != ids.end())
            tool = factory->createTool(id.toStdString());
    }
    if (!tool)
        return fail(QStringLiteral("no tool \"%1\"").arg(id));
    ToolScript script;
    QString error;
    if (!script.load(scriptFile, &error))
        return fail(error);
    DocumentView& documentView = view();
    QPolygonF points(script.points().toVector());
    if (!points.isEmpty()) {
        QRectF area = points.boundingRect().adjusted(-5.0, -5.0, 5.0, 5.0);
        documentView.zoomTo(GeoRectangle(area));
    }
    bool done = script.run(documentView, tool, &error);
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

bool HostSession::importFile(QString const& formatName, QString const& fileName)
{
    boost::shared_ptr<Importer> importer;
    bool known = false;
    for (ImporterFactory* factory : m_importerFactories) {
        FileFormat format;
        known = known || factory->describeFormat(formatName, format);
        if (!importer)
            importer = factory->createImporter(formatName);
    }
    if (!importer)
        return fail(known ? QStringLiteral("the format \"%1\" is not imported yet").arg(formatName)
                          : QStringLiteral("unknown import format \"%1\"").arg(formatName));
    // Opened once; what was opened must be a regular file (a FIFO swapped in is not waited on).
    QFile file;
    QString why;
    if (!openRegularFile(file, fileName, true, -1, &why))
        return fail(QStringLiteral("cannot read %1: %2").arg(fileName, why));
    if (!importer->importFile(file, fileName, m_document.get())) {
        QString reason = importer->errorString();
        return fail(reason.isEmpty() ? QStringLiteral("could not import %1").arg(fileName) : reason);
    }
    return true;
}

bool HostSession::exportFile(QString const& formatName, QString const& fileName)
{
    boost::shared_ptr<Exporter<Document> > exporter;
    bool known = false;
    for (ExporterFactory* factory : m_exporterFactories) {
        FileFormat format;
        known = known || factory->describeFormat(formatName, format);
        if (!exporter)
            exporter = factory->createExporter(formatName);
    }
    if (!exporter)
        return fail(known ? QStringLiteral("the format \"%1\" is not exported yet").arg(formatName)
                          : QStringLiteral("unknown export format \"%1\"").arg(formatName));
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

    if (!exporter->prepare(*m_document))
        return fail(QStringLiteral("the export as %1 was refused or cancelled").arg(formatName));
    if (exporter->prompt()) {
        exporter->exportDocument(*m_document, nullptr, absolute);
    } else {
        QFile file(absolute);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(QStringLiteral("cannot write %1: %2").arg(fileName, file.errorString()));
        exporter->exportDocument(*m_document, &file, absolute);
        file.close();
        if (file.error() != QFileDevice::NoError)
            return fail(QStringLiteral("cannot write %1: %2").arg(fileName, file.errorString()));
    }
    if (reportedError())
        return fail(QStringLiteral("the export as %1 failed").arg(formatName));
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
    return result == 0 || fail(QStringLiteral("the window ended with code %1").arg(result));
}

} // namespace QorSystem
