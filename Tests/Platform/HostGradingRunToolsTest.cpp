// The grading copy, distribution, parallel, smoothing and irregular scale tools on the imported
// sample shirt, through the host: the dump, and the rules of the drawing's grade rule table
// read back by ezdxf (/usr/bin/python3).
#include "GradingHostTesting.h"

using namespace QorSystem;

namespace {
using Testing::host;
using Testing::HostRun;
using Testing::importSample;

// The front's ring: #1 (0, 0), #2 (12.6984, 0), #3 (25.3968, 0), the curve points #4 to #6, #7
// (25.3968, 50.7937), #8 (0, 50.7937).
struct Edit
{
    // Shown with a failed check, to tell which row it belongs to.
    char const* name;
    char const* setupTool; // a first edit the expectation starts from, or null
    // Read only when setupTool is set.
    char const* setupScript;
    char const* tool;
    char const* script;
    // Points are given by their numbers in the ring above, and a plus sign joins two expected
    // edits, as in copy:3:7+copy:7:8.
    char const* expected; // the checker's edit
};

// Presses #2 and then the curve at half the front's height, 50.7937 / 2 = 25.3968. Run with
// grcopy, this gives the smoothing row a changed rule on the curve to even out.
const char kCopyFirstToCurve[] = "view centre 20 20\ndialog accept\npress 12.6984 0\nrelease 12.6984 0\n"
                                 "press 29.2063 25.3968\nrelease 29.2063 25.3968\n";

// In the parallel row, the script sets table rows 0, 2 and 3 and leaves row 1 alone, which is why
// the expected distances hold a 0 in second place.
const Edit kEdits[] = {
    {"copy replaces", nullptr, nullptr, "grcopy",
     "view centre 6 0\ndialog accept\npress 0 0\nrelease 0 0\npress 12.6984 0\nrelease 12.6984 0\n", "copy:1:2"},
    {"copy adds", nullptr, nullptr, "grcopy",
     "view centre 6 0\ndialog accept checkAdd=on\npress 0 0\nrelease 0 0\npress 12.6984 0\nrelease 12.6984 0\n",
     "add:1:2"},
    {"path copy", nullptr, nullptr, "grcopypath",
     "view centre 20 25\npress 28.6 19\nrelease 28.6 19\npress 12 50.7937\nrelease 12 50.7937\n", "copy:3:7+copy:7:8"},
    {"distribution", nullptr, nullptr, "grdistribute",
     "view centre 6 0\npress 0 0\nrelease 0 0\nview centre 20 0\ndialog accept\npress 25.3968 0\nrelease 25.3968 0\n",
     "distribute:1:3"},
    {"parallel", nullptr, nullptr, "grparallel",
     "view centre 6 0\ndialog accept tableDistance[0,3]=-0.5 tableDistance[2,3]=0.5 tableDistance[3,3]=1 checkCalculate=on\n"
     "press 6 0\nrelease 6 0\n",
     "parallel:1:2:-0.5,0,0.5,1"},
    {"smoothing", "grcopy", kCopyFirstToCurve, "grsmooth",
     "view centre 20 20\ndialog accept\npress 28.6 19\nrelease 28.6 19\n", "distribute:3:7"},
};

} // namespace

// Every row starts from a fresh import, so no edit builds on an earlier row and rows can be added
// or reordered freely.
TEST(HostGradingRunTools, EachToolChangesTheRunsRulesAndUndoRedoRestoreAndReapplyThem)
{
    QTemporaryDir dir;
    int index = 0;
    for (Edit const& edit : kEdits) {
        SCOPED_TRACE(edit.name);
        // The running number keeps the script files of the rows apart in the one directory they
        // share.
        QString name = QStringLiteral("edit%1").arg(++index);
        QStringList start = importSample();
        // The setup edit joins the start arguments and not the tool under test, so it belongs to
        // the state from which the change is measured.
        if (edit.setupTool)
            start << QStringLiteral("tool") << QString::fromLatin1(edit.setupTool)
                  << Testing::writeFile(dir, name + QStringLiteral("-setup.txt"), edit.setupScript);
        QStringList tool{QStringLiteral("tool"), QString::fromLatin1(edit.tool),
                         Testing::writeFile(dir, name + QStringLiteral(".txt"), edit.script)};
        Testing::checkGradingEdit(dir, name, start, tool, QStringLiteral("check_grading_runs.py"),
                                  {QStringLiteral("FRONT"), QString::fromLatin1(edit.expected)});
    }
}

// The same tool is run in two ways: by default it moves the points, and with checkSimulation it
// writes the offsets to the edit log.
TEST(HostGradingRunTools, IrregularScaleMovesPointsOrLogsTheOffsets)
{
    QTemporaryDir dir;
    HostRun plain = host(importSample() << QStringLiteral("dump"));
    ASSERT_EQ(0, plain.exitCode) << plain.err.toStdString();
    // Table row 1 belongs to the second point pressed, #2. An offset of 1 at 90 degrees takes it
    // from (12.6984, 0) to (12.6984, 1).
    QString permanent = Testing::writeFile(dir, QStringLiteral("permanent.txt"),
                                           "view centre 6 0\npress 0 0\nrelease 0 0\n"
                                           "dialog accept tableOffset[1,3]=1 tableOffset[1,4]=90\n"
                                           "press 12.6984 0\nrelease 12.6984 0\n");
    QStringList scale = importSample() << QStringLiteral("tool") << QStringLiteral("iscale") << permanent;
    // The stream operator appends to the list in place, so a copy is extended here and scale can
    // serve the undo run as well.
    HostRun moved = host(QStringList(scale) << QStringLiteral("dump"));
    ASSERT_EQ(0, moved.exitCode) << moved.err.toStdString();
    QString movedLine = QStringLiteral("    #2 (12.6984, 1.0000) type 1");
    EXPECT_TRUE(moved.out.contains(movedLine)) << moved.out.toStdString();
    // Row 0 was left unset, so #1 has to stay at the origin.
    EXPECT_TRUE(moved.out.contains(QStringLiteral("    #1 (0.0000, 0.0000) type 1")));
    HostRun undone = host(QStringList(scale) << QStringLiteral("undo") << QStringLiteral("dump"));
    EXPECT_EQ(plain.out, undone.out);

    // Only #1 gets an offset, 0.5 along x, yet the log is expected to name both points, #2 with
    // (0, 0).
    QString simulation = Testing::writeFile(dir, QStringLiteral("simulation.txt"),
                                            "view centre 6 0\npress 0 0\nrelease 0 0\n"
                                            "dialog accept tableOffset[0,1]=0.5 checkSimulation=on\n"
                                            "press 12.6984 0\nrelease 12.6984 0\n");
    HostRun logged = host(importSample() << QStringLiteral("tool") << QStringLiteral("iscale") << simulation
                                         << QStringLiteral("dump"));
    ASSERT_EQ(0, logged.exitCode) << logged.err.toStdString();
    EXPECT_TRUE(logged.out.contains(QStringLiteral("  Edit log: 2\n    \"irregular scale #1 (0.5000, 0.0000)\"\n"
                                                   "    \"irregular scale #2 (0.0000, 0.0000)\"\n")))
        << logged.out.toStdString();
    EXPECT_FALSE(logged.out.contains(movedLine));
}
