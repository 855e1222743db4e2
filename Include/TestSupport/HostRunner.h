#pragma once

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

} // namespace Testing
} // namespace QorSystem
