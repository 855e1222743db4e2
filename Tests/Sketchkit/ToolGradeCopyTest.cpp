// The grading copy tools: arming, Shift, the dialog's answers and the pasted offsets.
#include "GradingToolTesting.h"
#include "ToolGradeCopy.h"
#include "ToolGradeCopyPath.h"

#include <QorCore/QorCursor.h>

#include <QUndoStack>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// Drives the two copy tools with simulated mouse and key input and checks the armed state, cursor,
// undo stack and the offsets that reach the target. A left click on a source arms a tool, after an
// accepted dialog for grcopy and without one for grcopypath. The next left click on a target
// pushes one undo command and disarms the tool, unless Shift keeps the source for more pastes.
// Offsets are compared as lists of four, in which S comes first, L third, and the other two stay
// (0, 0).
class ToolGradeCopyTest : public GradingToolFixture
{
protected:
    // Starts with S (-1, 0) and L (1, 0), so it differs from the source at kPoint only in y.
    // Several expected values below depend on this.
    const GeoPoint2D kTarget = GeoPoint2D(10, 0);
    const GeoPoint2D kOther = GeoPoint2D(5, 0);
    // Far enough from the piece to hit neither a point nor a run, so it serves both as a missed
    // source and as a paste that yields no command.
    const GeoPoint2D kEmpty = GeoPoint2D(30, 25);
};

TEST_F(ToolGradeCopyTest, ArmingFollowsShiftNullPastesAndCancel)
{
    boost::shared_ptr<AbstractTool> tool = use("grcopy");
    ToolGradeCopy* copy = dynamic_cast<ToolGradeCopy*>(tool.get());
    ASSERT_NE(nullptr, copy);

    // No source: no dialog, still idle.
    answerDialog(true);
    driver->click(kEmpty);
    // This lies on the edge between (0, 0) and (5, 0), not on a point, so grcopy finds no source
    // here.
    driver->click(GeoPoint2D(2.5, 0));
    EXPECT_EQ(0, dialogs);
    EXPECT_FALSE(copy->isArmed());
    EXPECT_EQ(Qt::CursorShape(QorCursor::ufo().shape()), cursor(*tool));

    // Cancel: idle, no pivot; the next click is a source click again.
    answerDialog(false);
    driver->click(kPoint);
    EXPECT_EQ(1, dialogs);
    EXPECT_FALSE(copy->isArmed());
    EXPECT_FALSE(copy->hasPivot());

    // Shift at the source click keeps the tool armed over pastes.
    answerDialog(true);
    driver->click(kPoint, Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_TRUE(copy->isArmed());
    EXPECT_TRUE(copy->hasPivot());
    EXPECT_EQ(QorCursor::crossplus().shape(), cursor(*tool));
    // This click passes no Shift modifier. The keep state taken at the source click lasts until
    // the key's release is reported to the tool.
    driver->click(kEmpty);
    EXPECT_TRUE(copy->isArmed()) << "a null paste keeps the source";
    EXPECT_EQ(0, stack()->count());
    driver->click(kTarget);
    EXPECT_EQ(1, stack()->count());
    EXPECT_TRUE(copy->isArmed());
    // The release changes the cursor at once but leaves the tool armed; only the next successful
    // paste disarms it.
    driver->key(Qt::Key_Shift, false);
    EXPECT_EQ(QorCursor::cross().shape(), cursor(*tool));
    driver->click(kOther);
    EXPECT_EQ(2, stack()->count());
    EXPECT_FALSE(copy->isArmed()) << "without Shift a paste disarms";
    EXPECT_FALSE(copy->hasPivot());
    // The count runs on over the answerDialog() calls: one for the cancelled source click, one for
    // the accepted one.
    EXPECT_EQ(2, dialogs) << "pastes ask nothing";
    expectDeltas(kOther, {GeoPoint2D(-1, -1), GeoPoint2D(0, 0), GeoPoint2D(1, 1), GeoPoint2D(0, 0)});

    // Shift pressed while idle is not recorded.
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Shift));
    stack()->undo();
    stack()->undo();
    expectDeltas(kTarget, {GeoPoint2D(-1, 0), GeoPoint2D(0, 0), GeoPoint2D(1, 0), GeoPoint2D(0, 0)});
}

