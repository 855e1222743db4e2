/*
 * Keeps tests apart from the user's settings and from each other: a single environment redirects
 * QSettings to a temporary directory, and reset clears that directory and the shared application
 * state. The source and plugin directories are also looked up here.
 */
#include <TestSupport/ClockSeam.h>
#include <TestSupport/TestEnvironment.h>

#include <QorCore/InfoBox.h>
#include <QorCore/KeyboardMonitor.h>
#include <QorCore/Logger.h>
#include <QorCore/MessageBoxCloser.h>
#include <QorCore/QorApplication.h>
#include <QorCore/QorLocale.h>

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace QorSystem {
namespace Testing {

TestEnvironment& TestEnvironment::instance()
{
    static TestEnvironment environment;
    return environment;
}

TestEnvironment::TestEnvironment() : m_settingsDir(new QTemporaryDir)
{
    QCoreApplication::setOrganizationName(QStringLiteral("QorTests"));
    QCoreApplication::setApplicationName(QStringLiteral("PluginTests"));
    // The default format and path must be set before a default-constructed QSettings is used, or
    // it would open the user's own settings.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir->path());
    MessageBoxCloser::instance()->setActive(true);
}

QString TestEnvironment::settingsDir() const
{
    return m_settingsDir->path();
}

void TestEnvironment::reset()
{
    QDir dir(m_settingsDir->path());
    dir.removeRecursively();
    QDir().mkpath(m_settingsDir->path());
    // Deleting the files is not enough, because QSettings can still hold their values in memory.
    QSettings().clear();
    QorApplication::instance()->clearMessages();
    GetInfoBox()->clear();
    Sinks::clearAll();
    KeyboardMonitor::instance()->clear();
    QorLocale::setUserUnit(LengthUnit::centimeter());
    MessageBoxCloser::instance()->clear();
    clearFakeClock();
}

QString sourceDir()
{
    // An unset or empty variable falls back to the path fixed at build time.
    QByteArray dir = qgetenv("QOR_SOURCE_DIR");
    return dir.isEmpty() ? QStringLiteral(QOR_BUILD_SOURCE_DIR) : QString::fromLocal8Bit(dir);
}

QString pluginDir()
{
    QByteArray dir = qgetenv("QOR_PLUGIN_DIR");
    return dir.isEmpty() ? QStringLiteral(QOR_BUILD_PLUGIN_DIR) : QString::fromLocal8Bit(dir);
}

} // namespace Testing
} // namespace QorSystem
