/*
 * Drives the "ipoint" tool with simulated mouse and key input and checks the points it adds where
 * a line crosses the outline of the selected piece. A first click or drag sets the start, a left
 * press elsewhere fixes the direction, moving with the button down shifts the line under the
 * pointer, and the release creates the command. Alt pressed while idle takes another path: a
 * dialog offsets the clicked point and gives a horizontal or vertical line. Results are read from
 * the piece's outline, the recorded create calls and undo stack, and the preview line in the
 * scene.
 */
#include "ShapeToolTesting.h"
#include "Dialog/DialogTesting.h"

#include <QorConjoin/CDbPointQOR.h>
#include <QorCore/Logger.h>
#include <QorCore/QorLocale.h>
#include <Shapebase/PieceEditor.h>
#include <Shapebase/QorContour.h>
#include <QorGeo/GeoLine2D.h>

#include <QGraphicsLineItem>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// Fixture with one selected 20 x 20 square, its corners at (0, 0) and (20, 20). The expected
// crossings in the tests follow from those numbers, so changing the square means recomputing them.
class ToolAddPointsTest : public DrawingToolTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to run first, since the document and the tool used below come from
        // it. Clearing the sinks lets a test count hint lines from zero.
        DrawingToolTest::SetUp();
        Sinks::clearAll();
        use("ipoint");
        square = addSquare(*document, 0, 0, 20);
        square->group()->setSelected(true);
    }

    // Compares within kPixel rather than exactly, because the points derive from pointer
    // positions. Looks at the document's first piece, which is the square; pieces added later by a
    // test are not searched.
    bool outlineHas(GeoPoint2D const& p) const
    {
        for (GeoPoint2D const& q : outline(document->pieces().first()))
            if (q.distance(p) < kPixel)
                return true;
        return false;
    }

    // The plain square gives 4, and a line through two opposite edges makes it 6. The cast lets
    // the result be compared with int literals.
    int outlineSize() const { return int(outline(document->pieces().first()).size()); }

    // The line of the last create call, as (a, b, c) scaled to a unit normal.
    GeoLine2D recordedLine() const
    {
        // Word 0 of the arguments is skipped; words 1 to 3 are the coefficients. At least one call
        // must have been recorded, and the last one must be a create, since the operation is not
        // checked here.
        QStringList words = CommandRecorder::instance()->calls().last().arguments.split(QLatin1Char(' '));
        GeoLine2D line(words.value(1).toDouble(), words.value(2).toDouble(), words.value(3).toDouble());
        // Dividing by the normal's length makes |a| comparable between lines: (0, 8, -32) becomes
        // (0, 1, -4). A horizontal line then has |a| = 0 and a vertical one |a| = 1.
        double n = std::hypot(line.a(), line.b());
        return GeoLine2D(line.a() / n, line.b() / n, line.c() / n);
    }

    // Counts commands asked for, whether or not the line met the piece, so it can tell "no
    // command" from "a command that added no points".
    int creates() const { return CommandRecorder::instance()->count(QStringLiteral("AddPointAtIntersectCommand::create")); }

    // Null means that no direction is in progress. While one is being drawn the item exists but is
    // hidden, so tests check existence and visibility separately.
    QGraphicsLineItem* preview() const { return sceneItem<QGraphicsLineItem>(); }

    // Moves the square's four corners to `corners`, in ring order.
    void reshapeSquare(GeoPoint2D const (&corners)[4])
    {
        // A failed ASSERT returns from this helper alone, not from the test. Callers that must not
        // go on with a wrong ring wrap the call in ASSERT_NO_FATAL_FAILURE.
        std::vector<CDbPointQOR*> ring = square->group()->getFirstGabarit()->points();
        ASSERT_EQ(4u, ring.size());
        for (int i = 0; i < 4; ++i)
            ring[i]->setPosition(corners[i]);
    }

    // A click at `from`, a move to `to` and the press that fixes the direction there.
    void drawDirection(GeoPoint2D const& from, GeoPoint2D const& to, Qt::KeyboardModifiers fixing = Qt::NoModifier)
    {
        // Leaves the left button down after the fixing press. The caller has to finish with a
        // release, which creates the command, or with tool->stop(), which abandons the line.
        driver->click(from);
        driver->move(to);
        driver->press(to, Qt::LeftButton, fixing);
    }

    // Kept so that tests can change the selection or the corners while the tool is at work.
    PiecePatPtr square;
};

