#include "ShapeToolTesting.h"

#include <ToolBase.h>

#include <Shapebase/PieceEditor.h>
#include <Shapebase/QorContour.h>

#include <QorCore/InfoBox.h>
#include <QorCore/Logger.h>
#include <QorCore/QorLocale.h>

#include <QGraphicsLineItem>

#include <cmath>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

class AlignToolsTest : public DrawingToolTest
{
protected:
    void SetUp() override
    {
        DrawingToolTest::SetUp();
        Sinks::clearAll();
        fixed = addSquare(*document, 0, 0, 10);
        moving = addSquare(*document, 20, 0.3, 5);
        fixed->group()->setSelected(true);
    }

    // The points of the second square, whose corners the tests move.
    bool movingHas(GeoPoint2D const& p) const
    {
        for (GeoPoint2D const& q : outline(document->pieces().last()))
            if (q.distance(p) < 1e-6)
                return true;
        return false;
    }

    int pivots() const
    {
        int count = 0;
        for (QGraphicsItem* item : view->scene()->items())
            count += dynamic_cast<ToolBase::PointPivotItem*>(item) ? 1 : 0;
        return count;
    }

    QGraphicsLineItem* band() const
    {
        for (QGraphicsItem* item : view->scene()->items())
            if (QGraphicsLineItem* line = dynamic_cast<QGraphicsLineItem*>(item))
                return line;
        return nullptr;
    }

    int aligns() const { return CommandRecorder::instance()->count(QStringLiteral("AlignmentCommand::create")); }

    PiecePatPtr fixed;
    PiecePatPtr moving;
};

} // namespace

TEST_F(AlignToolsTest, AlignXMovesTheSecondPointOntoTheHorizontalThroughThePivot)
{
    use("alignx");
    EXPECT_EQ(QStringLiteral("Align Two Points in X"), tool->toolTip());
    driver->click(GeoPoint2D(0.1, 0.1));
    EXPECT_EQ(1, pivots());
    EXPECT_EQ(Qt::CrossCursor, cursorOf(*tool));
    driver->click(GeoPoint2D(20.1, 0.4));
    ASSERT_EQ(1, stack()->count());
    EXPECT_TRUE(movingHas(GeoPoint2D(20, 0)));
    EXPECT_EQ(0, pivots()) << "the next click sets a new pivot";
    stack()->undo();
    EXPECT_TRUE(movingHas(GeoPoint2D(20, 0.3)));
}

