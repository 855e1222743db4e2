// Darts on the imported sample through the host: dump, summary, undo and redo, the DXF-AAMA
// drawing read by ezdxf, and a saved dart default that outlives the host run.
#include "HostSampleTesting.h"

using namespace QorSystem;

namespace {
using Testing::HostRun;

// The sleeve's right edge runs along x = 30.4762 from y 79.60 to 99.92.
const char* const kContourDart = "press 30.4762 86\n"
                                 "press 30.4762 91\n"
                                 "dialog accept editPunchDist=1 buttonNotch2=on buttonPunchPivot=on\n"
                                 "press 20 88.5\n";

// Adds nothing to the shared fixture but a suite name of its own. The helpers used below, such as
// script, host, sleeve and checkDrawing, come from the base.
class HostDartTest : public Testing::HostSampleTest
{
};

TEST_F(HostDartTest, AContourDartShowsInDumpSummaryAndTheDrawing)
{
    // The first two presses lie 91 - 86 = 5 cm apart on the edge, which gives the dart's width.
    // The last press, at y 88.5, is level with their middle.
    QString const dart = script("dart.txt", kContourDart);
    // A run without the dart supplies the counts to compare with, so the test depends on the
    // differences and not on what the sample already holds.
    HostRun plain = host({QStringLiteral("summary")});
    HostRun run = host({QStringLiteral("tool"), QStringLiteral("dart"), dart, QStringLiteral("summary"),
                        QStringLiteral("dump"), QStringLiteral("export"), QStringLiteral("DXF-AAMA"),
                        work.filePath(QStringLiteral("dart.dxf"))});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QJsonObject before = sleeve(plain.out.trimmed());
    // The summary takes the first line of the output and the dump the rest, so the two verbs have
    // to keep this order on the command line.
    QString const summary = run.out.section(QLatin1Char('\n'), 0, 0);
    QJsonObject after = sleeve(summary);
    EXPECT_EQ(before.value(QStringLiteral("points")).toInt() + 3, after.value(QStringLiteral("points")).toInt());
    // The script turns on one punch button and one notch button, hence one more drill hole and one
    // more notch.
    EXPECT_EQ(before.value(QStringLiteral("drillHoles")).toInt() + 1, after.value(QStringLiteral("drillHoles")).toInt());
    EXPECT_EQ(before.value(QStringLiteral("notches")).toInt() + 1, after.value(QStringLiteral("notches")).toInt());
    EXPECT_EQ(1, after.value(QStringLiteral("darts")).toInt());
    QString const dump = run.out.section(QLatin1Char('\n'), 1);
    EXPECT_TRUE(dump.contains(QStringLiteral("feature 1 contour dart width 5.0000"))) << dump.toStdString();

    // The path is passed without its extension, although the export wrote dart.dxf.
    checkDrawing(dump, work.filePath(QStringLiteral("dart")));
}

TEST_F(HostDartTest, InternalAndExternalDartsShowInTheDrawing)
{
    // A line from the sleeve's left edge into the piece carries the external dart; the
    // sleeve's own line (7.62, 89.76)-(22.86, 89.76) the internal one.
    QString const line = script("line.txt", "press 0 90\nmove 3 90\nmove 6 90\nrelease 6 90\n");
    // The press at (4, 90) hits the line drawn from (0, 90) to (6, 90), whose full 6 cm become the
    // dart's length.
    QString const external = script("external.txt", "dialog accept editExternalWidth=2\npress 4 90\n");
    QString const internal = script("internal.txt", "dialog accept editWidth=1.5 buttonPunchCenter2=on\npress 12 89.7566\n");
    // The line tool has to run first, because the external dart is placed on the line it draws.
    HostRun run = host({QStringLiteral("tool"), QStringLiteral("line"), line, QStringLiteral("tool"),
                        QStringLiteral("dart"), external, QStringLiteral("tool"), QStringLiteral("dart"), internal,
                        QStringLiteral("dump"), QStringLiteral("export"), QStringLiteral("DXF-AAMA"),
                        work.filePath(QStringLiteral("both.dxf"))});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("feature 1 external dart width 2.0000 length 6.0000")))
        << run.out.toStdString();
    // Length A runs from the left end of the sleeve's line to the press: 12 - 7.62 = 4.38. The
    // text stops at two decimals, so further digits are left open.
    EXPECT_TRUE(run.out.contains(QStringLiteral("feature 2 internal dart width 1.5000 length A 4.38")))
        << run.out.toStdString();
    checkDrawing(run.out, work.filePath(QStringLiteral("both")));
}

