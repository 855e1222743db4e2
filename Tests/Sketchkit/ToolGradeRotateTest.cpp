/*
 * Drives the rotation tool "grrotate" through its stages and checks what it leaves in the scene,
 * the info panel, the hint line and the undo stack. A click sets the pivot and shows a base line
 * that follows the pointer, a press fixes the base and adds a second line and an arc, and the
 * release turns the point's offsets and stops the tool. The number of line items therefore tells
 * the stage: one, two, then none. A press with Alt held skips this path and asks for the angle in
 * a dialog, whose answer has to be prepared before the press.
 */
#include "GradingToolTesting.h"
#include "Dialog/DialogTesting.h"
#include "GraphicsAngleItem.h"

#include <QorCore/QorCursor.h>

#include <QGraphicsLineItem>
#include <QLineEdit>
#include <QMouseEvent>
#include <QUndoStack>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

const unsigned kAllFields = 252;

class ToolGradeRotateTest : public GradingToolFixture
{
protected:
    void SetUp() override
    {
        GradingToolFixture::SetUp();
        tool = use("grrotate");
    }

    int lines() const
    {
        int count = 0;
        // The cast picks out plain line items; the arc shown during the turn is an item of another
        // type and does not add to the count.
        for (QGraphicsItem* item : view->scene()->items())
            count += dynamic_cast<QGraphicsLineItem*>(item) ? 1 : 0;
        return count;
    }

    bool anyFieldShown() const
    {
        // Walks the single bits 4, 8, 16, 32, 64 and 128, which together make 252. Field 1 lies
        // outside this range and may stay shown.
        for (unsigned field = 4; field <= 128; field <<= 1) {
            if (GetInfoBox()->isShown(field))
                return true;
        }
        return false;
    }

    // The offsets of the point at (10, 5) turned by a quarter turn: (a, b) -> (-b, a).
    void expectQuarterTurn() const
    {
        // S starts as (-1, -1) and becomes (1, -1), L goes from (1, 1) to (-1, 1). The zero
        // offsets stay zero under any rotation.
        expectDeltas(kPoint, { GeoPoint2D(1, -1), GeoPoint2D(0, 0), GeoPoint2D(-1, 1), GeoPoint2D(0, 0) });
    }

    boost::shared_ptr<AbstractTool> tool;
};

TEST_F(ToolGradeRotateTest, PivotBaseAndTurnRotateTheGradingWithTheirHints)
{
    EXPECT_EQ(QStringLiteral("Rotate Grading"), tool->toolTip());
    driver->click(kPoint);
    ASSERT_FALSE(hints(3).empty());
    EXPECT_EQ(L"Click on the pivot point and drag to rotate", hints(3).back());
    EXPECT_EQ(3, GetInlineHelp(InfoLevel3)->extra());
    EXPECT_EQ(QorCursor::cross().shape(), cursor(*tool));
    // No button is held: between the pivot click and the next press the base line follows plain
    // moves. Its horizontal part is 13 - 10 = 3.
    driver->move(GeoPoint2D(13, 5));
    EXPECT_NEAR(3.0, GetInfoBox()->value(4), 1e-9) << "the base line follows";
    driver->press(GeoPoint2D(13, 5));
    EXPECT_EQ(L"", hints(3).back()) << "the instruction is cleared";
    EXPECT_EQ(2, lines());
    // The base points from (10, 5) along the x axis and the pointer now stands straight above the
    // pivot, so the turn is 90 degrees.
    driver->move(GeoPoint2D(10, 8));
    EXPECT_NEAR(90.0, GetInfoBox()->value(32), 1e-9);
    EXPECT_EQ(0, stack()->count());
    driver->release(GeoPoint2D(10, 8));
    ASSERT_EQ(1, stack()->count());
    expectQuarterTurn();
    EXPECT_EQ(0, lines());
    EXPECT_FALSE(anyFieldShown()) << "stop hides 252";
    EXPECT_EQ(QorCursor::ufo().shape(), cursor(*tool));
    stack()->undo();
    expectFirstDeltas();
}