TEST_F(AlignToolsTest, ShiftKeepsThePivotForAThirdPoint)
{
    use("alignx");
    driver->click(GeoPoint2D(0, 0));
    driver->click(GeoPoint2D(20, 0.3), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(1, pivots());
    EXPECT_EQ(QorCursor::crossplus().shape(), cursorOf(*tool));
    driver->click(GeoPoint2D(25, 5.3));
    EXPECT_TRUE(movingHas(GeoPoint2D(20, 0)) && movingHas(GeoPoint2D(25, 0)));
    EXPECT_EQ(2, stack()->count());
    EXPECT_EQ(0, pivots());
}

TEST_F(AlignToolsTest, AClickOnEmptySpaceKeepsThePivot)
{
    use("alignx");
    driver->click(GeoPoint2D(0, 0));
    driver->click(GeoPoint2D(-5, -5));
    EXPECT_EQ(0, aligns());
    EXPECT_EQ(1, pivots());
    driver->click(GeoPoint2D(20, 0.3));
    EXPECT_TRUE(movingHas(GeoPoint2D(20, 0)));
}

TEST_F(AlignToolsTest, AlignYPassesTheVerticalThroughThePivot)
{
    use("aligny");
    EXPECT_EQ(QStringLiteral("Align Two Points in Y"), tool->toolTip());
    driver->click(GeoPoint2D(10, 10));
    driver->click(GeoPoint2D(20, 0.3));
    EXPECT_TRUE(movingHas(GeoPoint2D(10, 0.3)));
    EXPECT_TRUE(CommandRecorder::instance()->calls().last().arguments.endsWith(QStringLiteral("ref (10, 10)")));
}

TEST_F(AlignToolsTest, WithoutASelectionOnlyTheHintIsShown)
{
    use("alignx");
    fixed->group()->setSelected(false);
    driver->click(GeoPoint2D(0, 0));
    EXPECT_EQ(0, pivots());
    ASSERT_EQ(1u, Sinks::hintLines(2).size());
    EXPECT_EQ(L"No piece selected", Sinks::hintLines(2)[0]);
}

TEST_F(AlignToolsTest, ShiftBandEndsAtTheRoundedAngleAndAlignsThePointThere)
{
    use("align");
    EXPECT_EQ(QStringLiteral("Align Points"), tool->toolTip());
    driver->press(GeoPoint2D(0, 0));
    ASSERT_NE(nullptr, band());
    EXPECT_EQ(Qt::DashLine, band()->pen().style());
    // Near the corner (20, 0.3) but not on it.
    GeoPoint2D pointer = onPixel(GeoPoint2D(20.3, 0.1));
    driver->move(pointer, Qt::ShiftModifier);
    EXPECT_TRUE(band()->isVisible());
    EXPECT_NEAR(0.0, band()->line().dy(), 1e-9) << "turned to 0 degrees";
    EXPECT_NEAR(pointer.module(), band()->line().dx(), 1e-9) << "the unsnapped pointer";
    EXPECT_NEAR(band()->line().dx(), GetInfoBox()->value(4), 1e-9);
    EXPECT_TRUE(GetInfoBox()->isShown(4) && GetInfoBox()->isShown(8));
    driver->release(pointer, Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(1, stack()->count());
    EXPECT_TRUE(movingHas(GeoPoint2D(20, 0)));
    EXPECT_EQ(nullptr, band());
    EXPECT_FALSE(GetInfoBox()->isShown(4) || GetInfoBox()->isShown(8));
}

TEST_F(AlignToolsTest, WithoutShiftTheBandSnapsAndItsEndStaysPut)
{
    use("align");
    driver->press(GeoPoint2D(0, 0));
    driver->move(GeoPoint2D(20.2, 0.5));
    EXPECT_NEAR(0.3, GetInfoBox()->value(8), 1e-9) << "snapped onto the corner";
    driver->release(GeoPoint2D(20.2, 0.5));
    EXPECT_EQ(1, aligns());
    EXPECT_EQ(0, stack()->count()) << "the point lies on the band's line already";
}

TEST_F(AlignToolsTest, ClickMoveClickBehavesLikeADrag)
{
    use("align");
    driver->click(GeoPoint2D(0, 0));
    ASSERT_NE(nullptr, band()) << "a click without drag keeps the band";
    driver->move(GeoPoint2D(20, 0.3), Qt::ShiftModifier);
    driver->click(GeoPoint2D(20, 0.3));
    EXPECT_TRUE(movingHas(GeoPoint2D(20, 0)));
    EXPECT_EQ(nullptr, band());
}

TEST_F(AlignToolsTest, BandsFromOrToNothingAlignNothing)
{
    use("align");
    driver->press(GeoPoint2D(-5, -5));
    EXPECT_EQ(nullptr, band()) << "a press that snaps to nothing";
    driver->press(GeoPoint2D(0, 0));
    driver->move(GeoPoint2D(-5, -5), Qt::ShiftModifier);
    driver->release(GeoPoint2D(-5, -5), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(0, aligns());
    EXPECT_EQ(nullptr, band());
}

// A grid point is no snap kind: with the grid on or off, a press that snaps to nothing
// places no pivot, and once the pivot stands only a point is aligned.
TEST_F(AlignToolsTest, TheGridGivesNeitherThePivotNorThePointToAlign)
{
    use("alignx");
    for (bool grid : {false, true}) {
        SCOPED_TRACE(grid ? "grid on" : "grid off");
        DocumentView::setSnapToGrid(grid);
        DocumentView::setGridSize(1.0);
        driver->click(GeoPoint2D(-3.2, -4.1)); // empty space
        EXPECT_EQ(0, pivots());
    }
    driver->click(GeoPoint2D(0.1, 0.1));
    ASSERT_EQ(1, pivots());
    driver->click(GeoPoint2D(-5.2, -5.1)); // empty space, grid on
    EXPECT_EQ(0, aligns());
    EXPECT_EQ(1, pivots());
    driver->click(GeoPoint2D(20.1, 0.4));
    ASSERT_EQ(1, stack()->count());
    EXPECT_TRUE(movingHas(GeoPoint2D(20, 0)));
}

TEST_F(AlignToolsTest, TheBandStartsHiddenWithZeroOnThePanel)
{
    use("align");
    GetInfoBox()->clear();
    GetInfoBox()->showValue(4, 7.0, 1);
    GetInfoBox()->showValue(8, 7.0, 1);
    driver->press(GeoPoint2D(20, 0.3));
    ASSERT_NE(nullptr, band());
    EXPECT_FALSE(band()->isVisible());
    EXPECT_EQ(Qt::DashLine, band()->pen().style());
    for (unsigned field : {4u, 8u}) {
        EXPECT_TRUE(GetInfoBox()->isShown(field)) << field;
        EXPECT_EQ(0.0, GetInfoBox()->value(field)) << field;
    }
    tool->stop();
}

TEST_F(AlignToolsTest, ShiftRoundsTheBandsAngleAboutAStartAwayFromTheOrigin)
{
    use("align");
    GeoPoint2D const start(10, 10); // a corner of the fixed square
    driver->press(start);
    ASSERT_NE(nullptr, band());
    // About 21.8 degrees from the start, rounded to the 15-degree step; the length stays.
    GeoPoint2D const pointer = onPixel(GeoPoint2D(20, 14));
    driver->move(pointer, Qt::ShiftModifier);
    QLineF const line = band()->line();
    EXPECT_NEAR(start.x(), line.x1(), 1e-9);
    EXPECT_NEAR(start.y(), line.y1(), 1e-9);
    EXPECT_NEAR(15.0, std::atan2(line.dy(), line.dx()) * 180.0 / 3.14159265358979323846, 1e-6);
    EXPECT_NEAR(pointer.distance(start), line.length(), 1e-9);
    tool->stop();
}

TEST_F(AlignToolsTest, TheBandShowsUnderACentimetreAndOnlyTheLeftReleaseEndsIt)
{
    use("align");
    int const updates = view->cursorUpdates();
    driver->press(GeoPoint2D(0, 0));
    EXPECT_EQ(updates + 1, view->cursorUpdates()) << "the press updates the cursor";
    ASSERT_NE(nullptr, band());
    driver->move(onPixel(GeoPoint2D(0.8, 0)), Qt::ShiftModifier);
    EXPECT_TRUE(band()->isVisible()) << "0.8 cm long";
    // As in the Shift test above: the band turned to 0 degrees near the corner (20, 0.3).
    GeoPoint2D const pointer = onPixel(GeoPoint2D(20.3, 0.1));
    driver->move(pointer, Qt::ShiftModifier);
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton})
        driver->release(pointer, button, Qt::ShiftModifier);
    EXPECT_EQ(0, stack()->count());
    ASSERT_NE(nullptr, band()) << "another button's release leaves the band";
    driver->release(pointer, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(1, stack()->count());
    EXPECT_TRUE(movingHas(GeoPoint2D(20, 0)));

    // Every left press is accepted, also one on nothing.
    QMouseEvent press(QEvent::MouseButtonPress, driver->viewPoint(GeoPoint2D(-30, -30)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    press.setAccepted(false);
    tool->mousePressEvent(view.get(), &press);
    EXPECT_TRUE(press.isAccepted());
}

TEST_F(AlignToolsTest, StopDropsThePivotAndShiftAndLeftPressesAndReleasesAreAccepted)
{
    use("alignx");
    auto event = [&](QEvent::Type type, GeoPoint2D const& at, Qt::MouseButton button) {
        return takes(*tool, type, at, button);
    };
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Shift)) << "no scene before the first press";
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        EXPECT_FALSE(event(QEvent::MouseButtonPress, GeoPoint2D(0, 0), button));
        EXPECT_FALSE(event(QEvent::MouseButtonRelease, GeoPoint2D(0, 0), button));
    }
    EXPECT_EQ(0, pivots());
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Shift)) << "other buttons set no scene";

    fixed->group()->setSelected(false);
    EXPECT_TRUE(event(QEvent::MouseButtonPress, GeoPoint2D(0, 0), Qt::LeftButton));
    fixed->group()->setSelected(true);
    EXPECT_TRUE(event(QEvent::MouseButtonPress, GeoPoint2D(-5, -5), Qt::LeftButton));
    EXPECT_TRUE(event(QEvent::MouseButtonPress, GeoPoint2D(0, 0), Qt::LeftButton));
    EXPECT_TRUE(event(QEvent::MouseButtonRelease, GeoPoint2D(0, 0), Qt::LeftButton));
    ASSERT_EQ(1, pivots());
    EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Shift));
    EXPECT_EQ(QorCursor::crossplus().shape(), cursorOf(*tool));

    tool->stop();
    EXPECT_EQ(0, pivots());
    EXPECT_EQ(QorCursor::ufo().shape(), cursorOf(*tool));
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Shift)) << "stop clears the scene";

    // A new pivot, then the aligning press: accepted, the pivot gone without Shift.
    EXPECT_TRUE(event(QEvent::MouseButtonPress, GeoPoint2D(0, 0), Qt::LeftButton));
    EXPECT_TRUE(event(QEvent::MouseButtonPress, GeoPoint2D(20, 0.3), Qt::LeftButton));
    EXPECT_EQ(1, aligns());
    EXPECT_EQ(0, pivots());
}

