#pragma once

#include <QorCore/PluginLibrary.h>
#include <Shapebase/DocumentPat.h>

#include <QString>
#include <QStringList>

#include <boost/function.hpp>

#include <map>
#include <memory>
#include <vector>

class QTextStream;

namespace QorSystem {

class DocumentView;
class ExporterFactory;
class ImporterFactory;
class ToolFactory;

// The command-line host: loads the plug-ins and runs verbs in order on one document.
class HostSession
{
public:
    // A verb takes its arguments and answers false after printing one line on standard error.
    // A count of kRestOfLine gives the verb every argument that follows it.
    static const int kRestOfLine = -1;
    struct Verb
    {
        int argumentCount;
        QString usage;
        boost::function<bool(QStringList const&)> run;
    };

    explicit HostSession(QTextStream& out);
    ~HostSession();

    // Loads every plug-in of the folder, sorts the factories and runs start-up stage 2.
    bool loadPlugins(QString const& folder);
    // Runs the verbs of a command line; answers the process exit code.
    int run(QStringList const& arguments);

    DocumentPatPtr document() const { return m_document; }
    std::vector<ToolFactory*> const& toolFactories() const { return m_toolFactories; }
    std::vector<ImporterFactory*> const& importerFactories() const { return m_importerFactories; }
    // Fails the current verb with one clear line.
    bool fail(QString const& message);

private:
    void addVerb(QString const& name, int argumentCount, QString const& usage,
                 boost::function<bool(QStringList const&)> const& run);
    bool listTools();
    bool undo();
    bool redo();
    bool summary();
    bool dump();
    bool runTool(QString const& id, QString const& scriptFile);
    bool listFormats();
    bool setOption(QString const& key, QString const& value);
    bool importFile(QString const& format, QString const& fileName);
    bool exportFile(QString const& format, QString const& fileName);
    // Converts a foreign pattern file into the document through the conversion library.
    bool convertFile(QString const& fileName);
    // Opens the host's window on the document, after importing FORMAT FILE when given.
    bool openWindow(QStringList const& arguments);
    DocumentView& view();

    QTextStream& m_out;
    std::vector<boost::shared_ptr<PluginLibrary> > m_libraries;
    std::vector<ToolFactory*> m_toolFactories;
    std::vector<ImporterFactory*> m_importerFactories;
    std::vector<ExporterFactory*> m_exporterFactories;
    typedef bool (*ConvertFunction)(QString const&, DocumentPat&);
    std::vector<ConvertFunction> m_converters;
    std::map<QString, Verb> m_verbs;
    DocumentPatPtr m_document;
    std::unique_ptr<DocumentView> m_view;
};

} // namespace QorSystem
