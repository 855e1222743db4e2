#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QTemporaryDir;

namespace QorSystem {
namespace Testing {

// What one run of the host program gave.
struct HostRun
{
    int exitCode;
    QString out;
    QString err;
    bool finished; // false when it was stopped after a minute
};

// Runs the built host program with the verbs given, on the plug-ins of a folder (the built
// ones unless said), with the environment's NAME=VALUE entries added; the settings it saves
// go below configDir.
HostRun runHost(QStringList const& arguments, QString const& configDir, QString const& plugins = QString(),
                QStringList const& environment = QStringList());

// The folder of the host's saved options, the test program's own for all its runs.
QString hostConfigDir();

// Runs the host with the test program's own settings folder.
HostRun host(QStringList const& arguments, QString const& plugins = QString());

// Writes a file into the folder and answers its path.
QString writeFile(QTemporaryDir const& dir, QString const& name, QByteArray const& bytes);

} // namespace Testing
} // namespace QorSystem