TEST_F(ToolGradeCopyTest, TheDialogsAnswersShapeThePastedOffsets)
{
    // Source S (-1, -1), L (1, 1); target S (-1, 0), L (1, 0).
    struct Case
    {
        char const* name;
        QStringList fields;
        // Expected S of the target after the paste; the next field is its L.
        GeoPoint2D small;
        GeoPoint2D large;
    };
    // With "add", S is (-1, 0) + (-1, -1) = (-2, -1). Copying only X leaves the target's y, so S
    // is (-1, 0) + (-1, 0) = (-2, 0). Copying only Y looks like "replace" because source and
    // target already share their x. A turn by 90 degrees maps (x, y) to (-y, x), so (-1, -1)
    // becomes (1, -1).
    const Case cases[] = {
        {"replace", {}, GeoPoint2D(-1, -1), GeoPoint2D(1, 1)},
        {"add", {"checkAdd=on"}, GeoPoint2D(-2, -1), GeoPoint2D(2, 1)},
        {"copy X only, added", {"checkX=on", "checkAdd=on"}, GeoPoint2D(-2, 0), GeoPoint2D(2, 0)},
        {"copy Y only", {"checkY=on"}, GeoPoint2D(-1, -1), GeoPoint2D(1, 1)},
        {"symmetry X", {"checkSymX=on"}, GeoPoint2D(1, -1), GeoPoint2D(-1, 1)},
        {"symmetry Y", {"checkSymY=on"}, GeoPoint2D(-1, 1), GeoPoint2D(1, -1)},
        {"rotation 90", {"editRotation=90"}, GeoPoint2D(1, -1), GeoPoint2D(-1, 1)},
        {"perpendicular", {"checkPerpendicular=on"}, GeoPoint2D(1, -1), GeoPoint2D(-1, 1)},
    };
    boost::shared_ptr<AbstractTool> tool = use("grcopy");
    // One tool serves all cases: without Shift each paste disarms it, so the next click on kPoint
    // is a source click again. No answer may carry over either; a checkAdd still on would make S
    // (0, -1) in "symmetry X".
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        answerDialog(true, c.fields);
        driver->click(kPoint);
        driver->click(kTarget);
        ASSERT_EQ(1, stack()->count());
        expectDeltas(kTarget, {c.small, GeoPoint2D(0, 0), c.large, GeoPoint2D(0, 0)});
        stack()->undo();
        expectDeltas(kTarget, {GeoPoint2D(-1, 0), GeoPoint2D(0, 0), GeoPoint2D(1, 0), GeoPoint2D(0, 0)});
        stack()->redo();
        expectDeltas(kTarget, {c.small, GeoPoint2D(0, 0), c.large, GeoPoint2D(0, 0)});
        // The undo has to precede clear(), which drops commands without reverting them; the next
        // case needs the target's own offsets back.
        stack()->undo();
        stack()->clear();
    }
}

