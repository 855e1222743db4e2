#pragma once

// The end of an import benchmark's main: the imports keep their options in settings of the
// benchmark's own, message boxes close themselves, and the benchmarks named on the command
// line run.
#include <QorCore/MessageBoxCloser.h>

#include <QCoreApplication>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace QorSystem {
namespace Testing {

inline int runImportBenchmarks(int argc, char** argv, QString const& applicationName)
{
    QTemporaryDir settings;
    QCoreApplication::setOrganizationName(QStringLiteral("QorSystem"));
    QCoreApplication::setApplicationName(applicationName);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    MessageBoxCloser::instance()->setActive(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace Testing
} // namespace QorSystem
