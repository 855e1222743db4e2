// Seam allowances and a seam corner on the imported sample through the host: dump, undo and
// redo, and the DXF-AAMA drawing with its seam lines read and measured by ezdxf.
#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QorSystem;

namespace {
using Testing::HostRun;

// The sleeve's right edge runs from #5 (30.4762, 79.5979) to #6 (30.4762, 99.9153), its top
// edge from #6 to #7 (0, 99.9153).
const char* const kSeams = "dialog accept checkVariable=on editValue1=1 editValue2=2\n"
                           "press 30.4762 89\n"
                           "dialog accept editValue1=1\n"
                           "press 15 99.9153\n";
// The click falls on #6, the point that the two edges given seams in kSeams share. The seams must
// be there first, so the scorner tool comes after the seam tool in each run.
const char* const kCorner = "dialog accept checkStandard=on\npress 30.4762 99.9153\n";

// Each test gets its own work and config folders, so files and stored options do not pass from one
// test to another.
class HostSeamTest : public ::testing::Test {
protected:
    // Puts a view line in front so that the sleeve's edges can be clicked. The line numbers in a
    // script error are therefore one higher than in the text passed in.
    QString script(char const* name, char const* text)
    {
        return Testing::writeFile(work, QLatin1String(name), QByteArray("view centre 15 90\n") + text);
    }

    // Each call is a new process that imports the sample before the verbs, so nothing drawn in an
    // earlier call remains.
    HostRun host(QStringList verbs)
    {
        QString const sample = Testing::samplePattern();
        return Testing::runHost(
            QStringList { QStringLiteral("import"), QStringLiteral("DXF-AAMA"), sample } + verbs, config.path());
    }

    // The checker's answer on the dump and the drawing BASE.dxf.
    QTemporaryDir work;
    QTemporaryDir config;
};

TEST_F(HostSeamTest, TheDrawingsSeamLinesStandAtTheTypedAllowancesAndMeetAtTheCorner)
{
    QString const base = work.filePath(QStringLiteral("seams"));
    // The dump comes before the export and nothing is drawn between them, so it describes the same
    // document as the drawing. The panel verb must precede the export, which takes its sewing
    // lines option from it.
    HostRun run = host({ QStringLiteral("tool"), QStringLiteral("seam"), script("seams.txt", kSeams),
        QStringLiteral("tool"), QStringLiteral("scorner"), script("corner.txt", kCorner), QStringLiteral("dump"),
        QStringLiteral("panel"), QStringLiteral("export"), QStringLiteral("DXF-AAMA"), QStringLiteral("checkSewing=on"),
        QStringLiteral("export"), QStringLiteral("DXF-AAMA"), base + QStringLiteral(".dxf") });
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    // With checkVariable on, the two typed values become the sides, 1 and 2. The second seam was
    // given one value, so both its sides are 1. The 1 in the second corner entry is the corner set
    // at #6.
    EXPECT_TRUE(run.out.contains(QStringLiteral("feature 1 seam allowance side 1 1.0000 side 2 2.0000 notches no no "
                                                "follow no corners 0/0.0000 1/0.0000 run #5-#6")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("feature 2 seam allowance side 1 1.0000 side 2 1.0000")));
    // The checks on the dump have already run here, so a system without ezdxf skips only the
    // reading of the drawing.
    if (!Testing::systemHasEzdxf())
        GTEST_SKIP() << "the system's python has no ezdxf";
    QString output;
    QString const dxf = base + QStringLiteral(".dxf");
    EXPECT_EQ(0,
        Testing::runDxfExportCheck(run.out, base,
            { QStringLiteral("check"), base + QStringLiteral(".dump"), dxf, base + QStringLiteral(".rul"),
                QStringLiteral("--sewing-lines") },
            &output))
        << output.toStdString();
    // The arguments after the paths and the leading 1 go by edge: #5 to #6 with 1 and 2, then #6
    // to #7 with 1 and 1. The text is split at spaces, so the paths must contain none.
    EXPECT_EQ(0,
        Testing::runDxfExportCheck(run.out, base,
            QStringLiteral("measure %1 %2 1 5 6 1 2 6 7 1 1").arg(base + ".dump", dxf).split(' '), &output))
        << output.toStdString();
    // The measure tells a wrong allowance.
    EXPECT_EQ(1,
        Testing::runDxfExportCheck(
            run.out, base, QStringLiteral("measure %1 %2 1 5 6 1 2.2").arg(base + ".dump", dxf).split(' '), &output));
}

// The scripts make three commands, two seams and a corner. One undo takes off the corner, two more
// the seams, and three redos restore them all.
TEST_F(HostSeamTest, UndoRemovesTheCornerThenTheSeamsAndRedoBringsThemBack)
{
    HostRun plain = host({ QStringLiteral("dump") });
    HostRun run
        = host({ QStringLiteral("tool"), QStringLiteral("seam"), script("seams.txt", kSeams), QStringLiteral("tool"),
            QStringLiteral("scorner"), script("corner.txt", kCorner), QStringLiteral("dump"), QStringLiteral("undo"),
            QStringLiteral("dump"), QStringLiteral("undo"), QStringLiteral("undo"), QStringLiteral("dump"),
            QStringLiteral("redo"), QStringLiteral("redo"), QStringLiteral("redo"), QStringLiteral("dump") });
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    // Each dump begins with this text, so the split gives one entry per dump. The count of 4 also
    // fails if something else is printed ahead of the first.
    QStringList dumps = run.out.split(QStringLiteral("Document \""), Qt::SkipEmptyParts);
    ASSERT_EQ(4, dumps.size());
    EXPECT_TRUE(dumps[0].contains(QStringLiteral("corners 0/0.0000 1/0.0000"))) << dumps[0].toStdString();
    EXPECT_TRUE(dumps[1].contains(QStringLiteral("corners 0/0.0000 0/0.0000"))) << dumps[1].toStdString();
    // The plain run is split the same way so that both texts lack the same beginning. After three
    // undos nothing of the seams may remain in the dump.
    EXPECT_EQ(plain.out.split(QStringLiteral("Document \""), Qt::SkipEmptyParts).value(0).toStdString(),
        dumps[2].toStdString());
    EXPECT_EQ(dumps[0].toStdString(), dumps[3].toStdString());
}

TEST_F(HostSeamTest, TheSeamToolsAreListedWithTheirTipsAndShortcut)
{
    HostRun run = Testing::runHost({ QStringLiteral("tools") }, config.path());
    ASSERT_EQ(0, run.exitCode);
    QStringList const lines = run.out.split(QLatin1Char('\n'));
    // Whole lines are matched, with tabs between the columns. A tool without a shortcut still ends
    // in a tab, as the next check expects.
    EXPECT_TRUE(lines.contains(QStringLiteral("seam\tSeam Allowance\tS: A"))) << run.out.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("scorner\tSeam Corner\t"))) << run.out.toStdString();
}

} // namespace
