/*
 * Loads plug-in libraries and gets a QObject factory from each through its "patternplugin" entry
 * point. pluginFiles() lists candidates in name order, open() wraps a loaded handle, and factory()
 * calls the entry with the return type listed for the file name.
 */
#include <QorCore/PluginLibrary.h>

#include <QorCore/ToolFactory.h>
#include <QorImpExp/ExporterFactory.h>
#include <QorImpExp/ImporterFactory.h>
#include <Shapemerge/AssistantFactory.h>

#include <QDir>
#include <QFileInfo>
#include <QObject>

#include <dlfcn.h>

namespace QorSystem {

boost::shared_ptr<PluginLibrary> PluginLibrary::open(QString const& path, QString* error)
{
    // RTLD_NOW makes unresolved functions fail here instead of at a later call; RTLD_GLOBAL lets
    // libraries loaded afterwards bind to this one's symbols.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        if (error)
            *error = QString::fromLocal8Bit(dlerror());
        return boost::shared_ptr<PluginLibrary>();
    }
    return boost::shared_ptr<PluginLibrary>(new PluginLibrary(path, handle));
}

QStringList PluginLibrary::pluginFiles(QString const& folder)
{
    QDir dir(folder);
    QStringList files;
    for (QString const& name : dir.entryList(QStringList() << QStringLiteral("lib*.so"), QDir::Files, QDir::Name))
        files << dir.absoluteFilePath(name);
    return files;
}

void* PluginLibrary::symbol(char const* name) const
{
    return dlsym(m_handle, name);
}

namespace {
// Calls the entry point as the function it is, Interface* patternplugin().
template <class Interface>
QObject* callEntry(void* entry)
{
    // The entry must be called with its real return type: converting Interface* to QObject* can
    // shift the address when QObject isn't the first base, and the compiler needs the type to do
    // so.
    return reinterpret_cast<Interface* (*)()>(entry)();
}

struct EntryType
{
    char const* fileName;
    QObject* (*call)(void*);
};

// What each plug-in's "patternplugin" answers; any other library answers a QObject.
EntryType const kEntryTypes[] = {
    {"libSketchkit.so", &callEntry<ToolFactory>},
    {"libReadkit.so", &callEntry<ImporterFactory>},
    {"libWritekit.so", &callEntry<ExporterFactory>},
    {"libGuidekit.so", &callEntry<AssistantFactory>},
    {"libExtrakit.so", &callEntry<ToolFactory>},
};
} // namespace

QObject* PluginLibrary::factory() const
{
    void* entry = symbol("patternplugin");
    if (!entry)
        return nullptr;
    // The folder plays no part in the match, but case does; a renamed library falls through to the
    // plain QObject call.
    QString const fileName = QFileInfo(m_path).fileName();
    for (EntryType const& type : kEntryTypes)
        if (fileName == QLatin1String(type.fileName))
            return type.call(entry);
    return callEntry<QObject>(entry);
}

} // namespace QorSystem