// The band's mask takes the grid: without Shift an end over nothing lands on the grid; with
// Shift the end is the pointer itself at the rounded angle. A press on nothing starts no band,
// grid or not.
TEST_F(AlignToolsTest, WithTheGridOnTheBandsEndTakesTheGridUnlessShiftIsHeld)
{
    use("align");
    DocumentView::setSnapToGrid(true);
    DocumentView::setGridSize(1.0);
    double const step = QorLocale().lengthUnit().toCentimeter(1.0);
    driver->press(GeoPoint2D(-3.3, -4.2));
    EXPECT_EQ(nullptr, band()) << "a press on nothing";
    driver->release(GeoPoint2D(-3.3, -4.2));

    GeoPoint2D const start(10, 10);
    driver->press(start);
    ASSERT_NE(nullptr, band());
    GeoPoint2D const pointer = onPixel(GeoPoint2D(13.3, 15.2));
    driver->move(pointer);
    QLineF line = band()->line();
    EXPECT_NEAR(std::round(pointer.x() / step) * step, line.x2(), 1e-9);
    EXPECT_NEAR(std::round(pointer.y() / step) * step, line.y2(), 1e-9);
    EXPECT_NEAR(line.dx(), GetInfoBox()->value(4), 1e-9);
    EXPECT_NEAR(line.dy(), GetInfoBox()->value(8), 1e-9);

    // About 57.6 degrees from the start, turned to 60; the pointer's distance stays.
    driver->move(pointer, Qt::ShiftModifier);
    line = band()->line();
    EXPECT_NEAR(60.0, std::atan2(line.dy(), line.dx()) * 180.0 / 3.14159265358979323846, 1e-6);
    EXPECT_NEAR(pointer.distance(start), line.length(), 1e-9) << "not rounded to the grid";
    tool->stop();
}

