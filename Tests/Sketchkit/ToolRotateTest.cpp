/*
 * Drives the rotate tool with mouse and key events and reads the outcome from the square's
 * corners, the undo stack, the info panel, the hints and the cursor. The usual path is a click for
 * the pivot, a press for the base point, moves that turn a preview, and a release that pushes one
 * command. An Alt press takes the other path, a dialog for a typed angle. The cursor stands in for
 * the tool's state: ufo when idle, cross once a pivot is set, option while Alt is held. Hint row 3
 * carries the instruction and row 2 the refusals.
 */
#include "TransformToolTesting.h"

#include "GraphicsAngleItem.h"

#include <QGraphicsLineItem>
#include <QGraphicsRectItem>

#include <QorCore/QorCursor.h>

#include <QUndoStack>

#include <cmath>
#include <vector>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

const double kPi = 3.14159265358979323846;

// The square's corners turned about the origin by an angle in degrees.
std::vector<GeoPoint2D> turnedSquare(double degrees)
{
    // A positive angle turns from the x axis towards the y axis: at 90 degrees (10, 0) goes to (0,
    // 10) and (10, 10) to (-10, 10). The corners keep their order, and the angle is measured from
    // the untouched square, so a test that turns it more than once has to undo in between.
    double c = std::cos(degrees * kPi / 180.0);
    double s = std::sin(degrees * kPi / 180.0);
    std::vector<GeoPoint2D> result;
    for (GeoPoint2D const& p : { GeoPoint2D(0, 0), GeoPoint2D(10, 0), GeoPoint2D(10, 10), GeoPoint2D(0, 10) })
        result.push_back(GeoPoint2D(p.x() * c - p.y() * s, p.x() * s + p.y() * c));
    return result;
}

// Each test starts with the rotate tool in use and no pivot set. The tool is kept in a member so
// that a test can stop it or hand it events directly.
class ToolRotateTest : public TransformToolFixture
{
protected:
    void SetUp() override
    {
        TransformToolFixture::SetUp();
        tool = use("rotate");
    }

    void clickPivot(GeoPoint2D const& at) { driver->click(at); }

    // The tests read null as no marker on the scene, which is the state expected after a release
    // or a stop.
    GraphicsAngleItem* angleMarker() const { return sceneItem<GraphicsAngleItem>(); }
};

TEST_F(ToolRotateTest, TheAngleMarkerSpansTheTurnAboutAPivotAwayFromTheOrigin)
{
    clickPivot(GeoPoint2D(10, 10));
    // Before the base point the panel shows the arm from the pivot, each field as a length.
    GetInfoBox()->clear();
    driver->move(GeoPoint2D(20, 13));
    // Panel fields go by bit value: 4 and 8 are the arm's x and y offsets, 16 its length, 32 the
    // turn, 64 the arm's direction and 128 the chord from the base point.
    for (unsigned field : {4u, 8u, 16u}) {
        int flag = -1;
        // The last Show of a field wins, so an earlier call with the right flag cannot hide a
        // later wrong one. The flag stays -1 if the field was never shown.
        for (InfoBox::Call const& call : GetInfoBox()->calls())
            if (call.kind == InfoBox::Call::Show && call.field == field)
                flag = call.flag;
        EXPECT_EQ(1, flag) << "field " << field;
    }
    // Seen from the pivot (10, 10) the arm goes from the x direction to the y direction, 90
    // degrees. Seen from the origin the same two points are only about 36.9 degrees apart, so a
    // marker that ignored the pivot would fail.
    driver->press(GeoPoint2D(20, 10));
    driver->move(GeoPoint2D(10, 20));
    ASSERT_NE(nullptr, angleMarker());
    EXPECT_NEAR(90.0, angleMarker()->spanAngle(), 1e-9);
    int lines = 0;
    for (QGraphicsItem* item : view->scene()->items())
        lines += dynamic_cast<QGraphicsLineItem*>(item) ? 1 : 0;
    EXPECT_EQ(2, lines) << "the base line and the turned line";
    tool->stop();
}