// Polar offset from a point, with the angle in degrees from the x axis towards growing y: from
// (-20, -20) at 30 degrees and length 8 it gives about (-13.07, -16).
GeoPoint2D along(GeoPoint2D const& from, double degrees, double length)
{
    double radians = degrees * M_PI / 180.0;
    return GeoPoint2D(from.x() + length * std::cos(radians), from.y() + length * std::sin(radians));
}

} // namespace

// The line y = 4 crosses the left and right edges, so one command adds two points. A single undo
// must take both away (6 back to 4) and a single redo must bring both back.
TEST_F(ToolAddPointsTest, ClickMoveClickAddsTheCrossingsUndoably)
{
    EXPECT_EQ(QStringLiteral("Intersection Points"), tool->toolTip());
    EXPECT_TRUE(tool->shortcut().empty());
    drawDirection(GeoPoint2D(-5, 4), GeoPoint2D(25, 4));
    // Read between the fixing press and the release, while the direction is still in progress.
    EXPECT_EQ(Qt::CrossCursor, cursorOf(*tool));
    driver->release(GeoPoint2D(25, 4));
    ASSERT_EQ(1, stack()->count());
    EXPECT_TRUE(outlineHas(GeoPoint2D(0, 4)) && outlineHas(GeoPoint2D(20, 4)));
    EXPECT_EQ(nullptr, preview()) << "the tool stopped";
    stack()->undo();
    EXPECT_EQ(4, outlineSize());
    stack()->redo();
    EXPECT_EQ(6, outlineSize());
}

TEST_F(ToolAddPointsTest, DragThenPressAndDragPlacesTheLineUnderThePointer)
{
    // Here the start is set by dragging instead of clicking. The release at the far end must leave
    // the direction open, which is why the create count is checked before the second press.
    driver->press(GeoPoint2D(-5, 4));
    driver->move(GeoPoint2D(10, 4));
    driver->release(GeoPoint2D(25, 4));
    EXPECT_EQ(0, creates()) << "the release that ends the drawn direction does nothing";
    driver->move(GeoPoint2D(25, 4));
    // This press fixes a horizontal direction at y = 4. The drag to y = 9 keeps that direction and
    // moves the line, so the crossings are expected at 9 and not at 4.
    driver->press(GeoPoint2D(25, 4));
    driver->move(GeoPoint2D(25, 9));
    driver->release(GeoPoint2D(25, 9));
    EXPECT_TRUE(outlineHas(GeoPoint2D(0, 9)) && outlineHas(GeoPoint2D(20, 9)));
}

TEST_F(ToolAddPointsTest, PressOnTheStartDoesNotFixTheDirection)
{
    driver->click(GeoPoint2D(-5, 4));
    // Start and end coincide here, so there is no direction to fix. The tool has to stay in the
    // drawing step, with its preview present but hidden, instead of creating a command from a
    // zero-length line.
    driver->click(GeoPoint2D(-5, 4));
    EXPECT_EQ(0, creates());
    ASSERT_NE(nullptr, preview());
    EXPECT_FALSE(preview()->isVisible());
    // Still waiting for the direction's end.
    driver->move(GeoPoint2D(25, 4));
    // The start from the first click is still in use: this one click completes the line, giving
    // exactly one create and one undo step.
    driver->click(GeoPoint2D(25, 4));
    EXPECT_EQ(1, creates());
    EXPECT_EQ(1, stack()->count());
}

// Shift at the press replaces the drawn angle by the horizontal or the vertical, whichever is
// closer: 30 and 150 degrees lie 30 from the horizontal, 60 lies 30 from the vertical and 100 lies
// 10 from it.
TEST_F(ToolAddPointsTest, ShiftAtTheFixingPressTakesTheNearerAxis)
{
    struct Case
    {
        double angle;
        bool horizontal;
    };
    for (Case c : { Case{ 30, true }, Case{ 60, false }, Case{ 150, true }, Case{ 100, false } }) {
        SCOPED_TRACE(c.angle);
        // Starting away from the square means that a line may miss it: at 30 degrees the
        // horizontal runs at about y = -16. The test therefore reads the recorded line and not the
        // outline.
        GeoPoint2D start(-20, -20);
        GeoPoint2D end = along(start, c.angle, 8.0);
        drawDirection(start, end, Qt::ShiftModifier);
        driver->release(end, Qt::LeftButton, Qt::ShiftModifier);
        GeoLine2D line = recordedLine();
        EXPECT_NEAR(c.horizontal ? 0.0 : 1.0, std::fabs(line.a()), 1e-9);
        // The pointer sits on a whole pixel, so the line passes through the rounded end. Comparing
        // with the unrounded end would not hold to 1e-9.
        EXPECT_NEAR(0.0, line.distance(onPixel(end)), 1e-9) << "through the fixing point";
    }
}

