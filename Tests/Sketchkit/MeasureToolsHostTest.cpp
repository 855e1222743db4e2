// The ruler and the piece walking tool through the host, on the sample shirt.
#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// The SLEEVE's edge #5-#6 runs down x = 30.4762 from y 79.5979 to 99.9153 (20.3174 cm); the
// BACK's edge #7-#1 up x = 31.8519 from y 97.8836 to 52.1693.
const char* const kWalk = "view centre 40 85\n"
                          "press 30.4762 85\nrelease 30.4762 85\n"
                          "dialog accept checkKeepOriginal=0\n"
                          "press 31.8519 85\nrelease 31.8519 85\n"
                          "key space down\nkey space up\n";

} // namespace

TEST(MeasureToolsHost, AWalkLeavesBackPlacedAlongTheSleeveUntilUndone)
{
    QTemporaryDir dir;
    QString script = writeFile(dir, QStringLiteral("walk.txt"), kWalk);
    HostRun run = host({ QStringLiteral("import"), QStringLiteral("DXF-AAMA"), samplePattern(), QStringLiteral("tool"),
        QStringLiteral("pwalking"), script, QStringLiteral("dump"), QStringLiteral("undo"), QStringLiteral("dump") });
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QStringList dumps = run.out.split(QStringLiteral("Document \""), Qt::SkipEmptyParts);
    ASSERT_EQ(2, dumps.size()) << run.out.toStdString();
    QString walked = pieceOfDump(dumps[0], QStringLiteral("BACK"));
    // Turned half a turn: B's path start #7 lies on A's start, and B's point 20.3174 cm along
    // its path (31.8519, 77.5662) on A's end.
    EXPECT_TRUE(walked.contains(QStringLiteral("#7 (30.4762, 79.5979)"))) << walked.toStdString();
    EXPECT_TRUE(walked.contains(QStringLiteral("#1 (30.4762, 125.3122)"))) << walked.toStdString();
    QString undone = pieceOfDump(dumps[1], QStringLiteral("BACK"));
    EXPECT_TRUE(undone.contains(QStringLiteral("#7 (31.8519, 97.8836)"))) << undone.toStdString();
    EXPECT_TRUE(undone.contains(QStringLiteral("#1 (31.8519, 52.1693)"))) << undone.toStdString();
}

TEST(MeasureToolsHost, TheRulerShowsItsWindowsAndChangesNothing)
{
    QTemporaryDir dir;
    QString script
        = writeFile(dir, QStringLiteral("ruler.txt"), "press 0 0\nmove 5 0\nmove 10 0\nrelease 10 0\nwindows\n");
    HostRun run = host({ QStringLiteral("tool"), QStringLiteral("ruler"), script, QStringLiteral("summary") });
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Windows: 1\n  window \"Point to Point Distance\"")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("\n    labelDistance 10.00 cm\n"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("\n    labelDistanceY 0.00 cm\n"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("\"pieces\":[]"))) << run.out.toStdString();
}

TEST(MeasureToolsHost, WithAltTheRulerListsTheSelectedLengthsPerSize)
{
    // Selects the SLEEVE's straight line #8-#9 (15.2381 cm, ungraded) with the pointer, then
    // an Alt press with the ruler.
    QTemporaryDir dir;
    QString select
        = writeFile(dir, QStringLiteral("select.txt"), "view centre 15 90\npress 15 89.7566\nrelease 15 89.7566\n");
    QString measure = writeFile(dir, QStringLiteral("measure.txt"),
        "view centre 15 90\nkey alt down\npress 15 85 alt\nrelease 15 85 alt\n"
        "key alt up\nwindows\n");
    HostRun run = host({ QStringLiteral("import"), QStringLiteral("DXF-AAMA"), samplePattern(), QStringLiteral("tool"),
        QStringLiteral("select"), select, QStringLiteral("tool"), QStringLiteral("ruler"), measure });
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("window \"Graded Selection's Lengths\""))) << run.out.toStdString();
    QRegularExpression row(QStringLiteral("\n    2\tMedium\t15.24 cm\t0.00 cm\t0.00 cm\n"));
    EXPECT_TRUE(run.out.contains(row)) << run.out.toStdString();
}
