#pragma once

#include "HostTransfer.h"
#include "WriterFormats.h"

#include <QorCore/LengthUnit.h>
#include <QorCore/PluginLibrary.h>
#include <Shapebase/DocumentPat.h>

#include <QString>
#include <QStringList>

#include <boost/function.hpp>
#include <boost/optional.hpp>

#include <map>
#include <memory>
#include <vector>

class QTextStream;

namespace QorSystem {

class AssistantFactory;
class Document;
class DocumentView;
class ExporterFactory;
class Importer;
class ImporterFactory;
class ToolFactory;
template <typename T>
class Exporter;

// The command-line host: loads the plug-ins and runs verbs in order on one document.
class HostSession
{
public:
    // A verb takes its arguments and answers false after printing one line on standard error.
    // A count of kRestOfLine gives the verb every argument that follows it; a verb that takes
    // fields gets, after its fixed arguments, the following arguments that hold a '='. A verb
    // whose arguments are optional takes none when a verb name (or nothing) follows it.
    static const int kRestOfLine = -1;
    typedef boost::function<bool(QStringList const&)> VerbFunction;
    struct Verb
    {
        int argumentCount;
        bool takesFields;
        bool optionalArguments;
        QString usage;
        VerbFunction run;
    };

    explicit HostSession(QTextStream& out);
    ~HostSession();

    // Loads every plug-in of the folder, sorts the factories and runs start-up stage 2.
    bool loadPlugins(QString const& folder);
    // Runs the verbs of a command line; answers the process exit code.
    int run(QStringList const& arguments);
    // Every verb and script line, as --help prints it.
    QString usage() const;

    // The formats and the import and export road the window shares.
    HostTransfer const& transfer() const { return m_transfer; }
    DocumentPatPtr document() const { return m_document; }
    std::vector<ToolFactory*> const& toolFactories() const { return m_toolFactories; }
    std::vector<ImporterFactory*> const& importerFactories() const { return m_importerFactories; }
    // The frame sets named by "frameset" verbs so far, for the set choices of exports and imports.
    QStringList const& frameSets() const { return m_frameSets; }
    // Fails the current verb with one clear line.
    bool fail(QString const& message);

    // Runs one call into the plug-ins for a verb. Whatever escapes the call (an
    // AssertionError, a std::exception, anything else) fails the verb with
    // "VERB ARGUMENTS failed: MESSAGE"; otherwise answers what the call answers.
    bool runGuarded(QString const& verb, QStringList const& arguments, boost::function<bool()> const& call);
    // Runs one call into the plug-ins, answering what it answers; whatever escapes it answers
    // false with its message in `message` (set only then).
    static bool runCaught(boost::function<bool()> const& call, QString* message);

private:
    void addVerb(QString const& name, int argumentCount, QString const& usage, VerbFunction const& run);
    // A verb that runs plug-in code: its calls run through runGuarded.
    void addPluginVerb(QString const& name, int argumentCount, QString const& usage, VerbFunction const& run);
    bool listTools();
    bool showCustomTools();
    bool undo();
    bool redo();
    bool summary();
    bool dump();
    bool help();
    bool runTool(QString const& id, QString const& scriptFile);
    bool listFormats();
    bool setOption(QString const& key, QString const& value);
    // The user's length unit for the rest of the run: cm, mm or inch.
    bool setUnit(QString const& unit);
    // A spec named `name` in the frame set `set`, with one measure per size in the user's unit.
    bool addSpec(QString const& set, QString const& name, QString const& values);
    bool fillPanel(QStringList const& arguments);
    bool importFile(QString const& format, QString const& fileName);
    bool exportFile(QString const& format, QString const& fileName);
    // Converts a foreign pattern file into the document through the conversion library.
    bool convertFile(QString const& fileName);
    // The older IBA to AAMA DXF converter of the conversion library (HostOlderConverter.cpp):
    // IBA files written as drawings, and a drawing read back and printed.
    bool convertIbaToDxf(QStringList const& arguments);
    bool loadOlderDxf(QString const& fileName);
    // Opens the host's window on the document, after importing FORMAT FILE when given.
    bool openWindow(QStringList const& arguments);
    DocumentView& view();
    // The pattern checks (HostCheck.cpp): their keys, and one check run on every piece.
    bool listChecks();
    bool runCheck(QString const& key);
    // The importer or exporter of a format: the one whose panel a "panel" verb filled, taken
    // over by the verb that uses it, else a new one. Null after failing the verb.
    boost::shared_ptr<Importer> takeImporter(QString const& format);
    boost::shared_ptr<Exporter<Document> > takeExporter(QString const& format);

    QTextStream& m_out;
    std::vector<boost::shared_ptr<PluginLibrary> > m_libraries;
    std::vector<ToolFactory*> m_toolFactories;
    std::vector<ImporterFactory*> m_importerFactories;
    std::vector<ExporterFactory*> m_exporterFactories;
    std::vector<AssistantFactory*> m_assistantFactories;
    HostTransfer m_transfer;
    // The unit a `unit` verb gave: it holds over the window's saved preferences.
    boost::optional<LengthUnit> m_givenUnit;
    WriterFormats m_writerFormats;
    typedef bool (*ConvertFunction)(QString const&, DocumentPat&);
    std::vector<ConvertFunction> m_converters;
    std::map<QString, Verb> m_verbs;
    DocumentPatPtr m_document;
    QStringList m_frameSets;
    std::unique_ptr<DocumentView> m_view;
    // Importers and exporters whose options panels were filled, by format, for the next
    // import or export of the format.
    std::map<QString, boost::shared_ptr<Importer> > m_filledImporters;
    std::map<QString, boost::shared_ptr<Exporter<Document> > > m_filledExporters;
};

} // namespace QorSystem