TEST_F(ToolRotateTest, DragFromTheBasePointTurnsTheSelectionLiveAndPushesOneCommand)
{
    EXPECT_EQ(QStringLiteral("Rotation"), tool->toolTip());
    EXPECT_EQ(QorCursor::ufo().shape(), cursor());
    clickPivot(GeoPoint2D(0, 0));
    EXPECT_EQ(QorCursor::cross().shape(), cursor());
    // back() on an empty list is undefined, so the test must end here if no hint came.
    ASSERT_FALSE(hints(3).empty());
    EXPECT_EQ(L"Click on the pivot point and drag to rotate", hints(3).back());

    driver->press(GeoPoint2D(10, 0));
    EXPECT_EQ(L"", hints(3).back()) << "the instruction is cleared";
    driver->move(GeoPoint2D(0, 10));
    EXPECT_EQ(1, previews());
    ASSERT_NE(nullptr, angleMarker());
    EXPECT_NEAR(90.0, angleMarker()->spanAngle(), 1e-9);
    // The base point lies on the x axis, so turn and direction are both 90. The chord from (10, 0)
    // to (0, 10) is the root of 100 + 100, about 14.14.
    EXPECT_NEAR(90.0, GetInfoBox()->value(32), 1e-9);
    EXPECT_NEAR(90.0, GetInfoBox()->value(64), 1e-9);
    EXPECT_NEAR(std::sqrt(200.0), GetInfoBox()->value(128), 1e-9);
    EXPECT_EQ(0, stack()->count()) << "nothing changes before the release";
    expectCorners(turnedSquare(0.0));

    driver->release(GeoPoint2D(0, 10));
    ASSERT_EQ(1, stack()->count());
    expectCorners(turnedSquare(90.0));
    EXPECT_EQ(0, previews());
    EXPECT_EQ(nullptr, angleMarker());
    EXPECT_FALSE(GetInfoBox()->isShown(32));
    EXPECT_EQ(QorCursor::ufo().shape(), cursor()) << "back to idle";

    // The one command must carry the whole turn: a single undo brings back the start and a single
    // redo the result.
    stack()->undo();
    expectCorners(turnedSquare(0.0));
    stack()->redo();
    expectCorners(turnedSquare(90.0));
}

TEST_F(ToolRotateTest, ADragAcrossTheHalfTurnAddsRawIncrementsThatStillSumToTheTurn)
{
    // Base at 135 degrees, through 180 to -135: the step over the half turn is a raw
    // difference of about -350 degrees, and the whole adds up to a quarter turn (mod 360).
    clickPivot(GeoPoint2D(0, 0));
    // The arm's directions are 135, 177.14, -177.14 and -135 degrees. The raw steps are 42.14 -
    // 354.28 + 42.14 = -270, the same turn as 90. Dropping or clamping the large middle step would
    // break the sum.
    driver->press(GeoPoint2D(-10, 10));
    driver->move(GeoPoint2D(-20, 1));
    driver->move(GeoPoint2D(-20, -1));
    driver->move(GeoPoint2D(-10, -10));
    driver->release(GeoPoint2D(-10, -10));
    ASSERT_EQ(1, stack()->count());
    expectCorners(turnedSquare(90.0), 1e-6);
}

TEST_F(ToolRotateTest, PressAndReleaseOnTheBasePointPushNothing)
{
    clickPivot(GeoPoint2D(0, 0));
    // Press and release fall on the same point, so the turn is 0. The gesture still ends the tool,
    // but leaves no empty command on the undo stack.
    driver->click(GeoPoint2D(10, 0));
    EXPECT_EQ(0, stack()->count());
    EXPECT_EQ(QorCursor::ufo().shape(), cursor()) << "the tool stopped";
    expectCorners(turnedSquare(0.0));
}

TEST_F(ToolRotateTest, ABasePointOnThePivotIsRefusedAndTheToolKeepsWaiting)
{
    clickPivot(GeoPoint2D(0, 0));
    // An arm from the pivot to itself has no length and so no direction to measure a turn from.
    driver->press(GeoPoint2D(0, 0));
    ASSERT_FALSE(hints(2).empty());
    EXPECT_EQ(L"The base point cannot be the same as pivot", hints(2).back());
    driver->release(GeoPoint2D(0, 0));
    EXPECT_EQ(QorCursor::cross().shape(), cursor()) << "still waiting for a base point";

    // No new pivot click is made: the refusal must have kept the first pivot for this drag to give
    // 90 degrees.
    driver->press(GeoPoint2D(10, 0));
    driver->move(GeoPoint2D(0, 10));
    driver->release(GeoPoint2D(0, 10));
    EXPECT_EQ(1, stack()->count());
    expectCorners(turnedSquare(90.0));
}

