// The ruffle tool and the configuration hand-over as a user sees them: through the host.
#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// A plug-ins folder holding only the custom tools library.
QString pluginsFolder(QTemporaryDir const& dir)
{
    // The returned path is good only while dir lives, as QTemporaryDir removes its folder when
    // destroyed.
    QString folder = dir.filePath(QStringLiteral("plugins"));
    QDir().mkpath(folder);
    // The link target must be absolute, because a relative one would be resolved from the new
    // folder and not from the test's working directory.
    QFile::link(QDir(pluginDir()).absoluteFilePath(QStringLiteral("libExtrakit.so")),
                folder + QStringLiteral("/libExtrakit.so"));
    return folder;
}

// Creates conf and any missing parent, so passing the tools folder also brings that folder into
// being, which by itself changes where the file is looked for. A failed ASSERT_TRUE leaves only
// this helper; the calling test runs on. The file is closed, and so flushed, on return, before the
// host is started.
void writeConfiguration(QString const& folder, QByteArray const& bytes)
{
    QDir().mkpath(folder + QStringLiteral("/conf"));
    QFile file(folder + QStringLiteral("/conf/custom.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Runs the host's customtools command on the given plug-ins folder and returns its standard
// output. The exit code is checked with EXPECT_EQ, so a failed run still returns its output for
// the caller's comparison.
QString customTools(QString const& plugins, QTemporaryDir const& dir)
{
    HostRun run = runHost(QStringList{QStringLiteral("customtools")}, dir.path(), plugins);
    EXPECT_EQ(0, run.exitCode) << run.err.toStdString();
    return run.out;
}

TEST(HostRuffle, ConfigurationBelowToolsIsHandedOver)
{
    QTemporaryDir dir;
    QString plugins = pluginsFolder(dir);
    writeConfiguration(plugins + QStringLiteral("/tools"), "<tools/>");
    // A decoy with other content: if this file were read instead, or as well, the output would
    // differ.
    writeConfiguration(plugins, "<ignored/>");
    EXPECT_EQ(QStringLiteral("custom tool configuration: 8 bytes\n<tools/>\n"), customTools(plugins, dir));
}

TEST(HostRuffle, ConfigurationBelowThePluginsWithoutTools)
{
    QTemporaryDir dir;
    QString plugins = pluginsFolder(dir);
    writeConfiguration(plugins, "<a/>\n");
    // The file's own line break is the fifth byte and is not doubled in the output, while the
    // eight-byte file of the test above, which has none, is still followed by one.
    EXPECT_EQ(QStringLiteral("custom tool configuration: 5 bytes\n<a/>\n"), customTools(plugins, dir));
}

// Once "tools" is entered the file is looked for there alone: no second look below the plug-ins.
TEST(HostRuffle, AToolsFolderWithoutTheFileHandsNothingOver)
{
    QTemporaryDir dir;
    QString plugins = pluginsFolder(dir);
    ASSERT_TRUE(QDir(plugins).mkdir(QStringLiteral("tools")));
    writeConfiguration(plugins, "<a/>\n");
    EXPECT_EQ(QStringLiteral("custom tool configuration: none\n"), customTools(plugins, dir));
}

TEST(HostRuffle, EmptyFileIsHandedOverAndNoFileIsNot)
{
    // Zero bytes and none are different answers, so an empty file must not be treated as a missing
    // one.
    QTemporaryDir empty, none;
    QString withEmpty = pluginsFolder(empty);
    writeConfiguration(withEmpty, QByteArray());
    EXPECT_EQ(QStringLiteral("custom tool configuration: 0 bytes\n"), customTools(withEmpty, empty));
    EXPECT_EQ(QStringLiteral("custom tool configuration: none\n"), customTools(pluginsFolder(none), none));
}

TEST(HostRuffle, DrawUndoRedoAndGapWarning)
{
    QTemporaryDir dir;
    QString plugins = pluginsFolder(dir);
    QString script = writeFile(dir, QStringLiteral("ruffle.txt"),
                               "dialog accept editLength=30 editHeight=2 editGap=0\npress 5 5\nrelease 5 5\n");
    HostRun tools = runHost(QStringList{QStringLiteral("tools")}, dir.path(), plugins);
    EXPECT_EQ(QStringLiteral("Ruffle\tRuffle\t\n"), tools.out);

    // One host run carries out the commands in order on one document, so undo and redo act on the
    // ruffle drawn at the start.
    HostRun run = runHost(QStringList{QStringLiteral("tool"), QStringLiteral("Ruffle"), script,
                                      QStringLiteral("summary"), QStringLiteral("undo"), QStringLiteral("summary"),
                                      QStringLiteral("redo"), QStringLiteral("summary")},
                          dir.path(), plugins);
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    // The output ends in a line break; without SkipEmptyParts the split would give a fourth, empty
    // entry.
    QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(3, lines.size()) << run.out.toStdString();
    EXPECT_EQ(1, lines[0].count(QStringLiteral("\"name\"")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("\"pieces\":[]")));
    EXPECT_EQ(lines[0], lines[2]);

    // A gap of 0.01 is neither 0 nor more than 0.015, so the warning goes to standard error and
    // the document stays without pieces.
    QString small = writeFile(dir, QStringLiteral("gap.txt"),
                              "dialog accept editLength=30 editHeight=2 editGap=0.01\npress 5 5\nrelease 5 5\n");
    HostRun warned = runHost(QStringList{QStringLiteral("tool"), QStringLiteral("Ruffle"), small,
                                         QStringLiteral("summary")},
                             dir.path(), plugins);
    EXPECT_TRUE(warned.err.contains(QStringLiteral("Gap must be 0 or more than 0.015."))) << warned.err.toStdString();
    EXPECT_TRUE(warned.out.contains(QStringLiteral("\"pieces\":[]")));
}

TEST(HostRuffle, SecondRuffleWithInternalSegmentsGoesIntoTheFirst)
{
    QTemporaryDir dir;
    QString plugins = pluginsFolder(dir);
    // The first ruffle becomes a selected piece with the band as its contour; the second,
    // with internal segments, is drawn into it.
    QString piece = writeFile(dir, QStringLiteral("piece.txt"),
                              "dialog accept editLength=12 editHeight=2 editGap=0.5 checkPieces=on\n"
                              "press 5 5\nrelease 5 5\n");
    QString inside = writeFile(dir, QStringLiteral("inside.txt"),
                               "dialog accept editLength=5 editHeight=1 editGap=0.5 checkInternal=on\n"
                               "press 5 5\nrelease 5 5\n");
    // The order matters: the dump shows the first piece before the second ruffle changes it, and
    // the single undo takes back the second ruffle alone.
    HostRun run = runHost(QStringList{QStringLiteral("tool"), QStringLiteral("Ruffle"), piece, QStringLiteral("dump"),
                                      QStringLiteral("tool"), QStringLiteral("Ruffle"), inside,
                                      QStringLiteral("summary"), QStringLiteral("undo"), QStringLiteral("summary")},
                          dir.path(), plugins);
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("  State: selected piece\n")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("  Contour 1: ")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("  Lines: 0\n")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("    \"grain line and piece information centred\"\n")));
    QStringList summaries;
    for (QString const& line : run.out.split(QLatin1Char('\n'))) {
        // The dump shares standard output with the summaries, which are picked out by their
        // opening brace.
        if (line.startsWith(QLatin1Char('{')))
            summaries << line;
    }
    ASSERT_EQ(2, summaries.size()) << run.out.toStdString();
    // Still one name, so the second ruffle made no piece of its own; its lines are counted in the
    // existing one.
    EXPECT_EQ(1, summaries[0].count(QStringLiteral("\"name\"")));
    EXPECT_FALSE(summaries[0].contains(QStringLiteral("\"internalLines\":0")));
    EXPECT_TRUE(summaries[1].contains(QStringLiteral("\"internalLines\":0")));
    EXPECT_EQ(1, summaries[1].count(QStringLiteral("\"name\"")));
}

} // namespace
