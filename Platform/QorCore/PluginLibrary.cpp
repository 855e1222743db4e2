#include <QorCore/PluginLibrary.h>

#include <QDir>
#include <QObject>

#include <dlfcn.h>

namespace QorSystem {

boost::shared_ptr<PluginLibrary> PluginLibrary::open(QString const& path, QString* error)
{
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

QObject* PluginLibrary::factory() const
{
    // Every factory interface derives from QObject first, so the answer is a QObject.
    typedef QObject* (*Entry)();
    void* entry = symbol("patternplugin");
    if (!entry)
        return nullptr;
    return reinterpret_cast<Entry>(entry)();
}

} // namespace QorSystem