TEST_F(ToolRotateTest, WithoutASelectionPressesAreIgnored)
{
    // With the square deselected there is nothing to turn. The idle cursor and the missing
    // instruction show that the click set no pivot.
    PatternSelection::setGroupSelection(square, false, true);
    clickPivot(GeoPoint2D(0, 0));
    EXPECT_EQ(QorCursor::ufo().shape(), cursor());
    EXPECT_TRUE(hints(3).empty());
}

TEST_F(ToolRotateTest, HoverAfterThePivotDrawsTheArmAndShowsItsOffsets)
{
    clickPivot(GeoPoint2D(0, 0));
    driver->move(GeoPoint2D(3, 4));
    // The arm from the origin to (3, 4) has offsets 3 and 4 and length 5.
    EXPECT_NEAR(3.0, GetInfoBox()->value(4), 0.06);
    EXPECT_NEAR(4.0, GetInfoBox()->value(8), 0.06);
    EXPECT_NEAR(5.0, GetInfoBox()->value(16), 0.06);
    tool->stop();
    // The stop must leave all six fields hidden, including the three that belong to the drag,
    // which this test never reaches.
    for (unsigned field : { 4u, 8u, 16u, 32u, 64u, 128u })
        EXPECT_FALSE(GetInfoBox()->isShown(field)) << field;
}

TEST_F(ToolRotateTest, ShiftRoundsTheTurn)
{
    clickPivot(GeoPoint2D(0, 0));
    driver->press(GeoPoint2D(10, 0));
    // About 21.8 degrees, rounded to the 15-degree step.
    driver->move(GeoPoint2D(10, 4), Qt::ShiftModifier);
    driver->release(GeoPoint2D(10, 4), Qt::LeftButton, Qt::ShiftModifier);
    // 21.8 / 15 is about 1.45, which rounds to one step of 15 degrees.
    ASSERT_EQ(1, stack()->count());
    expectCorners(turnedSquare(15.0));
}

