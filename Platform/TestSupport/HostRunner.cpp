/*
 * Runs external programs for tests and returns their exit code and output. The host executable
 * gets its own config and plugin directories through runHost, while Python scripts and the DXF
 * export check go through runTool. Calls block until the child process ends; only the host has a
 * time limit.
 */
#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace QorSystem {
namespace Testing {

HostRun runHost(
    QStringList const& arguments, QString const& configDir, QString const& plugins, QStringList const& environment)
{
    QProcess process;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir);
    // Entries go in after XDG_CONFIG_HOME, so one of them can replace it. Only the first equals
    // sign splits: A=b=c sets A to b=c.
    for (QString const& entry : environment)
        variables.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(variables);
    process.start(QStringLiteral(QOR_BUILD_HOST_PATH),
        QStringList() << QStringLiteral("--plugins") << (plugins.isEmpty() ? pluginDir() : plugins) << arguments);
    // The limit is 60 seconds. False also covers a host that could not start, so check finished
    // before relying on exitCode.
    bool const finished = process.waitForFinished(60000);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    return HostRun { process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()), finished };
}

QString hostConfigDir()
{
    // Created on first use and kept until the process exits, so files one run leaves here remain
    // for later runs.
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

QString samplePattern() { return sourceDir() + QStringLiteral("/Docs/samples/shirt.dxf"); }

QString pieceOfDump(QString const& dump, QString const& name)
{
    // The text runs from the quoted name to the next line starting with "Piece ", or to the end
    // for the last piece. With Piece "A", x and Piece "B" on three lines, A gives from 6 and to
    // 11, hence "A" and x.
    int const from = dump.indexOf(QStringLiteral("\"%1\"").arg(name));
    int const to = dump.indexOf(QStringLiteral("\nPiece "), from);
    return from < 0 ? QString() : dump.mid(from, to < 0 ? -1 : to - from);
}

bool systemHasEzdxf() { return QFile::exists(QStringLiteral("/usr/lib/python3/dist-packages/ezdxf")); }

bool systemHasHp2xx() { return !QStandardPaths::findExecutable(QStringLiteral("hp2xx")).isEmpty(); }

ToolRun runTool(QString const& program, QStringList const& arguments, QString const& workingDir)
{
    QProcess process;
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start(program, arguments);
    bool const finished = process.waitForStarted(-1) && process.waitForFinished(-1);
    // A program that did not start or that crashed yields -1, so success needs a normal exit with
    // code 0.
    int const exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return ToolRun { exitCode == 0, exitCode, process.readAllStandardOutput(), process.readAllStandardError() };
}

ToolRun runPython(QString const& script, QStringList const& arguments)
{
    return runTool(QStringLiteral("/usr/bin/python3"), QStringList { script } + arguments);
}

int runDxfExportCheck(QString const& dump, QString const& base, QStringList const& arguments, QString* output)
{
    QFile file(base + QStringLiteral(".dump"));
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    file.write(dump.toUtf8());
    // Closed before Python starts, so that buffered text has reached the file it reads.
    file.close();
    ToolRun const python = runPython(sourceDir() + QStringLiteral("/Tests/Writekit/data/check_dxf_export.py"), arguments);
    *output = QString::fromUtf8(python.out + python.err);
    return python.exitCode;
}

int checkDxfDrawing(QString const& dump, QString const& base, QString* output)
{
    return runDxfExportCheck(dump, base,
        { QStringLiteral("check"), base + QStringLiteral(".dump"), base + QStringLiteral(".dxf"),
            base + QStringLiteral(".rul") },
        output);
}

} // namespace Testing
} // namespace QorSystem
