#include "ToolTesting.h"

#include <ToolCreateSegment.h>

#include <QorCore/DialogScript.h>
#include <QorCore/InfoBox.h>
#include <QorCore/QorDialog.h>
#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/LineObject.h>
#include <Shapeview/AddSegmentCommand.h>
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/DocumentScene.h>
#include <TestSupport/DocumentBuilders.h>

#include <cmath>

using namespace QorSystem;
using QorSystem::Testing::ToolFixture;

namespace {
struct DrawnLine
{
    GeoPoint2D from;
    GeoPoint2D to;
};

class SegmentToolTest : public ToolFixture
{
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        CommandRecorder::instance()->clear();
        DialogScript::instance()->clear();
        DialogScript::instance()->install();
        tool = use("line");
        ASSERT_TRUE(tool);
    }

    void TearDown() override
    {
        QorDialog::setExecHook(QorDialog::ExecHook());
        ToolFixture::TearDown();
    }

    // Every line of every piece, in document order.
    QList<DrawnLine> lines() const
    {
        QList<DrawnLine> drawn;
        for (PiecePatPtr const& piece : document->pieces())
            for (LineObject* line : piece->group()->lines())
                drawn.append(DrawnLine{line->getV1()->position(), line->getV2()->position()});
        return drawn;
    }

    void expectOneLine(GeoPoint2D const& from, GeoPoint2D const& to, double tolerance = 0.11)
    {
        QList<DrawnLine> drawn = lines();
        ASSERT_EQ(1, drawn.size());
        EXPECT_NEAR(from.x(), drawn[0].from.x(), tolerance);
        EXPECT_NEAR(from.y(), drawn[0].from.y(), tolerance);
        EXPECT_NEAR(to.x(), drawn[0].to.x(), tolerance);
        EXPECT_NEAR(to.y(), drawn[0].to.y(), tolerance);
    }

    boost::shared_ptr<AbstractTool> tool;
};
} // namespace

TEST_F(SegmentToolTest, DragDrawsOneUndoableSegment)
{
    EXPECT_EQ(QStringLiteral("Segment"), tool->toolTip());
    ASSERT_EQ(1u, tool->shortcut().size());
    EXPECT_EQ(Qt::Key_S, tool->shortcut()[0]);

    driver->press(GeoPoint2D(0, 0));
    EXPECT_TRUE(GetInfoBox()->isShown(4) && GetInfoBox()->isShown(8) && GetInfoBox()->isShown(16));
    driver->move(GeoPoint2D(5, 0));
    driver->move(GeoPoint2D(10, 0));
    EXPECT_NEAR(10.0, GetInfoBox()->value(16), 0.11);
    driver->release(GeoPoint2D(10, 0));

    ASSERT_EQ(1, stack()->count());
    EXPECT_NE(nullptr, dynamic_cast<AddSegmentCommand const*>(stack()->command(0)));
    expectOneLine(GeoPoint2D(0, 0), GeoPoint2D(10, 0));
    EXPECT_FALSE(GetInfoBox()->isShown(4) || GetInfoBox()->isShown(8) || GetInfoBox()->isShown(16));
    ASSERT_FALSE(view->scene()->activateCalls().isEmpty());
    EXPECT_TRUE(view->scene()->activateCalls().last().flag);
    EXPECT_EQ(document->pieces().first(), view->scene()->activateCalls().last().piece);

    stack()->undo();
    EXPECT_TRUE(lines().isEmpty());
    stack()->redo();
    expectOneLine(GeoPoint2D(0, 0), GeoPoint2D(10, 0));
}

TEST_F(SegmentToolTest, ClickMoveClickEndsAtTheLastMove)
{
    driver->click(GeoPoint2D(0, 0));
    EXPECT_EQ(0, stack()->count());
    driver->move(GeoPoint2D(0, 8));
    // The second press ends the line where the move put it, not where this press is.
    driver->press(GeoPoint2D(3, 3));
    driver->release(GeoPoint2D(3, 3));
    expectOneLine(GeoPoint2D(0, 0), GeoPoint2D(0, 8));
}

TEST_F(SegmentToolTest, TwoPressesAtOneSpotCreateNothing)
{
    driver->click(GeoPoint2D(2, 2));
    driver->click(GeoPoint2D(2, 2));
    EXPECT_EQ(0, stack()->count());
    EXPECT_EQ(1, CommandRecorder::instance()->count(QStringLiteral("AddSegmentCommand::create")));
}