// The turn is rounded, measured from the first arm: an arm at 10 degrees turned by 22 degrees
// turns by 15 (rounding the arm's own direction, 32 degrees, would give 20).
TEST_F(ToolRotateTest, ShiftRoundsTheTurnFromAFirstArmOffTheAxis)
{
    const double degree = 3.141592653589793 / 180.0;
    clickPivot(GeoPoint2D(0, 0));
    // At x = 10 a height of 10 * tan(a) puts the point at exactly the angle a. This press has no
    // Shift, so the first arm stays at 10 degrees.
    driver->press(GeoPoint2D(10, 10 * std::tan(10 * degree)));
    GeoPoint2D end(10, 10 * std::tan(32 * degree));
    driver->move(end, Qt::ShiftModifier);
    driver->release(end, Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(1, stack()->count());
    expectCorners(turnedSquare(15.0));
}

TEST_F(ToolRotateTest, GridSteppingKeepsThePointOnTheArmsCircleAtWholeStepsOfChord)
{
    // Base and mouse give the drag, chord the distance between the base point and where it must
    // end up on the circle. The expected turn is worked out from the chord, not from the mouse.
    struct Case
    {
        char const* name;
        GeoPoint2D base;
        GeoPoint2D mouse;
        double chord; // the whole steps of chord from the base point, in cm
    };
    const Case cases[] = {
        // The mouse at about 20 degrees (chord 3.47 on the circle) rounds to 3 steps.
        { "rounded chord", GeoPoint2D(10, 0), GeoPoint2D(6.6, 2.4), 3.0 },
        // An arm of 1.3: the chord of 2.6 rounds to 3, past the diameter, and takes one step off.
        { "one step off past the diameter", GeoPoint2D(1.3, 0), GeoPoint2D(-1.3, 0.1), 2.0 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentView::setSnapToGrid(true);
        clickPivot(GeoPoint2D(0, 0));
        driver->press(c.base);
        driver->move(c.mouse);
        driver->release(c.mouse);
        ASSERT_EQ(1, stack()->count());
        double radius = c.base.module();
        // A chord of c on a circle of radius r spans 2 * asin(c / 2r). Three steps at radius 10
        // give about 17.25 degrees, two at radius 1.3 about 100.6. A chord of 3 at radius 1.3
        // would ask for the asin of more than 1, hence the step taken off.
        double turn = 2.0 * std::asin(c.chord / (2.0 * radius)) * 180.0 / kPi;
        expectCorners(turnedSquare(turn), 1e-5);
        // The next case expects the square in its first place and exactly one command, so the turn
        // is undone before the stack is emptied.
        stack()->undo();
        stack()->clear();
    }
}

TEST_F(ToolRotateTest, GridOfNoStepLeavesTheDragUnstepped)
{
    DocumentView::setSnapToGrid(true);
    // A step of 0 cannot divide a chord. The drag has a chord of 14.14, so stepping by 1 would
    // have given 14 and about 88.9 degrees; the full 90 shows that no stepping took place.
    DocumentView::setGridSize(0.0);
    clickPivot(GeoPoint2D(0, 0));
    driver->press(GeoPoint2D(10, 0));
    driver->move(GeoPoint2D(0, 10));
    driver->release(GeoPoint2D(0, 10));
    ASSERT_EQ(1, stack()->count());
    expectCorners(turnedSquare(90.0));
}

TEST_F(ToolRotateTest, AltPressAsksForTheAngle)
{
    // Besides the answer given to the dialog, a case holds the number of commands expected. An
    // accepted 0 must leave the stack as empty as a cancelled dialog does.
    struct Case
    {
        char const* name;
        bool accept;
        char const* typed;
        Qt::MouseButton button;
        int commands;
        double turn;
    };
    const Case cases[] = {
        { "typed angle, right button", true, "90", Qt::RightButton, 1, 90.0 },
        { "typed angle, left button", true, "-30", Qt::LeftButton, 1, -30.0 },
        { "accepted 0", true, "0", Qt::LeftButton, 0, 0.0 },
        { "cancelled", false, "45", Qt::LeftButton, 0, 0.0 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer has to be ready before the Alt press, because that press opens the dialog.
        answerDialog(c.accept, "editAngle", QString::fromLatin1(c.typed));
        driver->key(Qt::Key_Alt, true);
        EXPECT_EQ(QorCursor::option().shape(), cursor());
        // No pivot was clicked before, so this press supplies it: the corners below are turned
        // about the origin, the point pressed.
        driver->press(GeoPoint2D(0, 0), c.button, Qt::AltModifier);
        driver->release(GeoPoint2D(0, 0), c.button, Qt::AltModifier);
        driver->key(Qt::Key_Alt, false);
        EXPECT_EQ(QStringLiteral("Rotate"), dialogTitle);
        EXPECT_EQ(QString::fromUtf8("0.00°"), firstText);
        EXPECT_EQ(c.commands, stack()->count());
        expectCorners(turnedSquare(c.turn), 1e-9);
        EXPECT_EQ(QorCursor::ufo().shape(), cursor());
        // The pivot shown during the dialog goes with the tool's stop.
        int rects = 0;
        for (QGraphicsItem* item : view->scene()->items())
            rects += qgraphicsitem_cast<QGraphicsRectItem*>(item) ? 1 : 0;
        EXPECT_EQ(0, rects);
        // Two of the cases push nothing, so there is not always a command to undo before the next
        // case.
        if (stack()->count() > 0)
            stack()->undo();
        stack()->clear();
    }
}

TEST_F(ToolRotateTest, AltAfterThePivotTurnsAboutThatPivot)
{
    // A half turn about (10, 10) sends (x, y) to (20 - x, 20 - y), so (0, 0) lands on (20, 20).
    // Had the later press at (-20, -20) become the pivot, that corner would be at (-40, -40).
    clickPivot(GeoPoint2D(10, 10));
    answerDialog(true, "editAngle", QStringLiteral("180"));
    driver->key(Qt::Key_Alt, true);
    driver->press(GeoPoint2D(-20, -20), Qt::LeftButton, Qt::AltModifier);
    driver->key(Qt::Key_Alt, false);
    ASSERT_EQ(1, stack()->count());
    expectCorners({ GeoPoint2D(20, 20), GeoPoint2D(10, 20), GeoPoint2D(10, 10), GeoPoint2D(20, 10) });
}

} // namespace

TEST_F(ToolRotateTest, ThePivotClickAddsAHiddenDottedCosmeticGrayBaseLine)
{
    // The line is put on the scene at the pivot click, before it has a second end, so it must have
    // no length and stay hidden until the base point is pressed.
    clickPivot(GeoPoint2D(0, 0));
    std::vector<QGraphicsLineItem*> lines;
    for (QGraphicsItem* item : view->scene()->items())
        if (QGraphicsLineItem* line = dynamic_cast<QGraphicsLineItem*>(item))
            lines.push_back(line);
    ASSERT_EQ(1u, lines.size());
    QGraphicsLineItem const* base = lines.front();
    EXPECT_FALSE(base->isVisible());
    EXPECT_EQ(0.0, base->line().length());
    QPen const pen = base->pen();
    EXPECT_EQ(Qt::DotLine, pen.style());
    // In Qt a pen of width 0 is drawn one pixel wide at any zoom. The brush, cap and join checked
    // below are the values a QPen has by default.
    EXPECT_EQ(0.0, pen.widthF()) << "cosmetic";
    EXPECT_EQ(QColor(Qt::gray), pen.color());
    EXPECT_EQ(Qt::SolidPattern, pen.brush().style());
    EXPECT_EQ(Qt::SquareCap, pen.capStyle());
    EXPECT_EQ(Qt::BevelJoin, pen.joinStyle());
    tool->stop();
}

TEST_F(ToolRotateTest, TheBaseClickShowsBothLinesAndStartValuesAndShiftRoundsItsDirectionFromTheAxis)
{
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Shift)) << "Alt is its only key";
    // The 7.0 is a marker value. Reading 0 after the pivot click then proves that the tool wrote
    // the field, not that it was never touched.
    GetInfoBox()->showValue(4, 7.0, true);
    GetInfoBox()->showValue(8, 7.0, true);
    GetInfoBox()->showValue(16, 7.0, true);
    clickPivot(GeoPoint2D(0, 0));
    for (unsigned field : { 4u, 8u, 16u })
        EXPECT_EQ(0.0, GetInfoBox()->value(field)) << field;
    // Marked only now, after the pivot click, so that the 0 read below must come from the base
    // press.
    GetInfoBox()->showValue(128, 7.0, true);
    // At 44 degrees with Shift: the base's direction is rounded to 45, measured from the x axis.
    const double degree = kPi / 180.0;
    driver->press(GeoPoint2D(10, 10 * std::tan(44 * degree)), Qt::LeftButton, Qt::ShiftModifier);
    // 44 / 15 is about 2.93, rounded to 3 steps or 45 degrees. The rounded direction becomes the
    // arm's start, so the turn and the chord begin at 0.
    EXPECT_NEAR(45.0, GetInfoBox()->value(64), 1e-6);
    EXPECT_EQ(0.0, GetInfoBox()->value(32));
    EXPECT_EQ(0.0, GetInfoBox()->value(128));
    int visible = 0;
    for (QGraphicsItem* item : view->scene()->items())
        if (QGraphicsLineItem* line = dynamic_cast<QGraphicsLineItem*>(item))
            visible += line->isVisible() ? 1 : 0;
    EXPECT_EQ(2, visible) << "the base line and the turning arm";
    // Turned on to 75 degrees: a rotation of 30, the arm's own direction 30 + 45.
    driver->move(GeoPoint2D(10 * std::cos(75 * degree), 10 * std::sin(75 * degree)));
    EXPECT_NEAR(30.0, GetInfoBox()->value(32), 1.0);
    EXPECT_NEAR(75.0, GetInfoBox()->value(64), 1.0);
    tool->stop();
}