// Visible from 0.0001 cm in x or in y: a band from a corner to a corner a hair nearer or
// farther, in x and in y, off both axes.
TEST_F(AlignToolsTest, TheBandShowsFromATenThousandthOfACentimetreInXOrInY)
{
    use("align");
    for (EndOffset const& c : tenThousandthOffsets()) {
        SCOPED_TRACE(testing::Message() << c.offset.x() << ", " << c.offset.y());
        GeoPoint2D const start(40, 10);
        GeoPoint2D const end = start + c.offset;
        PiecePatPtr tiny = showTinyPiece(start, end);
        driver->press(start);
        ASSERT_NE(nullptr, band());
        ASSERT_EQ(0.0, start.distance(GeoPoint2D(band()->line().p1())));
        driver->move(end);
        QLineF const line = band()->line();
        ASSERT_NEAR(c.offset.x(), line.dx(), 1e-12);
        ASSERT_NEAR(c.offset.y(), line.dy(), 1e-12);
        EXPECT_EQ(c.apart, band()->isVisible());
        tool->stop();
        document->removePiece(tiny);
    }
}

// A move only drags a band of its own scene: after a press on nothing there is none, and a
// band of another view stays as it was.
TEST_F(AlignToolsTest, AMoveWithoutABandOfItsSceneOnlyShowsTheSnap)
{
    use("align");
    driver->press(GeoPoint2D(-5, -5));
    driver->move(GeoPoint2D(-3, -4));
    EXPECT_EQ(nullptr, band()) << "a press on nothing";
    driver->release(GeoPoint2D(-3, -4));

    std::unique_ptr<DocumentView> const second = newView(document);
    ViewDriver secondDriver(*second);
    second->setCurrentTool(tool);
    driver->press(GeoPoint2D(0, 0));
    ASSERT_NE(nullptr, band());
    secondDriver.move(GeoPoint2D(20, 0.3), Qt::ShiftModifier);
    EXPECT_EQ(QLineF(0, 0, 0, 0), band()->line());
    EXPECT_FALSE(band()->isVisible());
    second->setCurrentTool(boost::shared_ptr<AbstractTool>());
    tool->stop();
}

