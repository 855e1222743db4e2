// The add point to segment and segment length tools through the host, on the sample shirt.
#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// The BACK's bottom edge runs from #1 (31.8519, 52.1693) to #2 (54.7090, 52.1693) at the base
// size M; its deltas in S are (0.2540, 0.2540) and (-0.6349, 0).
const char* const kGradedPoint
    = "key alt down\n"
      "dialog accept tableLengths[0,4]=2 tableLengths[1,4]=3 tableLengths[2,4]=4 tableLengths[3,4]=5\n"
      "press 43 52.1693\nrelease 43 52.1693\nkey alt up\n";

} // namespace

// One host run imports the shirt, adds the point, prints the dump and exports the drawing, so the
// dump and the DXF file describe the same document.
TEST(SegmentPointHost, AGradedPointIsExportedWithItsGrading)
{
    QTemporaryDir dir;
    QString script = writeFile(dir, QStringLiteral("add.txt"), kGradedPoint);
    QString drawing = dir.filePath(QStringLiteral("shirt.dxf"));
    HostRun run = host({ QStringLiteral("import"), QStringLiteral("DXF-AAMA"), samplePattern(), QStringLiteral("tool"),
        QStringLiteral("spoint"), script, QStringLiteral("dump"), QStringLiteral("export"), QStringLiteral("DXF-AAMA"),
        drawing });
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QString back = pieceOfDump(run.out, QStringLiteral("BACK"));
    // The new point takes number 8 and must stand between #1 and #2, the ends of the edge that was
    // pressed; appended at the end of the ring it would change the outline.
    EXPECT_TRUE(back.contains(QStringLiteral("ring #1 #8 #2 #3"))) << back.toStdString();
    // At the base 3 cm from #1; in S 2 cm along the S edge from (32.1059, 52.4233) to (54.0741,
    // 52.1693): (34.1058, 52.4002), so the delta is (-0.7461, 0.2309) to the dump's rounding.
    QRegularExpression added(
        QStringLiteral("#8 \\(34\\.8519, 52\\.1693\\) type 1 code 0 grading \\((-0\\.746[12]), (0\\.230[89])\\)"));
    // Each delta may end in either of two digits, because the exact value lies close to a rounding
    // step of the four decimals printed.
    EXPECT_TRUE(added.match(back).hasMatch()) << back.toStdString();

    // The skip comes after the checks on the dump, so those still count on a machine that can't
    // read the drawing back.
    if (!systemHasEzdxf())
        GTEST_SKIP() << "the system's python has no ezdxf";
    QString output;
    EXPECT_EQ(0, checkDxfDrawing(run.out, dir.filePath(QStringLiteral("shirt")), &output)) << output.toStdString();
}

TEST(SegmentPointHost, ASegmentLengthChangedPerSizeIsUndoneInTheScript)
{
    QTemporaryDir dir;
    // The base row 2 cm more: every size's bottom edge of BACK grows by 2 cm, #2 moving right.
    QString graded = writeFile(dir, QStringLiteral("graded.txt"),
        "key alt down\n"
        "dialog accept tableLengths.double=1,3\n"
        "dialog accept editAddMesure=2\n"
        "press 43 52.19\nrelease 43 52.19\nkey alt up\n");
    HostRun run = host({ QStringLiteral("import"), QStringLiteral("DXF-AAMA"), samplePattern(), QStringLiteral("tool"),
        QStringLiteral("slength"), graded, QStringLiteral("dump"), QStringLiteral("undo"), QStringLiteral("dump") });
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    // The search starts at 1 to pass over the header that opens the first dump, so it finds the
    // header of the dump made after the undo. The text before it is the changed state, the text
    // from it on the undone one.
    int second = run.out.indexOf(QStringLiteral("Document "), 1);
    QString changed = pieceOfDump(run.out.left(second), QStringLiteral("BACK"));
    QString undone = pieceOfDump(run.out.mid(second), QStringLiteral("BACK"));
    // The base length grows by 2 cm with #1 fixed, so #2 goes from x 54.7090 to 56.7090.
    EXPECT_TRUE(changed.contains(QStringLiteral("#2 (56.7090, 52.1693)"))) << changed.toStdString();
    EXPECT_TRUE(undone.contains(QStringLiteral("#2 (54.7090, 52.1693)"))) << undone.toStdString();
}

TEST(SegmentPointHost, DistancesPastedFromTheClipboardAreThoseTyped)
{
    QTemporaryDir dir;
    QString typed = writeFile(dir, QStringLiteral("typed.txt"), kGradedPoint);
    // The cells are selected from the last row up, yet the values must land from the top down as
    // in the typed script. Taken in selection order, the base row 1 would get 4 instead of 3 and
    // #8 would lie at x 35.8519.
    QString pasted = writeFile(dir, QStringLiteral("pasted.txt"),
        "key alt down\n"
        "clipboard \"2\\t3\\t4\\t5\"\n"
        "dialog accept tableLengths.select=3,4;2,4;1,4;0,4 buttonPaste=on\n"
        "press 43 52.1693\nrelease 43 52.1693\nkey alt up\n");
    HostRun one = host({ QStringLiteral("import"), QStringLiteral("DXF-AAMA"), samplePattern(), QStringLiteral("tool"),
        QStringLiteral("spoint"), typed, QStringLiteral("dump") });
    HostRun other = host({ QStringLiteral("import"), QStringLiteral("DXF-AAMA"), samplePattern(),
        QStringLiteral("tool"), QStringLiteral("spoint"), pasted, QStringLiteral("dump") });
    ASSERT_EQ(0, one.exitCode) << one.err.toStdString();
    ASSERT_EQ(0, other.exitCode) << other.err.toStdString();
    // This pins the result of the typed run first; without it, two runs that both failed to add
    // the point would compare as equal.
    EXPECT_TRUE(pieceOfDump(one.out, QStringLiteral("BACK")).contains(QStringLiteral("#8 (34.8519, 52.1693)")));
    EXPECT_EQ(pieceOfDump(one.out, QStringLiteral("BACK")).toStdString(),
        pieceOfDump(other.out, QStringLiteral("BACK")).toStdString());
}