// The typed angle is taken from a full turn one way to a full turn the other, and refused a
// hair beyond either or empty; a refused angle keeps the dialog from closing with OK.
TEST_F(ToolRotateTest, TheTypedAngleTakesAFullTurnEachWayAndNoMore)
{
    struct Case
    {
        char const* typed;
        bool accepted;
        double turn;
    };
    const Case cases[] = {
        { "360", true, 0.0 },       { "-360", true, 0.0 },      { "359.99", true, 359.99 },
        { "-359.99", true, -359.99 }, { "360.01", false, 0.0 }, { "-360.01", false, 0.0 },
        { "", false, 0.0 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.typed);
        // -1 is neither Accepted nor Rejected, so a dialog that never opened cannot pass for a
        // refused one.
        int result = -1;
        // The hook runs in place of the dialog's event loop. It types the text and presses OK
        // through accept(); if the angle is refused the dialog does not take the accept and its
        // result stays Rejected.
        QorDialog::setExecHook([&](QDialog& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("editAngle"))->setText(QString::fromLatin1(c.typed));
            dialog.accept();
            result = dialog.result();
            return result;
        });
        driver->key(Qt::Key_Alt, true);
        driver->press(GeoPoint2D(0, 0), Qt::LeftButton, Qt::AltModifier);
        driver->key(Qt::Key_Alt, false);
        EXPECT_EQ(c.accepted ? int(QDialog::Accepted) : int(QDialog::Rejected), result);
        expectCorners(turnedSquare(c.turn), 1e-9);
        // A full turn is accepted but changes nothing, so like a refused angle it pushes no
        // command. 359.99 does push one, although the square ends only 0.01 degrees from its
        // start.
        EXPECT_EQ(c.turn != 0.0 ? 1 : 0, stack()->count());
        if (stack()->count() > 0)
            stack()->undo();
        stack()->clear();
    }
}