TEST_F(SegmentToolTest, ACommandThatAnswersNullPushesNothing)
{
    CommandRecorder::instance()->refuseNext(QStringLiteral("AddSegmentCommand::create"));
    driver->drag(GeoPoint2D(0, 0), GeoPoint2D(10, 0));
    EXPECT_EQ(0, stack()->count());
    EXPECT_TRUE(view->scene()->activateCalls().isEmpty());
    // Idle again: a new gesture draws.
    driver->drag(GeoPoint2D(0, 0), GeoPoint2D(10, 0));
    EXPECT_EQ(1, stack()->count());
}

// The Shift state that reaches the command is that of the event that ends the segment.
TEST_F(SegmentToolTest, TheEndingEventsShiftIsPassedOn)
{
    enum Ending { Release, SecondPress };
    struct Case
    {
        char const* name;
        Ending ending;
        Qt::KeyboardModifiers duringMove;
        Qt::KeyboardModifiers atEnd;
        char const* passed;
    };
    const Case cases[] = {
        {"release with Shift", Release, Qt::ShiftModifier, Qt::ShiftModifier, "shift 1"},
        {"release without Shift after a drag with it", Release, Qt::ShiftModifier, Qt::NoModifier, "shift 0"},
        {"second press with Shift", SecondPress, Qt::NoModifier, Qt::ShiftModifier, "shift 1"},
        {"second press without Shift after a move with it", SecondPress, Qt::ShiftModifier, Qt::NoModifier,
         "shift 0"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CommandRecorder::instance()->clear();
        int before = stack()->count();
        if (c.ending == Release) {
            driver->press(GeoPoint2D(0, 0));
            driver->move(GeoPoint2D(10, 1), c.duringMove);
            driver->release(GeoPoint2D(10, 1), Qt::LeftButton, c.atEnd);
        } else {
            driver->click(GeoPoint2D(0, 0));
            driver->move(GeoPoint2D(10, 1), c.duringMove);
            driver->press(GeoPoint2D(10, 1), Qt::LeftButton, c.atEnd);
            driver->release(GeoPoint2D(10, 1), Qt::LeftButton, c.atEnd);
        }
        EXPECT_EQ(before + 1, stack()->count());
        ASSERT_EQ(1, CommandRecorder::instance()->count(QStringLiteral("AddSegmentCommand::create")));
        EXPECT_TRUE(CommandRecorder::instance()->calls().last().arguments.endsWith(QLatin1String(c.passed)))
            << CommandRecorder::instance()->calls().last().arguments.toStdString();
    }
}

TEST_F(SegmentToolTest, ShiftRoundsTheAngleKeepingTheDistance)
{
    driver->press(GeoPoint2D(0, 0));
    driver->move(GeoPoint2D(10, 1), Qt::ShiftModifier);
    driver->release(GeoPoint2D(10, 1), Qt::LeftButton, Qt::ShiftModifier);
    QList<DrawnLine> drawn = lines();
    ASSERT_EQ(1, drawn.size());
    GeoPoint2D vector = drawn[0].to - drawn[0].from;
    EXPECT_NEAR(0.0, vector.y(), 1e-9);
    EXPECT_NEAR(std::hypot(10.0, 1.0), vector.module(), 0.15);
}

TEST_F(SegmentToolTest, ShiftKeyRecomputesTheEndWithoutAMove)
{
    driver->press(GeoPoint2D(0, 0));
    driver->move(GeoPoint2D(10, 1));
    EXPECT_NEAR(1.0, GetInfoBox()->value(8), 0.11);
    tool->onKeyChanged(true, Qt::Key_Shift);
    EXPECT_NEAR(0.0, GetInfoBox()->value(8), 1e-9);
    tool->onKeyChanged(false, Qt::Key_Shift);
    EXPECT_NEAR(1.0, GetInfoBox()->value(8), 0.11);
}

// Only Shift turns the end: Control pressed while drawing leaves it where the mouse put it.
TEST_F(SegmentToolTest, OtherKeysLeaveTheEndAlone)
{
    driver->press(GeoPoint2D(0, 0));
    driver->move(GeoPoint2D(10, 1));
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Control));
    EXPECT_NEAR(1.0, GetInfoBox()->value(8), 0.11);
}