// A band started by a click is ended by the next left press only.
TEST_F(AlignToolsTest, ARightOrMiddlePressLeavesABandStartedByAClick)
{
    use("align");
    driver->click(GeoPoint2D(0, 0));
    ASSERT_NE(nullptr, band());
    driver->move(GeoPoint2D(20, 0.3), Qt::ShiftModifier);
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(testing::Message() << "button " << button);
        EXPECT_FALSE(takes(*tool, QEvent::MouseButtonPress, GeoPoint2D(20, 0.3), button));
        EXPECT_NE(nullptr, band());
        EXPECT_EQ(0, aligns());
    }
    driver->click(GeoPoint2D(20, 0.3));
    EXPECT_EQ(1, aligns());
    EXPECT_TRUE(movingHas(GeoPoint2D(20, 0)));
    EXPECT_EQ(nullptr, band());
}

// With a snap zone of 0.6 cm, (20.5, 0.7) lies 0.4 from the moving square's bottom edge and
// 0.64 from its corner (20, 0.3): the aligning click snaps onto the edge point (20.5, 0.3),
// 0.5 from the corner, but the pick is taken at the raw position, which is the edge, so no
// point moves.
TEST_F(AlignToolsTest, TheAligningPickIsTakenAtTheRawPositionNotTheSnappedOne)
{
    DocumentView::setSnapZoneSize(6);
    use("alignx");
    driver->click(GeoPoint2D(0, 0));
    ASSERT_EQ(1, pivots());
    driver->click(GeoPoint2D(20.5, 0.7));
    EXPECT_EQ(1, aligns()) << "the click snapped onto a point";
    EXPECT_EQ(0, stack()->count());
    EXPECT_TRUE(movingHas(GeoPoint2D(20, 0.3)));
    EXPECT_EQ(0, pivots()) << "without Shift the pivot goes all the same";
}

// The two-point tools' moves ask for every snap kind, for the hint alone: an edge shows
// "Segment", whereas the aligning press's mask would show "Point" there.
TEST_F(AlignToolsTest, AMoveOfTheTwoPointToolsShowsTheSnapHintOfEveryKind)
{
    for (char const* id : {"alignx", "aligny"}) {
        SCOPED_TRACE(id);
        use(id);
        driver->click(GeoPoint2D(0, 0));
        driver->move(GeoPoint2D(5, 0.2));
        ASSERT_FALSE(view->instantInfoCalls().isEmpty());
        EXPECT_TRUE(view->instantInfoCalls().last().shown);
        EXPECT_EQ(DocumentView::snapInfoTexts().at(1), view->instantInfoCalls().last().text);
        tool->stop();
    }
}

// The two-point tools move the one point picked, not every point of the pick, and give the
// pivot as the reference.
TEST_F(AlignToolsTest, TheTwoPointToolsAskToMoveTheFirstPickedPointOnly)
{
    for (char const* id : {"alignx", "aligny"}) {
        SCOPED_TRACE(id);
        CommandRecorder::instance()->clear();
        use(id);
        driver->click(GeoPoint2D(10, 10));
        driver->click(GeoPoint2D(20, 0.3));
        ASSERT_EQ(1, aligns());
        QString const arguments = CommandRecorder::instance()->calls().last().arguments;
        EXPECT_TRUE(arguments.startsWith(QStringLiteral("all 0 "))) << arguments.toStdString();
        EXPECT_TRUE(arguments.endsWith(QStringLiteral("ref (10, 10)"))) << arguments.toStdString();
        stack()->undo();
        tool->stop();
    }
}

// The band tool takes the moves that drag its band and asks to move every point its pick
// holds (the two-point tools the first only).
TEST_F(AlignToolsTest, TheBandToolTakesItsMovesAndAsksToMoveEveryPickedPoint)
{
    use("align");
    GeoPoint2D const pointer = onPixel(GeoPoint2D(20.3, 0.1));
    driver->press(GeoPoint2D(0, 0));
    QMouseEvent move(QEvent::MouseMove, driver->viewPoint(pointer), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    move.setAccepted(false);
    tool->mouseMoveEvent(view.get(), &move);
    EXPECT_TRUE(move.isAccepted()) << "a move that drags the band is taken";
    driver->move(pointer, Qt::ShiftModifier);
    driver->release(pointer, Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(1, aligns());
    QString const arguments = CommandRecorder::instance()->calls().last().arguments;
    EXPECT_TRUE(arguments.startsWith(QStringLiteral("all 1 "))) << arguments.toStdString();
}
