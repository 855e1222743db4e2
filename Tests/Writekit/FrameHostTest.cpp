// The frame-set exports through the host program, with frames drawn by the frame tool.
#include "ExportFixture.h"

#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QorSystem;

namespace {

// Starts the host program with a chain of verbs and checks its exit code, its output and the files
// it leaves. The export tests share the opening verbs of drawn(), then add frameset, which picks a
// set by name, and export with the target path. Each test has its own temporary folder, so a
// folder listing shows just what that run wrote.
class FrameHostTest : public ::testing::Test
{
protected:
    // Import comes before the tool, which draws on the imported pattern. The list is returned by
    // value, so each test appends its verbs to its own copy.
    QStringList drawn() const
    {
        QDir const source(Testing::sourceDir());
        return {QStringLiteral("import"), QStringLiteral("DXF-AAMA"),
                Testing::samplePattern(), QStringLiteral("tool"),
                QStringLiteral("frame"), source.absoluteFilePath(QStringLiteral("Tests/Writekit/data/drawn_frames.txt"))};
    }
    // Hidden files are listed too, so a leftover with a dot name would also show.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir dir;
};

TEST_F(FrameHostTest, OneNamedSetOfTwoIsWrittenToTheNamedFile)
{
    QString const named = dir.filePath(QStringLiteral("yoke.txt"));
    Testing::HostRun run = Testing::host(drawn() << QStringLiteral("frameset") << QStringLiteral("Yoke")
                                                 << QStringLiteral("export") << QStringLiteral("Frame") << named);
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    // With one set chosen the file keeps the exact name given, with no set name added.
    EXPECT_EQ(QStringList({"yoke.txt"}), files());
    QString const text = ExportFixture::readFile(named);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Style File:\tshirt.dxf\r\rNumber of Sizes:\t4\r"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\rCB\tFolded\t\tTop\t"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Hem")));
}

TEST_F(FrameHostTest, ASetNameTheDocumentDoesNotHaveFailsTheExportAndWritesNothing)
{
    // Body exists and Nope does not: one wrong name stops the whole export, so Body is not written
    // either.
    Testing::HostRun run =
        Testing::host(drawn() << QStringLiteral("frameset") << QStringLiteral("Body") << QStringLiteral("frameset")
                              << QStringLiteral("Nope") << QStringLiteral("export") << QStringLiteral("Frame")
                              << dir.filePath(QStringLiteral("out.txt")));
    EXPECT_EQ(1, run.exitCode);
    EXPECT_TRUE(run.err.contains(
        QStringLiteral("the export as Frame was cancelled: frameset: the document has no frame set \"Nope\"; sets: Body, Yoke")))
        << run.err.toStdString();
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(FrameHostTest, TheHelpNamesTheVerb)
{
    Testing::HostRun run = Testing::host({QStringLiteral("help")});
    EXPECT_TRUE(run.out.contains(QStringLiteral("frameset NAME"))) << run.out.toStdString();
}

} // namespace
