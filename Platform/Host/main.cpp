// qorhost: the stand-in host application. Loads the plug-ins and runs verbs in order
// on one in-memory document, e.g. "qorhost tools" or "qorhost import DXF-AAMA a.dxf summary".
#include "HostSession.h"

#include <QorCore/Logger.h>
#include <QorCore/MainWindow.h>
#include <QorCore/MessageBoxCloser.h>
#include <QorCore/QorApplication.h>

#include <QorCore/RuntimeDir.h>

#include <QApplication>
#include <QDir>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <iostream>

namespace {
bool wantsWindow(QStringList const& arguments)
{
    return arguments.contains(QStringLiteral("gui"));
}
} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    bool noDisplay = qgetenv("DISPLAY").isEmpty() && qgetenv("WAYLAND_DISPLAY").isEmpty();
    if (qgetenv("QT_QPA_PLATFORM").isEmpty() && (noDisplay || !wantsWindow(arguments)))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A write past the file size limit fails as a write error, so the file written beside its
    // name is removed and the old one stays, instead of the signal ending the host.
    std::signal(SIGXFSZ, SIG_IGN);
    QorSystem::ensureRuntimeDir();
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("QorSystem"));
    QCoreApplication::setApplicationName(QStringLiteral("qorhost"));

    QString pluginDir = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../plugins"));
    if (arguments.size() >= 2 && arguments[0] == QLatin1String("--plugins")) {
        pluginDir = arguments[1];
        arguments = arguments.mid(2);
    }
    QorSystem::MainWindow mainWindow;
    QorSystem::MessageBoxCloser::instance()->setEcho(true);
    QorSystem::MessageBoxCloser::instance()->setActive(true);
    QorSystem::QorApplication* host = QorSystem::QorApplication::instance();
    host->setMainWindow(&mainWindow);
    host->setPluginsDir(pluginDir);
    host->setEchoMessages(true);
    host->setInteractive(false);

    QTextStream out(stdout);
    QorSystem::HostSession session(out);
    if (arguments.isEmpty()) {
        std::cerr << session.usage().toStdString();
        return 2;
    }
    if (arguments.size() == 1 && (arguments[0] == QLatin1String("--help") || arguments[0] == QLatin1String("-h")))
        arguments[0] = QStringLiteral("help");
    if (arguments == QStringList(QStringLiteral("help")))
        return session.run(arguments);
    if (!session.loadPlugins(pluginDir))
        return 1;
    return session.run(arguments);
}
