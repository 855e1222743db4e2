#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace QorSystem {
namespace Testing {

// What one run of the host program gave.
struct HostRun
{
    int exitCode;
    QString out;
    QString err;
};

// Runs the built host program on the built plug-ins with the verbs given; the settings it
// saves go below configDir.
HostRun runHost(QStringList const& arguments, QString const& configDir);

// Writes a file for a run (a script, a drawing) into a folder; answers its path.
QString writeFile(QString const& dir, QString const& name, QByteArray const& text);

} // namespace Testing
} // namespace QorSystem
