#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace QorSystem {
namespace Testing {

HostRun runHost(QStringList const& arguments, QString const& configDir, QString const& plugins,
                QStringList const& environment)
{
    QProcess process;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir);
    for (QString const& entry : environment)
        variables.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(variables);
    process.start(QStringLiteral(QOR_BUILD_HOST_PATH), QStringList() << QStringLiteral("--plugins")
                                                                     << (plugins.isEmpty() ? pluginDir() : plugins)
                                                                     << arguments);
    bool const finished = process.waitForFinished(60000);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    return HostRun{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                   QString::fromUtf8(process.readAllStandardError()), finished};
}

QString hostConfigDir()
{
    static QTemporaryDir configDir;
    return configDir.path();
}

HostRun host(QStringList const& arguments, QString const& plugins)
{
    return runHost(arguments, hostConfigDir(), plugins);
}

QString writeFile(QTemporaryDir const& dir, QString const& name, QByteArray const& bytes)
{
    QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace Testing
} // namespace QorSystem
