#pragma once

// One grading edit through the host, on what `start` leaves: the dump and a DXF-AAMA export
// before and after the edit, a check script's verdict on the two, and undo and redo giving the
// dumps back.
#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace QorSystem {
namespace Testing {

inline QStringList importSample()
{
    return {QStringLiteral("import"), QStringLiteral("DXF-AAMA"), samplePattern()};
}

inline bool saveText(QString const& path, QString const& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

// `edit` follows `start` on the command line; the script of Tests/Platform/data gets the dumps
// and drawings before and after, then `checkArguments`.
inline void checkGradingEdit(QTemporaryDir& dir, QString const& name, QStringList const& start, QStringList const& edit,
                             QString const& script, QStringList const& checkArguments)
{
    QString beforeDxf = dir.filePath(name + QStringLiteral("-before.dxf"));
    HostRun before = host(QStringList(start) << QStringLiteral("dump") << QStringLiteral("export")
                                             << QStringLiteral("DXF-AAMA") << beforeDxf);
    ASSERT_EQ(0, before.exitCode) << before.err.toStdString();
    QString beforeDump = dir.filePath(name + QStringLiteral("-before.txt"));
    ASSERT_TRUE(saveText(beforeDump, before.out));

    QStringList edited = QStringList(start) << edit;
    QString afterDxf = dir.filePath(name + QStringLiteral("-after.dxf"));
    HostRun after = host(QStringList(edited) << QStringLiteral("dump") << QStringLiteral("export")
                                             << QStringLiteral("DXF-AAMA") << afterDxf);
    ASSERT_EQ(0, after.exitCode) << after.err.toStdString();
    EXPECT_NE(before.out, after.out);
    QString afterDump = dir.filePath(name + QStringLiteral("-after.txt"));
    ASSERT_TRUE(saveText(afterDump, after.out));

    ToolRun const python = runPython(sourceDir() + QStringLiteral("/Tests/Platform/data/") + script,
                                     QStringList{beforeDump, afterDump, beforeDxf, afterDxf} << checkArguments);
    EXPECT_EQ(0, python.exitCode) << python.out.toStdString() << python.err.toStdString();

    HostRun undone = host(QStringList(edited) << QStringLiteral("undo") << QStringLiteral("dump"));
    ASSERT_EQ(0, undone.exitCode) << undone.err.toStdString();
    EXPECT_EQ(before.out, undone.out) << "undo gives the first dump back";
    HostRun redone = host(QStringList(edited) << QStringLiteral("undo") << QStringLiteral("redo") << QStringLiteral("dump"));
    ASSERT_EQ(0, redone.exitCode) << redone.err.toStdString();
    EXPECT_EQ(after.out, redone.out) << "redo applies the edit again";
}

} // namespace Testing
} // namespace QorSystem