// The press that ends a line is taken.
TEST_F(SegmentToolTest, ThePressThatEndsALineIsTaken)
{
    driver->press(GeoPoint2D(0, 0));
    driver->move(GeoPoint2D(4, 3));
    QMouseEvent press(QEvent::MouseButtonPress, driver->viewPoint(GeoPoint2D(4, 3)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    press.setAccepted(false);
    tool->mousePressEvent(view.get(), &press);
    EXPECT_TRUE(press.isAccepted());
    EXPECT_EQ(1, stack()->count());
}

// The start lies on a piece's corner off the 2 cm grid, so it keeps its place while the end
// follows the grid's steps from it. Ends computed by hand: the mouse goes onto the grid, Shift
// turns it to the rounded angle about the start, and the end then moves by the start's offset
// from its grid point (0.3, 0.3), after being put on the grid again at an axis angle only.
// The grid end (-6, 0) lies just below the start's axis (-180 degrees), (-14, 2) just above (180).
TEST_F(SegmentToolTest, GridKeepsAnOffGridSegmentOnWholeSteps)
{
    struct Case
    {
        char const* name;
        Qt::KeyboardModifiers modifiers;
        GeoPoint2D mouse;
        GeoPoint2D end;
    };
    const Case cases[] = {
        {"no Shift: the end keeps the start's offset", Qt::NoModifier, GeoPoint2D(6.9, 3.2), GeoPoint2D(6.3, 4.3)},
        {"Shift at 0 degrees", Qt::ShiftModifier, GeoPoint2D(6.9, 0.9), GeoPoint2D(6.3, 0.3)},
        {"Shift at 90 degrees", Qt::ShiftModifier, GeoPoint2D(0.9, 6.9), GeoPoint2D(0.3, 6.3)},
        {"Shift at -180 degrees", Qt::ShiftModifier, GeoPoint2D(-5.1, 0.9), GeoPoint2D(-5.7, 0.3)},
        {"Shift at 180 degrees", Qt::ShiftModifier, GeoPoint2D(-13.9, 1.1), GeoPoint2D(-13.7, 0.3)},
        {"Shift at -90 degrees", Qt::ShiftModifier, GeoPoint2D(0.9, -5.1), GeoPoint2D(0.3, -5.7)},
        {"Shift at 45 degrees: not aligned", Qt::ShiftModifier, GeoPoint2D(6.4, 6.1), GeoPoint2D(6.0, 6.0)},
    };
    const GeoPoint2D start(0.3, 0.3);
    Testing::addSquare(*document, start.x(), start.y(), 1.0);
    DocumentView::setSnapToGrid(true);
    DocumentView::setGridSize(2.0);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CommandRecorder::instance()->clear();
        driver->press(start);
        driver->move(c.mouse, c.modifiers);
        driver->release(c.mouse, Qt::LeftButton, c.modifiers);
        ASSERT_EQ(1, CommandRecorder::instance()->count(QStringLiteral("AddSegmentCommand::create")));
        ASSERT_FALSE(lines().isEmpty());
        DrawnLine drawn = lines().last();
        EXPECT_NEAR(start.x(), drawn.from.x(), 1e-9);
        EXPECT_NEAR(start.y(), drawn.from.y(), 1e-9);
        EXPECT_NEAR(c.end.x(), drawn.to.x(), 1e-6);
        EXPECT_NEAR(c.end.y(), drawn.to.y(), 1e-6);
    }
}

// Aligning to the grid also moves the stored mouse position by the start's offset from its grid
// point, (-0.3, -0.3): Shift then snaps (6.6, 2.9) onto the grid point (6, 2), turned to 15
// degrees about the start when pressed, kept as it is when released.
TEST_F(SegmentToolTest, GridMovesTheStoredPositionThatShiftSnapsAgain)
{
    const GeoPoint2D start(0.3, 0.3);
    Testing::addSquare(*document, start.x(), start.y(), 1.0);
    DocumentView::setSnapToGrid(true);
    DocumentView::setGridSize(2.0);
    driver->press(start);
    driver->move(GeoPoint2D(6.9, 3.2));
    EXPECT_NEAR(6.0, GetInfoBox()->value(4), 1e-6);
    EXPECT_NEAR(4.0, GetInfoBox()->value(8), 1e-6);
    const double length = std::hypot(5.7, 1.7);
    const double turned = 15.0 * M_PI / 180.0;
    tool->onKeyChanged(true, Qt::Key_Shift);
    EXPECT_NEAR(length * std::cos(turned), GetInfoBox()->value(4), 1e-6);
    EXPECT_NEAR(length * std::sin(turned), GetInfoBox()->value(8), 1e-6);
    tool->onKeyChanged(false, Qt::Key_Shift);
    EXPECT_NEAR(5.7, GetInfoBox()->value(4), 1e-6);
    EXPECT_NEAR(1.7, GetInfoBox()->value(8), 1e-6);
}

TEST_F(SegmentToolTest, GridOfNoSizeNeverGivesNonFiniteCoordinates)
{
    DocumentView::setSnapToGrid(true);
    for (double step : {0.0, -1.0}) {
        SCOPED_TRACE(step);
        DocumentView::setGridSize(step);
        driver->drag(GeoPoint2D(0, 0), GeoPoint2D(4, 3));
        for (DrawnLine const& line : lines()) {
            EXPECT_TRUE(std::isfinite(line.to.x()) && std::isfinite(line.to.y()));
        }
    }
    EXPECT_EQ(2, stack()->count());
}

TEST_F(SegmentToolTest, PressInAnotherViewStartsThereAndMovesElsewhereOnlySnap)
{
    std::unique_ptr<DocumentView> const second = newView(document);
    ViewDriver secondDriver(*second);
    second->setCurrentTool(tool);

    driver->press(GeoPoint2D(0, 0));
    driver->release(GeoPoint2D(0, 0));
    secondDriver.move(GeoPoint2D(9, 9));
    EXPECT_NEAR(0.0, GetInfoBox()->value(16), 1e-9);

    secondDriver.press(GeoPoint2D(1, 1));
    secondDriver.move(GeoPoint2D(1, 6));
    secondDriver.release(GeoPoint2D(1, 6));
    expectOneLine(GeoPoint2D(1, 1), GeoPoint2D(1, 6));
    second->setCurrentTool(boost::shared_ptr<AbstractTool>());
}

TEST_F(SegmentToolTest, AltOpensTheOffsetDialogWithAnyButton)
{
    DialogScript::Answer answer{true, {{QStringLiteral("editDistanceX"), QStringLiteral("3")},
                                        {QStringLiteral("editDistanceY"), QStringLiteral("4")}}};
    DialogScript::instance()->enqueue(answer);
    driver->key(Qt::Key_Alt, true);
    driver->press(GeoPoint2D(2, 2), Qt::RightButton, Qt::AltModifier);
    ASSERT_EQ(QStringList{QStringLiteral("Draw Segment")}, DialogScript::instance()->answeredTitles());
    expectOneLine(GeoPoint2D(2, 2), GeoPoint2D(5, 6), 0.01);
    // The tool stopped: option mode is over until Alt is pressed again.
    driver->drag(GeoPoint2D(0, 10), GeoPoint2D(10, 10));
    EXPECT_EQ(2, stack()->count());
}

// A left press while idle is taken; a press in option mode is taken too, without a cursor
// refresh, and its segment is made without Shift even when Shift is held.
TEST_F(SegmentToolTest, PressesAreTakenAndTheOffsetSegmentIgnoresShift)
{
    expectPressTakenWithCursorUpdate(*tool, GeoPoint2D(0, 0));
    tool->stop();

    DialogScript::instance()->enqueue(DialogScript::Answer{
        true, {{QStringLiteral("editDistanceX"), QStringLiteral("3")}, {QStringLiteral("editDistanceY"), QStringLiteral("4")}}});
    tool->onKeyChanged(true, Qt::Key_Alt);
    int const updates = view->cursorUpdates();
    QMouseEvent press(QEvent::MouseButtonPress, driver->viewPoint(GeoPoint2D(2, 2)), Qt::RightButton,
                      Qt::RightButton, Qt::AltModifier | Qt::ShiftModifier);
    press.setAccepted(false);
    tool->mousePressEvent(view.get(), &press);
    EXPECT_TRUE(press.isAccepted());
    EXPECT_EQ(updates, view->cursorUpdates());
    ASSERT_EQ(1, CommandRecorder::instance()->count(QStringLiteral("AddSegmentCommand::create")));
    EXPECT_TRUE(CommandRecorder::instance()->calls().last().arguments.endsWith(QLatin1String("shift 0")));
    expectOneLine(GeoPoint2D(2, 2), GeoPoint2D(5, 6), 0.01);
}

// Alt while a line is under way: the dialog starts from that line's vector, and the segment
// starts at the press, not at the old line's start.
TEST_F(SegmentToolTest, AltWhileDrawingOffersTheLinesVectorFromThePress)
{
    driver->press(GeoPoint2D(0, 0));
    driver->move(GeoPoint2D(4, 3));
    DialogScript::instance()->enqueue(DialogScript::Answer{true, {}});
    driver->key(Qt::Key_Alt, true);
    driver->press(GeoPoint2D(10, 10), Qt::LeftButton, Qt::AltModifier);
    ASSERT_EQ(QStringList{QStringLiteral("Draw Segment")}, DialogScript::instance()->answeredTitles());
    expectOneLine(GeoPoint2D(10, 10), GeoPoint2D(14, 13));
    EXPECT_FALSE(GetInfoBox()->isShown(16)) << "the line under way is dropped";
}

// Alt while a line from a point away from the origin is under way: the dialog starts from the
// line's vector, its end less its start.
TEST_F(SegmentToolTest, AltWhileDrawingOffersTheVectorOfALineAwayFromTheOrigin)
{
    driver->press(GeoPoint2D(1, 2));
    driver->move(GeoPoint2D(5, 5));
    DialogScript::instance()->enqueue(DialogScript::Answer{true, {}});
    driver->key(Qt::Key_Alt, true);
    driver->press(GeoPoint2D(10, 10), Qt::LeftButton, Qt::AltModifier);
    expectOneLine(GeoPoint2D(10, 10), GeoPoint2D(14, 13));
}

// An offset counts as zero while each coordinate is below 0.0001: 0.000099 asks for no
// segment, 0.000101 does.
TEST_F(SegmentToolTest, AnOffsetBelowATenThousandthInEachCoordinateIsZero)
{
    struct Case
    {
        char const* x;
        char const* y;
        int commands;
    };
    const Case cases[] = {{"0.000099", "0", 0}, {"0", "0.000099", 0}, {"0.000101", "0", 1}, {"0", "0.000101", 1}};
    int asked = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        DialogScript::instance()->enqueue(DialogScript::Answer{
            true, {{QStringLiteral("editDistanceX"), QString::fromLatin1(c.x)},
                   {QStringLiteral("editDistanceY"), QString::fromLatin1(c.y)}}});
        tool->onKeyChanged(true, Qt::Key_Alt);
        driver->press(GeoPoint2D(2, 2), Qt::LeftButton, Qt::AltModifier);
        EXPECT_EQ(0u, DialogScript::instance()->pending());
        asked += c.commands;
        EXPECT_EQ(asked, CommandRecorder::instance()->count(QStringLiteral("AddSegmentCommand::create")));
    }
}

