#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace QorSystem {
namespace Testing {

HostRun runHost(QStringList const& arguments, QString const& configDir)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QOR_BUILD_HOST_PATH),
                  QStringList() << QStringLiteral("--plugins") << pluginDir() << arguments);
    process.waitForFinished(60000);
    return HostRun{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                   QString::fromUtf8(process.readAllStandardError())};
}

} // namespace Testing
} // namespace QorSystem