// With the direction fixed, a drag whose line misses the enlarged extent hides the preview,
// and one back across it shows it again.
TEST_F(ToolAddPointsTest, TheFixedLineIsShownAgainWhenItCrossesTheExtentAgain)
{
    // The extent 0..20 grows by half its size, 10, on each side, so the preview is clipped to
    // -10..30 and y = 4 lies within it.
    drawDirection(GeoPoint2D(-5, 4), GeoPoint2D(25, 4));
    ASSERT_NE(nullptr, preview());
    EXPECT_TRUE(preview()->isVisible());
    driver->move(GeoPoint2D(25, 40)); // y = 40 lies beyond -10..30
    EXPECT_FALSE(preview()->isVisible());
    // Hiding must not end the step: the direction is still fixed, so moving back to y = 9 shows
    // the line there and the release still creates the points.
    driver->move(GeoPoint2D(25, 9));
    EXPECT_TRUE(preview()->isVisible());
    EXPECT_NEAR(9.0, preview()->line().p1().y(), 1e-9);
    driver->release(GeoPoint2D(25, 9));
    EXPECT_TRUE(outlineHas(GeoPoint2D(0, 9)) && outlineHas(GeoPoint2D(20, 9)));
}

// Shift while the direction is drawn turns its end about the start onto the angle step (15
// degrees); the start lies away from the origin so that only B - A gives the angle.
TEST_F(ToolAddPointsTest, ShiftWhileDrawingTurnsTheEndOntoTheAngleStep)
{
    GeoPoint2D start(-20, -20);
    driver->click(start);
    ASSERT_NE(nullptr, preview());
    EXPECT_FALSE(preview()->isVisible()) << "hidden while the direction is drawn";
    // The nearest multiples of 15 are 30 for 33, 45 for 38 and 105 for 101, so the cases cover
    // rounding down, rounding up and an angle beyond the vertical.
    for (double angle : {33.0, 38.0, 101.0}) {
        SCOPED_TRACE(angle);
        GeoPoint2D end = along(start, angle, 10.0);
        driver->move(end, Qt::ShiftModifier);
        ASSERT_NE(nullptr, preview());
        EXPECT_FALSE(preview()->isVisible());
        // The hidden item already carries the line being drawn, so its geometry can be checked.
        // The angle comes from atan2 because QLineF::angle() counts the other way round in y.
        QLineF drawn = preview()->line();
        EXPECT_NEAR(std::round(angle / 15.0) * 15.0, std::atan2(drawn.dy(), drawn.dx()) * 180 / M_PI, 1e-6);
        // The end is turned about the start, not projected onto the new direction, so the length
        // stays that of the unturned line.
        EXPECT_NEAR(onPixel(start).distance(onPixel(end)), drawn.length(), 1e-9);
        EXPECT_NEAR(0.0, GeoPoint2D(drawn.p1()).distance(onPixel(start)), 1e-9);
    }
    driver->move(along(start, 33.0, 10.0));
    EXPECT_NEAR(33.0, std::atan2(preview()->line().dy(), preview()->line().dx()) * 180 / M_PI, 0.5)
        << "without Shift the end stays under the pointer";
}