// Without a hint line or a log (their composers null) the lines are dropped and the turn
// goes on as before.
TEST_F(ToolGradeRotateTest, WithoutAHintLineOrALogTheTurnStillRotates)
{
    for (int level : {0, 2, 3}) {
        Sinks::setHintNull(level, true);
        Sinks::setLogNull(level, true);
    }
    driver->click(kPoint);
    driver->press(kPoint); // the base on the pivot: a complaint, dropped
    driver->release(kPoint);
    driver->press(GeoPoint2D(13, 5));
    driver->move(GeoPoint2D(10, 8));
    driver->release(GeoPoint2D(10, 8));
    // The sinks are restored before the first ASSERT, because a failing ASSERT leaves the test at
    // once and would leave them null for the tests that follow.
    for (int level : {0, 2, 3}) {
        Sinks::setHintNull(level, false);
        Sinks::setLogNull(level, false);
    }
    ASSERT_EQ(1, stack()->count());
    expectQuarterTurn();
    EXPECT_TRUE(hints(3).empty() && hints(2).empty()) << "nothing reached the sinks";
}

TEST_F(ToolGradeRotateTest, ABaseOnThePivotOrNoTurnMakesNoCommand)
{
    driver->click(kPoint);
    // The base would have no length and so no direction to count a turn from. The press is refused
    // with a hint and the pivot is kept.
    driver->press(kPoint);
    ASSERT_FALSE(hints(2).empty());
    EXPECT_EQ(L"The base point cannot be the same as pivot", hints(2).back());
    EXPECT_EQ(1, lines()) << "the tool waits for another press";
    driver->release(kPoint);
    // This base is accepted, but the release comes at the same place. The turn is zero, so the
    // tool stops without pushing a command.
    driver->press(GeoPoint2D(13, 5));
    driver->release(GeoPoint2D(13, 5));
    EXPECT_EQ(0, stack()->count());
    EXPECT_EQ(0, lines()) << "stopped";

    driver->click(GeoPoint2D(3, 3));
    EXPECT_EQ(0, lines()) << "nothing to grade inside the piece";
}