TEST_F(HostDartTest, UndoRestoresTheDumpAndRedoTheDart)
{
    QString const dart = script("dart.txt", kContourDart);
    // A 5 cm dart: a transfer of half of it, then a pivot of 0.5 cm of what is left to the top
    // edge, leaves 2 cm.
    QString const transfer = script("transfer.txt", "dialog accept editPercent=50\npress 20 88.5\n");
    QString const pivot = script("pivot.txt", "press 20 88.5\ndialog accept editValue=0.5\npress 15 99.9153\n");
    HostRun plain = host({QStringLiteral("dump")});
    // Each of the three tools makes one undo step, so three undos lead back to the import and
    // three redos to the final state.
    HostRun run = host({QStringLiteral("tool"), QStringLiteral("dart"), dart, QStringLiteral("tool"),
                        QStringLiteral("dtranfert"), transfer, QStringLiteral("tool"), QStringLiteral("dpivot"), pivot,
                        QStringLiteral("dump"), QStringLiteral("undo"), QStringLiteral("undo"), QStringLiteral("undo"),
                        QStringLiteral("dump"), QStringLiteral("redo"), QStringLiteral("redo"), QStringLiteral("redo"),
                        QStringLiteral("dump")});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    // The pieces are the dumps after the edits, after the undos and after the redos. The empty
    // text before the first header is skipped.
    QStringList dumps = run.out.split(QStringLiteral("Document \""), Qt::SkipEmptyParts);
    ASSERT_EQ(3, dumps.size());
    // The plain dump is split in the same way, so both sides lack the header text. If that run
    // printed nothing, value(0) is empty and the comparison fails.
    EXPECT_EQ(plain.out.split(QStringLiteral("Document \""), Qt::SkipEmptyParts).value(0).toStdString(),
              dumps[1].toStdString());
    EXPECT_EQ(dumps[0].toStdString(), dumps[2].toStdString());
    // Half of 5 is 2.5, and the pivot takes 0.5 of that away, which leaves 2 here and shows up as
    // the 0.5 of feature 2.
    EXPECT_TRUE(dumps[0].contains(QStringLiteral("feature 1 contour dart width 2.0000"))) << dumps[0].toStdString();
    EXPECT_TRUE(dumps[0].contains(QStringLiteral("feature 2 contour dart width 0.5000"))) << dumps[0].toStdString();
}

TEST_F(HostDartTest, ASavedDefaultOpensTheNextRunsDialog)
{
    QString const saving = script("save.txt", "press 30.4762 86\npress 30.4762 91\n"
                                              "dialog accept editPunchDist=1.75 checkSetDefault=on\n"
                                              "press 20 88.5\n");
    // This run only has to succeed; its effect is seen in the next one, which is a separate run of
    // the host.
    ASSERT_EQ(0, host({QStringLiteral("tool"), QStringLiteral("dart"), saving}).exitCode);
    // The same presses as before, but the dialog is accepted unchanged, so the distance of 1.75
    // has to come from the saved default.
    QString const using_ = script("use.txt", "press 30.4762 86\npress 30.4762 91\ndialog accept\npress 20 88.5\n");
    HostRun run = host({QStringLiteral("tool"), QStringLiteral("dart"), using_, QStringLiteral("dump")});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("punch distance 1.7500"))) << run.out.toStdString();
}

} // namespace
