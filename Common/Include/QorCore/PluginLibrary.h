#pragma once

#include <QString>
#include <QStringList>

#include <boost/shared_ptr.hpp>

class QObject;

namespace QorSystem {

// A plug-in loaded the way the host loads it: dlopen with RTLD_NOW, entry points by name.
// Libraries stay loaded for the life of the process.
class PluginLibrary
{
public:
    // Loads the library; on failure answers null and says why.
    static boost::shared_ptr<PluginLibrary> open(QString const& path, QString* error);
    // The plug-in files of a folder (lib*.so), sorted by name.
    static QStringList pluginFiles(QString const& folder);

    QString path() const { return m_path; }
    void* symbol(char const* name) const;
    // The factory answered by "patternplugin", or null when the library has no such entry.
    // The entry is called through its own type, known from the library's file name.
    QObject* factory() const;

private:
    PluginLibrary(QString const& path, void* handle) : m_path(path), m_handle(handle) {}
    QString m_path;
    void* m_handle;
};

} // namespace QorSystem
