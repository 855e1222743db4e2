#pragma once

#include <TestSupport/TestEnvironment.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace QorSystem {
namespace Testing {

// One run of the qorhost program.
struct HostRun
{
    int exitCode;
    QString out;
    QString err;
};

// The folder of the host's saved options, the test program's own for all its runs.
inline QString hostConfigDir()
{
    static QTemporaryDir configDir;
    return configDir.path();
}

// Runs qorhost with the plug-ins of a folder (the built ones unless said) on the arguments.
inline HostRun host(QStringList const& arguments, QString const& plugins = QString())
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), hostConfigDir());
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QOR_HOST_PATH), QStringList() << QStringLiteral("--plugins")
                                                               << (plugins.isEmpty() ? pluginDir() : plugins)
                                                               << arguments);
    process.waitForFinished(60000);
    return HostRun{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                   QString::fromUtf8(process.readAllStandardError())};
}

// Writes a text file into the folder and answers its path.
inline QString writeFile(QTemporaryDir const& dir, QString const& name, QByteArray const& text)
{
    QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

} // namespace Testing
} // namespace QorSystem
