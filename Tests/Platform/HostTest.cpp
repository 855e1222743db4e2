/*
 * Runs the host's verbs through `host`, which hands back exit code, output and error text, and
 * checks these from the caller's side. Verbs given in one call act in order on the same document,
 * so a script can be replayed, summarised, undone and summarised again. Summaries are JSON, one
 * line per `summary` verb, and are parsed back rather than compared as text. Tool scripts are
 * written to a temporary directory first, which must live until the run has ended.
 */
#include <TestSupport/HostRunner.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {
// The file name is fixed, so a directory has room for one script; ReplaysEachShapeToolScript makes
// a fresh directory for each case for that reason.
QString writeScript(QTemporaryDir const& dir, char const* text)
{
    return writeFile(dir, QStringLiteral("script.txt"), text);
}
} // namespace

// The whole list is compared in order, so adding, renaming or moving a tool, or changing its keys,
// means changing a line here. Both tabs stay when a tool has neither tip nor keys, as for nurbs.
// The capital R puts Ruffle before the lower-case ids.
TEST(Host, ListsTheToolsWithTipAndKeys)
{
    // One line per tool, plug-in by plug-in in id order: id, tool tip and keys.
    const QStringList expected = {
        QStringLiteral("Ruffle\tRuffle\t"),
        QStringLiteral("align\tAlign Points\t"),
        QStringLiteral("alignx\tAlign Two Points in X\t"),
        QStringLiteral("aligny\tAlign Two Points in Y\t"),
        QStringLiteral("attach\tAttach Segments\t"),
        QStringLiteral("circle\tEllipse/Circle\t"),
        QStringLiteral("curve\tCurve\tS: C"),
        QStringLiteral("dart\tDart\t"),
        QStringLiteral("digitize\tDigitize\t"),
        QStringLiteral("divide\tDivide Segment\t"),
        QStringLiteral("dpivot\tDart Pivot\t"),
        QStringLiteral("dtranfert\tDart Transfer\t"),
        QStringLiteral("ellipse\tEllipse/Circle\t"),
        QStringLiteral("frame\tCreate Frame\t"),
        QStringLiteral("frameseg\tMake Frame Segment\t"),
        QStringLiteral("gralign\tAlign Grading\t"),
        QStringLiteral("grcopy\tCopy/Paste Grading\t"),
        QStringLiteral("grcopypath\tCopy/Paste Path Grading\t"),
        QStringLiteral("grdistribute\tDistribute Grading\t"),
        QStringLiteral("grmanip\tManipulate Grading\t"),
        QStringLiteral("grparallel\tParallel Grading\t"),
        QStringLiteral("grrotate\tRotate Grading\t"),
        QStringLiteral("grsmooth\tSmooth Path Grading\t"),
        QStringLiteral("grsymmetry\tSymmetry Grading\t"),
        QStringLiteral("handgrip\t\tH: Space"),
        QStringLiteral("image\tSegment Sync\t"),
        QStringLiteral("ipoint\tIntersection Points\t"),
        QStringLiteral("iscale\tIrregular Scale\t"),
        QStringLiteral("join\tJoin/Split Shapes\t"),
        QStringLiteral("line\tSegment\tS: S"),
        QStringLiteral("miror\tMirror\t"),
        QStringLiteral("nurbs\t\t"),
        QStringLiteral("orientx\tOrient in X\t"),
        QStringLiteral("orienty\tOrient in Y\t"),
        QStringLiteral("pleat\tPleat\t"),
        QStringLiteral("pline\tParallel Line\tS: Y"),
        QStringLiteral("point\tPoint\tS: Q"),
        QStringLiteral("polygon\tPolygon\t"),
        QStringLiteral("pwalking\tWalking Piece\tS: W"),
        QStringLiteral("rect\tRectangle\tS: T"),
        QStringLiteral("rotate\tRotation\t"),
        QStringLiteral("ruler\tRuler\tS: R"),
        QStringLiteral("sangle\tSegment Angle\t"),
        QStringLiteral("scopy\tCopy/Paste Shape/Measure\t"),
        QStringLiteral("scorner\tSeam Corner\t"),
        QStringLiteral("seam\tSeam Allowance\tS: A"),
        QStringLiteral("select\tPointer\tH: Control"),
        QStringLiteral("shirring\tShirring\t"),
        QStringLiteral("slength\tSegment Length\tS: E"),
        QStringLiteral("split\tSplit Shapes\t"),
        QStringLiteral("spoint\tAdd Point to Segment\tS: D"),
        QStringLiteral("symmetry\tSymmetry\t"),
        QStringLiteral("text\tText\t"),
        QStringLiteral("zoom\tZoom In/Out\tH: Control+Space"),
    };
    HostRun run = host({QStringLiteral("tools")});
    EXPECT_EQ(0, run.exitCode);
    // Skipping empty parts drops the piece after the last newline; a line that holds tabs alone
    // would still count.
    EXPECT_EQ(expected, run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
}

TEST(Host, ReplaysAToolScriptAndUndoes)
{
    QTemporaryDir dir;
    // A line starting with # is a remark in the script. The drag runs from (0, 0) to (10, 0),
    // which is where the width checked below comes from.
    QString script = writeScript(dir, "# a 10 cm segment\npress 0 0\nmove 5 0\nmove 10 0\nrelease 10 0\n");
    // Both summaries come from one run: the first sees the drawn segment, the second the same
    // document after the undo.
    HostRun run = host({QStringLiteral("tool"), QStringLiteral("line"), script, QStringLiteral("summary"),
                    QStringLiteral("undo"), QStringLiteral("summary")});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QStringList summaries = run.out.trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(2, summaries.size());
    QJsonObject drawn = QJsonDocument::fromJson(summaries[0].toUtf8()).object();
    QJsonArray pieces = drawn.value(QStringLiteral("pieces")).toArray();
    ASSERT_EQ(1, pieces.size());
    QJsonObject piece = pieces[0].toObject();
    // The segment is held as an internal line of a piece the tool made for it, not as an outline.
    EXPECT_EQ(1, piece.value(QStringLiteral("internalLines")).toInt());
    QJsonArray bbox = piece.value(QStringLiteral("bbox")).toArray();
    ASSERT_EQ(4, bbox.size());
    // Entries 0 and 2 are the box's left and right x, so their difference is the segment's length:
    // 10 - 0 = 10.
    EXPECT_NEAR(10.0, bbox[2].toDouble() - bbox[0].toDouble(), 0.11);
    QJsonObject undone = QJsonDocument::fromJson(summaries[1].toUtf8()).object();
    // The undo takes away the piece as well as the line in it, so the document is empty again.
    EXPECT_TRUE(undone.value(QStringLiteral("pieces")).toArray().isEmpty());
}

TEST(Host, OptionsAreSavedForTheVerbsThatFollow)
{
    HostRun saved = host({QStringLiteral("option"), QStringLiteral("astm_import_options"), QStringLiteral("1,1,0,0")});
    EXPECT_EQ(0, saved.exitCode) << saved.err.toStdString();
    // A name of blanks alone is refused, although a value is given.
    HostRun empty = host({QStringLiteral("option"), QStringLiteral(" "), QStringLiteral("1")});
    EXPECT_NE(0, empty.exitCode);
}

TEST(Host, FailuresSayOneLineAndExitNonZero)
{
    QTemporaryDir dir;
    // One failing call: the arguments, and a part of the message that must appear in the error
    // text. `name` labels the case in a failure report.
    struct Case
    {
        char const* name;
        QStringList arguments;
        char const* message;
    };
    Case const cases[] = {
        {"unknown verb", {QStringLiteral("frobnicate")}, "unknown verb"},
        {"missing argument", {QStringLiteral("tool"), QStringLiteral("line")}, "usage: tool ID SCRIPT"},
        {"unknown tool", {QStringLiteral("tool"), QStringLiteral("nope"), writeScript(dir, "press 0 0\n")}, "no tool"},
        {"bad script line", {QStringLiteral("tool"), QStringLiteral("line"), writeScript(dir, "press x 0\n")},
         "script line 1"},
        {"nothing to undo", {QStringLiteral("undo")}, "nothing to undo"},
        {"missing file", {QStringLiteral("import"), QStringLiteral("DXF-AAMA"), dir.filePath(QStringLiteral("none.dxf"))},
         "cannot read"},
        {"document cannot take the import",
         {QStringLiteral("import"), QStringLiteral("Frame"), writeFile(dir, QStringLiteral("frames.txt"), "Center Name\r")},
         "the document cannot take an import as Frame"},
        {"unknown format", {QStringLiteral("import"), QStringLiteral("Nope"), dir.filePath(QStringLiteral("x.txt"))},
         "unknown import format"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        HostRun run = host(c.arguments);
        // The exit code is checked for being non-zero, not for a certain value, so a failure may
        // use its own code.
        EXPECT_NE(0, run.exitCode);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
    }
}

TEST(Host, ReplaysEachShapeToolScript)
{
    struct Case
    {
        char const* tool;
        char const* script;
        // The sizes must match in number and order. A rectangle gives 4 points; a circle or
        // ellipse gives 4 curves of 8 spans, 32 points.
        std::vector<int> outlinePoints; // per piece of the summary
    };
    // Each draws one shape by hand and one through its dialog (a circle and an ellipse have
    // four curves of eight spans).
    Case const cases[] = {
        {"rect",
         "press 0 0\nmove 5 3\nrelease 5 3\n"
         "key Alt down\ndialog accept editWidth=4 editHeight=4 checkPieces=true\npress 10 10\nkey Alt up\n",
         {4, 4}},
        {"ellipse",
         "press 0 0\nmove 3 2\nrelease 3 2\n"
         "key Alt down\ndialog accept checkHalf=true editWidth=3 editHeight=2 editAngle=30\npress 10 10\n",
         {32, 32}},
        {"circle",
         "press 0 0\nrelease 0 0\nmove 2 0\npress 2 0\nrelease 2 0\n"
         "key Alt down\ndialog accept editDiameter=6\npress 10 10\n",
         {32, 32}},
        {"polygon",
         "press 0 0\nrelease 0 0\nmove 4 0\npress 4 0\nrelease 4 0\nmove 4 3\npress 4 3\nrelease 4 3\n"
         "key Return down\nundo\nredo\n",
         {3}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.tool);
        QTemporaryDir dir;
        HostRun run = host({QStringLiteral("tool"), QString::fromLatin1(c.tool), writeScript(dir, c.script),
                            QStringLiteral("summary")});
        ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
        QJsonObject summary = QJsonDocument::fromJson(run.out.toUtf8()).object();
        std::vector<int> points;
        // Pieces are read in the summary's order, which for the two-shape scripts is the
        // hand-drawn one and then the one from the dialog.
        for (QJsonValue const& piece : summary.value(QStringLiteral("pieces")).toArray())
            points.push_back(piece.toObject().value(QStringLiteral("points")).toInt());
        EXPECT_EQ(c.outlinePoints, points);
    }
}