TEST_F(ToolGradeCopyTest, PathCopyCarriesOffsetsByRelativeArcLength)
{
    boost::shared_ptr<AbstractTool> tool = use("grcopypath");
    ToolGradeCopyPath* copy = dynamic_cast<ToolGradeCopyPath*>(tool.get());
    answerDialog(true);
    driver->click(kPoint);
    EXPECT_FALSE(copy->isArmed()) << "a point is no path";
    // The top run (10, 5), (5, 6), (0, 5) onto the left edge (0, 5), (0, 0), with Shift.
    driver->click(GeoPoint2D(7.5, 5.5), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_TRUE(copy->isArmed());
    EXPECT_EQ(QorCursor::crossplus().shape(), cursor(*tool));
    driver->click(GeoPoint2D(0, 2.5));
    ASSERT_EQ(1, stack()->count());
    EXPECT_TRUE(copy->isArmed());
    // The start of the target run takes the offsets of the source's start at (10, 5), and (0, 0)
    // takes those of the source's end at (0, 5).
    expectDeltas(GeoPoint2D(0, 5), {GeoPoint2D(-1, -1), GeoPoint2D(0, 0), GeoPoint2D(1, 1), GeoPoint2D(0, 0)});
    expectDeltas(GeoPoint2D(0, 0), {GeoPoint2D(0, -1), GeoPoint2D(0, 0), GeoPoint2D(0, 1), GeoPoint2D(0, 0)});
    // The run between the turn points (0, 0) and (5, 0): its ends take the source's ends.
    driver->click(GeoPoint2D(2.5, 0));
    ASSERT_EQ(2, stack()->count());
    expectDeltas(GeoPoint2D(0, 0), {GeoPoint2D(-1, -1), GeoPoint2D(0, 0), GeoPoint2D(1, 1), GeoPoint2D(0, 0)});
    // The first paste overwrote (0, 5), the end of the source run, yet (5, 0) receives that
    // point's earlier offsets: the pasted values are those from the time of the source click.
    expectDeltas(GeoPoint2D(5, 0), {GeoPoint2D(0, -1), GeoPoint2D(0, 0), GeoPoint2D(0, 1), GeoPoint2D(0, 0)});
    EXPECT_EQ(0, dialogs);
    tool->stop();
    EXPECT_FALSE(copy->isArmed());
    EXPECT_FALSE(copy->hasPivot());
    // Each paste is a single command although it sets both ends of a run, so two undos restore
    // everything.
    stack()->undo();
    stack()->undo();
    expectDeltas(GeoPoint2D(0, 5), {GeoPoint2D(0, -1), GeoPoint2D(0, 0), GeoPoint2D(0, 1), GeoPoint2D(0, 0)});
}

TEST_F(ToolGradeCopyTest, OtherButtonsAreLeftAlone)
{
    for (char const* id : {"grcopy", "grcopypath"}) {
        boost::shared_ptr<AbstractTool> tool = use(id);
        answerDialog(true);
        // For each tool one of these two clicks hits a place that would arm it with the left
        // button: the point for grcopy, the run for grcopypath.
        driver->click(kPoint, Qt::RightButton);
        driver->click(GeoPoint2D(7.5, 5.5), Qt::MiddleButton);
        EXPECT_EQ(0, dialogs) << id;
        EXPECT_FALSE(dynamic_cast<ToolGradePaste*>(tool.get())->isArmed()) << id;
    }
}

TEST_F(ToolGradeCopyTest, EveryLeftPressUpdatesTheCursorAndStopClearsTheKeepFlag)
{
    for (char const* id : {"grcopy", "grcopypath"}) {
        SCOPED_TRACE(id);
        boost::shared_ptr<AbstractTool> tool = use(id);
        ToolGradePaste* paste = dynamic_cast<ToolGradePaste*>(tool.get());
        ASSERT_NE(nullptr, paste);
        EXPECT_FALSE(paste->keepsSource()) << "built with the keep flag clear";
        answerDialog(true);
        expectPressTakenWithCursorUpdate(*tool, kEmpty); // no source
        // Each tool needs its own kind of source, since a point does not arm grcopypath and a
        // place on an edge does not arm grcopy.
        GeoPoint2D const source = std::string(id) == "grcopy" ? kPoint : GeoPoint2D(7.5, 5.5);
        expectPressTakenWithCursorUpdate(*tool, source); // source, armed
        ASSERT_TRUE(paste->isArmed());
        expectPressTakenWithCursorUpdate(*tool, kEmpty); // a paste that gives no command
        EXPECT_TRUE(paste->isArmed());
        EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Shift)) << "Shift while armed is recorded";
        ASSERT_TRUE(paste->keepsSource());
        // Stopping while armed with Shift recorded must reset both states, or the next source
        // would be kept without Shift.
        tool->stop();
        EXPECT_FALSE(paste->isArmed());
        EXPECT_FALSE(paste->keepsSource()) << "stop() clears the keep flag";
    }
}

} // namespace