TEST_F(ToolAddPointsTest, ShiftAfterTheFixingPressSwitchesThePreviewAtOnce)
{
    // Inside the enlarged extent of the piece, whose chord the preview shows.
    GeoPoint2D start(2, 22);
    // The end is at about (8.93, 26), still inside -10..30, so a visible chord exists both at the
    // measured angle and once Shift makes it horizontal.
    GeoPoint2D end = along(start, 30, 8.0);
    drawDirection(start, end);
    ASSERT_NE(nullptr, preview());
    QLineF measured = preview()->line();
    EXPECT_NEAR(-30.0, -std::atan2(measured.dy(), measured.dx()) * 180 / M_PI, 0.5);
    // The key changes the preview without any mouse move, although the return value is false.
    // Callers cannot take false to mean that nothing happened.
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Shift));
    EXPECT_TRUE(preview()->isVisible());
    EXPECT_NEAR(0.0, preview()->line().dy(), 1e-9);
    // The horizontal chord runs from -10 to 30, which is 40 long.
    EXPECT_NEAR(40.0, std::fabs(preview()->line().dx()), 1e-9) << "across the extent enlarged by half";
    tool->onKeyChanged(false, Qt::Key_Shift);
    // Releasing Shift brings back the measured angle, so the tool must keep it while the axis is
    // shown instead of overwriting it.
    EXPECT_NEAR(measured.angle(), preview()->line().angle(), 1e-6);
    driver->release(end);
    // A line at 30 degrees has |a| = sin 30 = 0.5 in unit form, whereas the Shift line would give
    // 0. The limit of 0.1 tells them apart despite pixel rounding.
    EXPECT_GT(std::fabs(recordedLine().a()), 0.1) << "the measured angle again";
}

TEST_F(ToolAddPointsTest, AltAsksADistanceAcrossOrDown)
{
    // "Horizontally" moves the click across: a vertical line through (12, 5).
    answerDialog(QStringLiteral("accept editDistance=2 radioHorizontal=true"));
    // Alt is sent as a key event and again as the click's modifier. The key event puts the tool in
    // option mode, which the cursor shows before any click.
    driver->key(Qt::Key_Alt, true);
    EXPECT_EQ(QorCursor::option().shape(), cursorOf(*tool));
    driver->click(GeoPoint2D(10, 5), Qt::LeftButton, Qt::AltModifier);
    driver->key(Qt::Key_Alt, false);
    ASSERT_EQ(QStringList{ QStringLiteral("Add Points at Intersection") }, DialogScript::instance()->answeredTitles());
    EXPECT_TRUE(outlineHas(GeoPoint2D(12, 0)) && outlineHas(GeoPoint2D(12, 20)));

    // "Vertically" moves it down: a horizontal line through (10, 7).
    answerDialog(QStringLiteral("accept editDistance=2 radioVertical=true"));
    driver->key(Qt::Key_Alt, true);
    driver->click(GeoPoint2D(10, 5), Qt::LeftButton, Qt::AltModifier);
    driver->key(Qt::Key_Alt, false);
    // The points of the first line stay in the outline, and the second dialog adds its own undo
    // step, hence two commands.
    EXPECT_TRUE(outlineHas(GeoPoint2D(0, 7)) && outlineHas(GeoPoint2D(20, 7)));
    EXPECT_EQ(2, stack()->count());
}

TEST_F(ToolAddPointsTest, DialogOpensAtZeroWithTheChoiceRestored)
{
    // The two answers are used in order. The first sets distance 3 and "vertically", giving y = 5
    // + 3 = 8; the second accepts the dialog as it opens.
    answerDialog(QStringLiteral("accept editDistance=3 radioVertical=true"));
    answerDialog(QStringLiteral("accept"));
    for (int i = 0; i < 2; ++i) {
        tool->onKeyChanged(true, Qt::Key_Alt);
        driver->click(GeoPoint2D(10, 5), Qt::LeftButton, Qt::AltModifier);
    }
    EXPECT_TRUE(outlineHas(GeoPoint2D(0, 8)));
    // The line at y = 5 shows both halves of the rule: the vertical choice was remembered, but the
    // distance was back at zero. A remembered distance would give y = 8 again.
    EXPECT_TRUE(outlineHas(GeoPoint2D(0, 5)) && outlineHas(GeoPoint2D(20, 5))) << "down by zero";

    answerDialog(QStringLiteral("reject"));
    tool->onKeyChanged(true, Qt::Key_Alt);
    driver->click(GeoPoint2D(10, 5), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(2, stack()->count()) << "a cancelled dialog adds nothing";
}

TEST_F(ToolAddPointsTest, AltDuringADirectionChangesNothing)
{
    driver->click(GeoPoint2D(-5, 4));
    // Once a start is set, Alt is not taken as the option key. The Alt modifier on the fixing
    // click is ignored too, so the direction is completed and no dialog opens.
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Alt));
    driver->move(GeoPoint2D(25, 4));
    driver->click(GeoPoint2D(25, 4), Qt::LeftButton, Qt::AltModifier);
    EXPECT_TRUE(DialogScript::instance()->answeredTitles().isEmpty());
    EXPECT_EQ(1, stack()->count());
}