// Only the left button draws: a right press before the pivot is not taken and sets none, and
// a right release during the drag neither ends nor pushes it.
TEST_F(ToolRotateTest, OnlyTheLeftButtonSetsThePivotAndEndsTheDrag)
{
    EXPECT_FALSE(takes(*tool, QEvent::MouseButtonPress, GeoPoint2D(0, 0), Qt::RightButton));
    EXPECT_EQ(QorCursor::ufo().shape(), cursor()) << "no pivot";
    clickPivot(GeoPoint2D(0, 0));
    driver->press(GeoPoint2D(10, 0));
    driver->move(GeoPoint2D(0, 10));
    // The turn is already live at 90 degrees here, so a release taken by mistake would show as a
    // command on the stack.
    EXPECT_FALSE(takes(*tool, QEvent::MouseButtonRelease, GeoPoint2D(0, 10), Qt::RightButton));
    EXPECT_EQ(0, stack()->count());
    EXPECT_EQ(QorCursor::cross().shape(), cursor()) << "still rotating";
    EXPECT_TRUE(takes(*tool, QEvent::MouseButtonRelease, GeoPoint2D(0, 10), Qt::LeftButton));
    ASSERT_EQ(1, stack()->count());
    expectCorners(turnedSquare(90.0));
}

// A drag that ends on the pivot has no axis: the hint says so, the live turn is dropped and
// the tool stops.
TEST_F(ToolRotateTest, AReleaseOnThePivotIsAnInvalidAxisAndDropsTheLiveTurn)
{
    clickPivot(GeoPoint2D(0, 0));
    driver->press(GeoPoint2D(10, 0));
    driver->move(GeoPoint2D(0, 10));
    // The move before this one had turned the preview by 90 degrees. The unchanged corners below
    // show that this turn is dropped and not pushed.
    driver->move(GeoPoint2D(0, 0));
    driver->release(GeoPoint2D(0, 0));
    ASSERT_FALSE(hints(2).empty());
    EXPECT_EQ(L"Invalid axis, please retry", hints(2).back());
    EXPECT_EQ(0, stack()->count());
    expectCorners(turnedSquare(0.0));
    EXPECT_EQ(QorCursor::ufo().shape(), cursor()) << "the tool stopped";
    EXPECT_EQ(nullptr, angleMarker());
}

// Every left press is taken in each state, and so is every move once the pivot is set; a
// move before the pivot is left to the view.
TEST_F(ToolRotateTest, LeftPressesAndTheMovesAfterThePivotAreTaken)
{
    auto moveTaken = [this](GeoPoint2D const& at) {
        // A move event names no button of its own; the held left button goes into the button
        // state, the next argument.
        QMouseEvent move(QEvent::MouseMove, driver->viewPoint(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        // Qt creates events as accepted. Cleared first, the flag can only be set by the tool, and
        // the event goes straight to the tool so that the view has no part in the answer.
        move.setAccepted(false);
        tool->mouseMoveEvent(view.get(), &move);
        return move.isAccepted();
    };
    EXPECT_FALSE(moveTaken(GeoPoint2D(3, 4))) << "idle";
    EXPECT_TRUE(takes(*tool, QEvent::MouseButtonPress, GeoPoint2D(0, 0), Qt::LeftButton)) << "pivot";
    EXPECT_TRUE(moveTaken(GeoPoint2D(3, 4))) << "hover with the pivot set";
    EXPECT_TRUE(takes(*tool, QEvent::MouseButtonPress, GeoPoint2D(10, 0), Qt::LeftButton)) << "base point";
    EXPECT_TRUE(moveTaken(GeoPoint2D(0, 10))) << "rotating";
    // This press is taken but must not end the drag: the release after it still pushes the one
    // command.
    EXPECT_TRUE(takes(*tool, QEvent::MouseButtonPress, GeoPoint2D(0, 10), Qt::LeftButton)) << "while rotating";
    EXPECT_TRUE(takes(*tool, QEvent::MouseButtonRelease, GeoPoint2D(0, 10), Qt::LeftButton));
    ASSERT_EQ(1, stack()->count());
    expectCorners(turnedSquare(90.0));
}