// Alt while idle: the dialog starts from a zero offset, so accepting it as it opens draws nothing.
TEST_F(SegmentToolTest, AltWhileIdleOffersAZeroOffset)
{
    DialogScript::instance()->enqueue(DialogScript::Answer{true, {}});
    driver->key(Qt::Key_Alt, true);
    driver->press(GeoPoint2D(10, 10), Qt::LeftButton, Qt::AltModifier);
    ASSERT_EQ(QStringList{QStringLiteral("Draw Segment")}, DialogScript::instance()->answeredTitles());
    EXPECT_EQ(0, stack()->count());
}

// None of these offsets draws: the tool stops and the next Alt press opens the dialog again.
TEST_F(SegmentToolTest, OffsetsThatDrawNothing)
{
    struct Case
    {
        char const* name;
        DialogScript::Answer answer;
    };
    const Case cases[] = {
        {"cancelled", {false, {}}},
        {"zero length", {true, {{QStringLiteral("editLength"), QStringLiteral("0")}}}},
        // Opening mode with a zero length has no angle: the dialog answers no offset.
        {"opening of a zero length",
         {true, {{QStringLiteral("editLength"), QStringLiteral("0")}, {QStringLiteral("editOpening"), QStringLiteral("5")}}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DialogScript::instance()->enqueue(c.answer);
        tool->onKeyChanged(true, Qt::Key_Alt);
        driver->press(GeoPoint2D(2, 2), Qt::LeftButton, Qt::AltModifier);
        EXPECT_EQ(0u, DialogScript::instance()->pending());
        EXPECT_EQ(0, stack()->count());
        EXPECT_TRUE(lines().isEmpty());
    }
    EXPECT_EQ(3, DialogScript::instance()->answeredTitles().size());
}