TEST_F(ToolAddPointsTest, OnlyOneSelectedPieceIsWorkedOn)
{
    // With two pieces selected the first click must not begin a direction: no preview appears and
    // one hint is given.
    PiecePatPtr other = addSquare(*document, 30, 0, 5);
    other->group()->setSelected(true);
    driver->click(GeoPoint2D(-5, 4));
    EXPECT_EQ(nullptr, preview());
    ASSERT_EQ(1u, Sinks::hintLines(2).size());
    EXPECT_EQ(L"Please select only one piece", Sinks::hintLines(2)[0]);

    square->group()->setSelected(false);
    other->group()->setSelected(false);
    driver->click(GeoPoint2D(-5, 4));
    EXPECT_EQ(nullptr, preview()) << "nothing selected: ignored";
    // The count is still the one from the first half of the test, so it shows that the click
    // without a selection added no second hint.
    EXPECT_EQ(1u, Sinks::hintLines(2).size()) << "without a hint";
}

TEST_F(ToolAddPointsTest, SelectionLostBeforeTheReleaseAddsNothing)
{
    drawDirection(GeoPoint2D(-5, 4), GeoPoint2D(25, 4));
    // The selection is dropped between the fixing press and the release. The release must then
    // create nothing, yet still end the tool's step so that no preview stays behind.
    square->group()->setSelected(false);
    driver->release(GeoPoint2D(25, 4));
    EXPECT_EQ(0, creates());
    EXPECT_EQ(nullptr, preview());
}

TEST_F(ToolAddPointsTest, AFlatExtentIsNotEnlargedAcrossItself)
{
    // The square pressed flat onto y = 0, then onto x = 0: an extent without height (width)
    // gets no margin across it, so a line across it meets it in one point and shows no chord.
    struct Case
    {
        char const* name;
        GeoPoint2D ring[4];
        GeoPoint2D from, to; // a direction across the flat extent
    } const cases[] = {
        {"no height", {GeoPoint2D(0, 0), GeoPoint2D(20, 0), GeoPoint2D(20, 0), GeoPoint2D(0, 0)}, GeoPoint2D(5, -3),
         GeoPoint2D(5, 3)},
        {"no width", {GeoPoint2D(0, 0), GeoPoint2D(0, 0), GeoPoint2D(0, 20), GeoPoint2D(0, 20)}, GeoPoint2D(-3, 5),
         GeoPoint2D(3, 5)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(reshapeSquare(c.ring));
        drawDirection(c.from, c.to);
        ASSERT_NE(nullptr, preview());
        EXPECT_FALSE(preview()->isVisible()) << "the chord has no length";
        // The button is still down from drawDirection(). Stopping drops the unfinished line
        // without a command, so the next case starts idle.
        tool->stop();
    }
}

// The core reads a flat extent as having neither width nor height, so it gets no margin at all:
// the chord along it is the extent itself.
TEST_F(ToolAddPointsTest, AFlatExtentGetsNoMarginAlongItEither)
{
    struct Case
    {
        char const* name;
        GeoPoint2D ring[4];
        GeoPoint2D from, to, chordA, chordB;
    } const cases[] = {
        {"no height", {GeoPoint2D(0, 0), GeoPoint2D(20, 0), GeoPoint2D(20, 0), GeoPoint2D(0, 0)}, GeoPoint2D(5, 0),
         GeoPoint2D(8, 0), GeoPoint2D(0, 0), GeoPoint2D(20, 0)},
        {"no width", {GeoPoint2D(0, 0), GeoPoint2D(0, 0), GeoPoint2D(0, 20), GeoPoint2D(0, 20)}, GeoPoint2D(0, 5),
         GeoPoint2D(0, 8), GeoPoint2D(0, 0), GeoPoint2D(0, 20)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(reshapeSquare(c.ring));
        // The direction lies within the flat extent itself. With a margin the chord would run from
        // -10 to 30; without one it is 0 to 20.
        drawDirection(c.from, c.to);
        ASSERT_NE(nullptr, preview());
        EXPECT_TRUE(preview()->isVisible());
        GeoPoint2D p1(preview()->line().p1());
        GeoPoint2D p2(preview()->line().p2());
        // The ends may come in either order, so both pairings are summed and the smaller is taken.
        // A reversed chord (20, 0)-(0, 0) gives 40 one way and 0 the other.
        EXPECT_NEAR(0.0, std::min(p1.distance(c.chordA) + p2.distance(c.chordB), p1.distance(c.chordB) + p2.distance(c.chordA)), 1e-9);
        tool->stop();
    }
}

TEST_F(ToolAddPointsTest, TheDistanceFieldOpensSelectedAtZeroWithinTheLengthBounds)
{
    // Set as the hook's last step. Without it the test would pass even if the dialog had not
    // opened, because the checks inside would not have run.
    bool checked = false;
    QorDialog::setExecHook([&](QDialog& dialog) {
        QLineEdit* distance = dialog.findChild<QLineEdit*>(QStringLiteral("editDistance"));
        EXPECT_NE(nullptr, distance);
        // An ASSERT cannot be used in a lambda that returns int, so a missing field is reported by
        // EXPECT and the hook leaves before using the null pointer.
        if (!distance)
            return int(QDialog::Rejected);
        EXPECT_EQ(QorLocale().formatLength(0.0, QorLocale::WithSymbol), distance->text());
        EXPECT_EQ(distance, dialog.focusWidget());
        // With the whole text selected, the first character typed replaces the zero.
        EXPECT_EQ(distance->text(), distance->selectedText());
        EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("radioHorizontal"))->isChecked());
        // Each pair gives a bound and a value 0.01 beyond it, so the limit is checked from both
        // sides.
        expectBound(dialog, "editDistance", "2147483647", "2147483647.01");
        expectBound(dialog, "editDistance", "-2147483648", "-2147483648.01");
        EXPECT_FALSE(validatorAccepts(dialog, "editDistance", QString())) << "empty text refused";
        checked = true;
        return int(QDialog::Rejected);
    });
    tool->onKeyChanged(true, Qt::Key_Alt);
    driver->click(GeoPoint2D(10, 5), Qt::LeftButton, Qt::AltModifier);
    EXPECT_TRUE(checked);
    EXPECT_EQ(0, stack()->count());
}

