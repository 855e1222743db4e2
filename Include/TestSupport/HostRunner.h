#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QTemporaryDir;

namespace QorSystem {
namespace Testing {

// What one run of the host program gave.
struct HostRun {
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

// The project's sample pattern, Docs/samples/shirt.dxf.
QString samplePattern();

// The lines of a dump that belong to the piece of that name, up to the next piece.
QString pieceOfDump(QString const& dump, QString const& name);

// Whether Debian's python3 has ezdxf, and whether hp2xx is installed: the checks that need one
// skip without it, and fail when it is there and its run fails.
bool systemHasEzdxf();
bool systemHasHp2xx();

// What one run of an independent program gave.
struct ToolRun {
    bool ran; // started, finished normally, exit code 0
    int exitCode;
    QByteArray out;
    QByteArray err;
};
// Runs a program to its end, in `workingDir` when given. It waits however long a loaded machine
// takes (no limit of its own: the test's timeout still holds), so a slow run is never taken for
// a missing program.
ToolRun runTool(QString const& program, QStringList const& arguments, QString const& workingDir = QString());
// Debian's python3 on a script and its arguments.
ToolRun runPython(QString const& script, QStringList const& arguments);

// Writes the dump to BASE.dump and runs the DXF export check
// (Tests/Writekit/data/check_dxf_export.py) with Debian's python3 on the arguments; answers its
// exit code, -1 when it could not run, and its output.
int runDxfExportCheck(QString const& dump, QString const& base, QStringList const& arguments, QString* output);
// The check of the drawing BASE.dxf with its rule file BASE.rul against the dump.
int checkDxfDrawing(QString const& dump, QString const& base, QString* output);

} // namespace Testing
} // namespace QorSystem