TEST_F(ToolGradeRotateTest, ShiftTurnsByTheViewsAngleStep)
{
    driver->click(kPoint);
    driver->press(GeoPoint2D(13, 5));
    // Seen from the pivot the pointer is at (0.3, 3), about 84.3 degrees, which rounds to 90. The
    // result can thus be compared with an exact quarter turn.
    driver->move(GeoPoint2D(10.3, 8), Qt::ShiftModifier);
    driver->release(GeoPoint2D(10.3, 8), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(1, stack()->count());
    expectQuarterTurn();
}

// Before the base is fixed, Shift turns the base line onto the angle step counted from the x
// axis; a move over another view leaves it alone and is not taken.
TEST_F(ToolGradeRotateTest, ShiftTurnsTheBaseLineFromTheXAxisAndOtherViewsAreLeftAlone)
{
    driver->click(kPoint);
    driver->move(GeoPoint2D(13, 6), Qt::ShiftModifier); // 18.4 degrees, rounded to 15
    // The pointer is at (3, 1) from the pivot. Snapping changes the direction and keeps the length
    // sqrt(10), so the fields show about 3.05 and 0.82 instead of 3 and 1.
    double const length = std::sqrt(10.0);
    double const radians = 15.0 * M_PI / 180.0;
    EXPECT_NEAR(length * std::cos(radians), GetInfoBox()->value(4), 1e-9);
    EXPECT_NEAR(length * std::sin(radians), GetInfoBox()->value(8), 1e-9);
    EXPECT_NEAR(length, GetInfoBox()->value(16), 1e-9);

    DocumentView otherView(document);
    QMouseEvent elsewhere(QEvent::MouseMove, otherView.mapFromScene(QPointF(10, 9)), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
    // Qt creates mouse events as accepted, so the flag is cleared first; otherwise an event the
    // tool leaves alone would look as if it had been taken.
    elsewhere.setAccepted(false);
    tool->mouseMoveEvent(&otherView, &elsewhere);
    EXPECT_FALSE(elsewhere.isAccepted());
    EXPECT_NEAR(length * std::cos(radians), GetInfoBox()->value(4), 1e-9) << "the base line stays";
}

// From an upright base the turn is counted from the base's own direction; the base line
// follows the pointer and the arc starts at the base with no span, then spans the turn. The
// tool's stop hides its own fields only.
TEST_F(ToolGradeRotateTest, AQuarterTurnFromAnUprightBaseWithTheArcFollowing)
{
    // Field 1 is shown before the tool starts, to prove at the end that the stop hides the tool's
    // own fields and not the whole panel.
    GetInfoBox()->showValue(1, 3.0, true);
    driver->click(kPoint);
    driver->move(GeoPoint2D(10, 8));
    QGraphicsLineItem* base = sceneItem<QGraphicsLineItem>();
    ASSERT_NE(nullptr, base);
    EXPECT_EQ(QPointF(10, 8), base->line().p2());
    driver->press(GeoPoint2D(10, 8));
    GraphicsAngleItem* arc = sceneItem<GraphicsAngleItem>();
    ASSERT_NE(nullptr, arc);
    // The base points straight up, so the arc begins at 90 degrees, counted from the x axis, while
    // its span counts from the base.
    EXPECT_NEAR(90.0, arc->startAngle(), 1e-9);
    EXPECT_EQ(0.0, arc->spanAngle());
    EXPECT_EQ(QColor(Qt::gray), arc->pen().color());
    EXPECT_EQ(QColor(Qt::gray), arc->brush().color());
    EXPECT_EQ(Qt::SolidPattern, arc->brush().style());
    // The pointer now lies at 180 degrees from the pivot; less the base's 90 this leaves a turn of
    // 90.
    driver->move(GeoPoint2D(7, 5));
    EXPECT_NEAR(90.0, arc->spanAngle(), 1e-9);
    driver->release(GeoPoint2D(7, 5));
    ASSERT_EQ(1, stack()->count());
    expectQuarterTurn();
    EXPECT_TRUE(GetInfoBox()->isShown(1)) << "a field the tool never shows stays";
}

TEST_F(ToolGradeRotateTest, TheAltDialogGivesFortyFiveNinetyOrATypedAngle)
{
    struct Case
    {
        char const* name;
        QStringList fields;
        bool accept;
        GeoPoint2D small; // S afterwards; L is its opposite
    };
    // Turning S (-1, -1) by 45 degrees gives x = 0 and y = -sqrt(2), the length of the offset
    // being kept.
    const double h = std::sqrt(2.0);
    // The first case fills in 90 as well as the 45 box, and the expected result shows that the box
    // wins. Cancel expects the starting offset (-1, -1).
    const Case cases[] = {
        { "45 by default, the angle text ignored", { QStringLiteral("editAngle=90") , QStringLiteral("check45=on") }, true, GeoPoint2D(0, -h) },
        { "90", { QStringLiteral("check90=on") }, true, GeoPoint2D(1, -1) },
        { "typed", { QStringLiteral("editAngle=180") }, true, GeoPoint2D(1, 1) },
        { "cancel", { QStringLiteral("check90=on") }, false, GeoPoint2D(-1, -1) },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        answerDialog(c.accept, c.fields);
        driver->key(Qt::Key_Alt, true);
        EXPECT_EQ(QorCursor::option().shape(), cursor(*tool));
        // No pivot was clicked before: the Alt press itself names the point whose offsets are
        // turned.
        driver->press(kPoint, Qt::LeftButton, Qt::AltModifier);
        driver->release(kPoint, Qt::LeftButton, Qt::AltModifier);
        driver->key(Qt::Key_Alt, false);
        EXPECT_EQ(QStringLiteral("Rotate Grading"), dialogTitle);
        EXPECT_EQ(QStringLiteral("0.00°"), firstText);
        expectDeltas(kPoint, { c.small, GeoPoint2D(0, 0), GeoPoint2D(0, 0) - c.small, GeoPoint2D(0, 0) });
        EXPECT_EQ(QorCursor::ufo().shape(), cursor(*tool)) << "the dialog always stops the tool";
        // A cancelled dialog pushes nothing, so there is something to undo only after an accepted
        // one. The undo gives the next case the starting offsets again.
        if (c.accept)
            stack()->undo();
    }
}

TEST_F(ToolGradeRotateTest, ThePanelStartsTheTurnAtZeroAndFlagsLengthsOnly)
{
    // The panel is emptied so that the first Show call found for a field below is one this tool
    // made.
    GetInfoBox()->clear();
    driver->click(kPoint);
    // The pivot shows an arm of nothing.
    for (unsigned field : {4u, 8u, 16u}) {
        auto const& calls = GetInfoBox()->calls();
        // Looks for the first Show of the field and not its current value, since the values change
        // as soon as the pointer moves.
        auto first = std::find_if(calls.begin(), calls.end(), [field](InfoBox::Call const& call) {
            return call.kind == InfoBox::Call::Show && call.field == field;
        });
        ASSERT_NE(calls.end(), first) << "field " << field;
        EXPECT_EQ(0.0, first->value) << "field " << field;
    }
    driver->move(GeoPoint2D(13, 5));
    driver->press(GeoPoint2D(13, 5));
    // Both lines are cosmetic: drawn one pixel wide whatever the zoom.
    for (QGraphicsItem* item : view->scene()->items()) {
        if (QGraphicsLineItem* line = dynamic_cast<QGraphicsLineItem*>(item)) {
            EXPECT_EQ(0.0, line->pen().widthF());
            EXPECT_TRUE(line->pen().isCosmetic());
        }
    }
    EXPECT_EQ(0.0, GetInfoBox()->value(32)) << "no turn yet";
    EXPECT_EQ(0.0, GetInfoBox()->value(128));
    driver->move(GeoPoint2D(10, 8));
    // Lengths (dx, dy, length, opening) carry the flag, angles (turn, direction) do not.
    const std::map<unsigned, int> flags = {{4, 1}, {8, 1}, {16, 1}, {32, 0}, {64, 0}, {128, 1}};
    // Collects the fields that were shown. The loop alone would not notice a field left out;
    // comparing the sizes afterwards does.
    std::set<unsigned> seen;
    for (InfoBox::Call const& call : GetInfoBox()->calls()) {
        if (call.kind != InfoBox::Call::Show)
            continue;
        seen.insert(call.field);
        auto const expected = flags.find(call.field);
        // A field outside the table fails here, before the iterator is read.
        ASSERT_NE(flags.end(), expected) << "field " << call.field;
        EXPECT_EQ(expected->second, call.flag) << "field " << call.field;
    }
    EXPECT_EQ(flags.size(), seen.size());
    driver->release(GeoPoint2D(10, 8));
}

TEST_F(ToolGradeRotateTest, TheAltDialogsAngleIsBoundToATurnEitherWay)
{
    answerDialog(false, QStringList(), [](QDialog& dialog) {
        // Both ends of the range are tested with a value on the limit and one 0.01 beyond it, so a
        // full turn is allowed in either direction.
        expectBound(dialog, "editAngle", "360", "360.01");
        expectBound(dialog, "editAngle", "-360", "-360.01");
        EXPECT_FALSE(validatorAccepts(dialog, "editAngle", QString()));
    });
    driver->key(Qt::Key_Alt, true);
    driver->press(kPoint, Qt::LeftButton, Qt::AltModifier);
    driver->release(kPoint, Qt::LeftButton, Qt::AltModifier);
    driver->key(Qt::Key_Alt, false);
    // The checks above run inside the dialog's callback; the count proves that the dialog did open
    // and that they were executed.
    EXPECT_EQ(1, dialogs);
    EXPECT_EQ(0, stack()->count());
}

// With Alt held a press of any button asks for the angle, which opens selected with the focus.
TEST_F(ToolGradeRotateTest, WithAltEveryButtonOpensTheDialogAndStops)
{
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(testing::Message() << "button " << button);
        // The counter adds up over the loop, so it is reset to let the check below expect exactly
        // one dialog per button.
        dialogs = 0;
        answerDialog(false, QStringList(), [](QDialog& dialog) {
            QLineEdit* angle = dialog.findChild<QLineEdit*>(QStringLiteral("editAngle"));
            ASSERT_NE(nullptr, angle);
            EXPECT_EQ(angle, dialog.focusWidget());
            EXPECT_EQ(angle->text(), angle->selectedText());
        });
        // Setting a pivot first puts one line into the scene, and its disappearance then shows
        // that the tool stopped.
        driver->click(kPoint);
        ASSERT_EQ(1, lines());
        driver->key(Qt::Key_Alt, true);
        QMouseEvent press(QEvent::MouseButtonPress, driver->viewPoint(kPoint), button, button, Qt::AltModifier);
        // Cleared because Qt creates the event as accepted; only then does the later check prove
        // that the tool took the press.
        press.setAccepted(false);
        tool->mousePressEvent(view.get(), &press);
        driver->key(Qt::Key_Alt, false);
        EXPECT_EQ(1, dialogs);
        EXPECT_TRUE(press.isAccepted());
        EXPECT_EQ(0, lines()) << "stopped";
        EXPECT_EQ(0, stack()->count());
    }
}

TEST_F(ToolGradeRotateTest, AnAltPressInAnotherViewAfterThePivotStops)
{
    // The pivot's line is the evidence here: it has to vanish although the press arrives through a
    // view other than the one holding the pivot.
    driver->click(kPoint);
    ASSERT_EQ(1, lines());
    EXPECT_FALSE(altPressInAnotherView(tool));
    EXPECT_EQ(0, lines()) << "stopped";
}

} // namespace