TEST_F(ToolAddPointsTest, ThePreviewSpansTheExtentEnlargedByHalfItsSizeEachWay)
{
    // A 30 x 20 piece (the square widened): the extent -15..45 by -10..30.
    std::vector<CDbPointQOR*> ring = square->group()->getFirstGabarit()->points();
    ASSERT_EQ(4u, ring.size());
    // Corners 1 and 2 are the right-hand ones. Unequal sides show that each margin follows its own
    // dimension: 30 / 2 = 15 in x and 20 / 2 = 10 in y.
    ring[1]->setPosition(GeoPoint2D(30, 0));
    ring[2]->setPosition(GeoPoint2D(30, 20));
    struct Case
    {
        char const* name;
        GeoPoint2D from, to;
        QLineF chord; // either way round
    } const cases[] = {
        {"horizontal", GeoPoint2D(-5, 4), GeoPoint2D(35, 4), QLineF(-15, 4, 45, 4)},
        {"vertical", GeoPoint2D(5, -5), GeoPoint2D(5, 25), QLineF(5, -10, 5, 30)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        drawDirection(c.from, c.to);
        ASSERT_NE(nullptr, preview());
        QLineF shown = preview()->line();
        // Puts the ends in ascending order before comparing, since the chord may run either way.
        // This suffices here because both chords are parallel to an axis.
        if (shown.p1().x() > shown.p2().x() || shown.p1().y() > shown.p2().y())
            shown = QLineF(shown.p2(), shown.p1());
        EXPECT_NEAR(0.0, QLineF(shown.p1(), c.chord.p1()).length(), 1e-6);
        EXPECT_NEAR(0.0, QLineF(shown.p2(), c.chord.p2()).length(), 1e-6);
        tool->stop();
    }
}

// The fixing press needs an end 1e-4 or more from the start in x or in y; a hair closer is
// the start itself.
TEST_F(ToolAddPointsTest, TheFixingPressTakesAnEndATenThousandthAwayInXOrInY)
{
    for (EndOffset const& c : tenThousandthOffsets()) {
        SCOPED_TRACE(testing::Message() << c.offset.x() << ", " << c.offset.y());
        // Both ends are points of an unselected piece, so the snap hands them over exactly.
        GeoPoint2D const start(10, 10);
        // The offset is far smaller than a pixel, so it reaches the tool through snapping and not
        // through the pointer position.
        GeoPoint2D const end = start + c.offset;
        PiecePatPtr tiny = showTinyPiece(start, end);
        // Cleared for each case so that creates() counts this case alone and can be compared with
        // 0 or 1.
        CommandRecorder::instance()->clear();
        drawDirection(start, end);
        ASSERT_NE(nullptr, preview());
        EXPECT_EQ(c.apart, preview()->isVisible());
        driver->release(end);
        EXPECT_EQ(c.apart ? 1 : 0, creates());
        tool->stop();
        // Otherwise the points of this case would remain as snap targets almost on top of those of
        // the next one.
        document->removePiece(tiny);
    }
}

// Shift takes the horizontal while |cos| exceeds |sin|: a hair either side of 45 and 135 degrees.
TEST_F(ToolAddPointsTest, ShiftTurnsToTheNearerAxisAHairEitherSideOfTheDiagonals)
{
    // At 44.5 degrees |cos| is about 0.713 and |sin| about 0.701, so the horizontal wins; at 45.5
    // the two change places. The pair around 135 checks the same with a negative cosine.
    struct Case
    {
        double angle;
        bool horizontal;
    } const cases[] = {{44.5, true}, {45.5, false}, {134.5, false}, {135.5, true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.angle);
        GeoPoint2D start(-20, -20);
        GeoPoint2D end = along(start, c.angle, 15.0);
        // Guards the test data, not the tool: an angle too close to a diagonal could change sides
        // through pixel rounding.
        ASSERT_GT(std::fabs(std::fabs(std::cos(c.angle * M_PI / 180)) - std::fabs(std::sin(c.angle * M_PI / 180))), 0.005);
        drawDirection(start, end, Qt::ShiftModifier);
        driver->release(end, Qt::LeftButton, Qt::ShiftModifier);
        GeoLine2D line = recordedLine();
        EXPECT_NEAR(c.horizontal ? 0.0 : 1.0, std::fabs(line.a()), 1e-9);
    }
}

// Only the left button draws: another button's press neither fixes a direction nor, with Alt
// held, opens the dialog.
TEST_F(ToolAddPointsTest, AnotherButtonFixesNoDirectionAndOpensNoDialog)
{
    driver->click(GeoPoint2D(-5, 4));
    driver->move(GeoPoint2D(25, 4));
    // Runs while a direction is waiting for its end. After each press the preview must still be
    // hidden, since it would become visible here once the direction was fixed.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        driver->press(GeoPoint2D(25, 4), button);
        ASSERT_NE(nullptr, preview());
        EXPECT_FALSE(preview()->isVisible()) << "the direction is not fixed";
        driver->release(GeoPoint2D(25, 4), button);
    }
    driver->click(GeoPoint2D(25, 4));
    EXPECT_EQ(1, creates()) << "the left press fixes it";
    EXPECT_TRUE(outlineHas(GeoPoint2D(0, 4)) && outlineHas(GeoPoint2D(20, 4)));

    // A single answer is queued for three clicks. The right and middle clicks must leave it
    // unused, so that the left click still finds it.
    answerDialog(QStringLiteral("accept editDistance=2 radioHorizontal=true"));
    tool->onKeyChanged(true, Qt::Key_Alt);
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton})
        driver->click(GeoPoint2D(10, 5), button, Qt::AltModifier);
    EXPECT_TRUE(DialogScript::instance()->answeredTitles().isEmpty());
    EXPECT_EQ(QorCursor::option().shape(), cursorOf(*tool)) << "still in option mode";
    driver->click(GeoPoint2D(10, 5), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(1, DialogScript::instance()->answeredTitles().size());
    // One command comes from the drawn direction and one from the dialog.
    EXPECT_EQ(2, stack()->count());
}

// Alt while idle is the tool's key, pressed and released (the view then asks for the cursor).
TEST_F(ToolAddPointsTest, AltWhileIdleAnswersTrueBothWays)
{
    // Both the press and the release must answer true, because the cursor changes each way: to the
    // option shape and back.
    EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
    EXPECT_EQ(QorCursor::option().shape(), cursorOf(*tool));
    EXPECT_TRUE(tool->onKeyChanged(false, Qt::Key_Alt));
    EXPECT_EQ(QorCursor::ufo().shape(), cursorOf(*tool));
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Shift)) << "Shift is never the tool's answer";
}
