/*
 * Exercises the tools "orientx" and "orienty", which turn the selected piece so that a clicked
 * edge lies along an axis. The first left press sets a pivot on the snapped point, the second
 * gives the direction and removes the pivot again. The fixture supplies a selected, tilted square,
 * and the tests read its corners, the pivot markers in the scene, the calls of the command's
 * create and the undo stack. The last two are checked separately, because create can be called
 * without anything being pushed.
 */
#include "ShapeToolTesting.h"

#include <ToolBase.h>

#include <QorCore/Logger.h>
#include <Shapebase/PieceEditor.h>
#include <Shapebase/QorContour.h>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

class ToolOrientTest : public DrawingToolTest
{
protected:
    void SetUp() override
    {
        DrawingToolTest::SetUp();
        // The tests count hint lines exactly, so lines left from before must be gone.
        Sinks::clearAll();
        // A square of side 10 turned by atan(3/4) about (0, 0).
        piece = PiecePat::create(*document, QStringLiteral("Tilted"), false);
        QorContourPtr ring(new QorContour);
        // The first edge runs from (0, 0) to (8, 6) and is sqrt(64 + 36) = 10 long. Turned about
        // (0, 0), its end lands on (10, 0) or (0, 10).
        for (GeoPoint2D const& p : { GeoPoint2D(0, 0), GeoPoint2D(8, 6), GeoPoint2D(2, 14), GeoPoint2D(-6, 8) })
            ring->addPoint(QorPointPtr(new QorPoint(p.x(), p.y(), QorPoint::PlainPoint)));
        PiecePat::startEdition(piece)->addContour(ring);
        document->updatePiece(piece, true);
        // The tools work on the selected piece; without this a press gives the hint "No piece
        // selected" and sets no pivot.
        piece->group()->setSelected(true);
    }

    // Reads the outline from the document on each call, so it gives the shape as it stands after a
    // turn or an undo.
    GeoPoint2D corner(int i) const { return outline(document->pieces().first())[size_t(i)]; }

    // Takes the view as an argument because one test has two of them and needs to know which scene
    // holds the marker.
    int pivots(DocumentView const& shown) const
    {
        int count = 0;
        for (QGraphicsItem* item : shown.scene()->items())
            count += dynamic_cast<ToolBase::PointPivotItem*>(item) ? 1 : 0;
        return count;
    }

    // Counts how often the command was asked for, including the times it turned nothing.
    int orients() const { return CommandRecorder::instance()->count(QStringLiteral("OrientationCommand::create")); }

    PiecePatPtr piece;
};

} // namespace

TEST_F(ToolOrientTest, TheClickedEdgeEndsAlongTheAxis)
{
    struct Case
    {
        char const* id;
        char const* tip;
        // Where the corner at (8, 6) has to be after the turn.
        GeoPoint2D end;
    };
    for (Case c : { Case{ "orientx", "Orient in X", GeoPoint2D(10, 0) }, Case{ "orienty", "Orient in Y", GeoPoint2D(0, 10) } }) {
        SCOPED_TRACE(c.id);
        use(c.id);
        EXPECT_EQ(QString::fromLatin1(c.tip), tool->toolTip());
        // Slightly off the corner, as is the second click at (8, 6.1). The corners come out exact
        // to 1e-9 because both clicks snap.
        driver->click(GeoPoint2D(0.1, 0));
        EXPECT_EQ(1, pivots(*view));
        EXPECT_EQ(Qt::CrossCursor, cursorOf(*tool));
        driver->click(GeoPoint2D(8, 6.1));
        ASSERT_EQ(1, stack()->count());
        EXPECT_NEAR(0.0, corner(1).distance(c.end), 1e-9);
        EXPECT_NEAR(0.0, corner(0).distance(GeoPoint2D(0, 0)), 1e-9) << "turned about the pivot";
        EXPECT_EQ(0, pivots(*view));
        stack()->undo();
        EXPECT_NEAR(0.0, corner(1).distance(GeoPoint2D(8, 6)), 1e-9);
        // The undo has put the tilted square back; an empty stack lets the next case expect a
        // count of 1 again.
        stack()->clear();
    }
}

TEST_F(ToolOrientTest, EqualPivotAndPointAskTheCommandAndTurnNothing)
{
    use("orientx");
    driver->click(GeoPoint2D(0, 0));
    driver->click(GeoPoint2D(0, 0));
    // Equal points give no direction, yet create is still called; it just leaves nothing to push.
    EXPECT_EQ(1, orients());
    EXPECT_EQ(0, stack()->count());
    EXPECT_EQ(0, pivots(*view)) << "the pivot goes all the same";
    EXPECT_NEAR(0.0, corner(1).distance(GeoPoint2D(8, 6)), 1e-9);
}

TEST_F(ToolOrientTest, APressInAnotherSceneStartsAgainThere)
{
    use("orientx");
    std::unique_ptr<DocumentView> const second = newView(document);
    ViewDriver secondDriver(*second);
    // Both views now share one tool object, so a pivot set in the first is still pending when the
    // second is pressed.
    second->setCurrentTool(tool);

    driver->click(GeoPoint2D(0, 0));
    secondDriver.click(GeoPoint2D(8, 6));
    // The press at (8, 6) is not taken as the second point of the first view's pivot; it drops
    // that pivot and sets its own.
    EXPECT_EQ(0, orients());
    EXPECT_EQ(0, pivots(*view));
    EXPECT_EQ(1, pivots(*second));
    secondDriver.click(GeoPoint2D(0, 0));
    ASSERT_EQ(1, orients());
    // Both points come from the second view. The (0, 0) here is its second click, not the one made
    // in the first view.
    EXPECT_TRUE(CommandRecorder::instance()->calls().last().arguments.endsWith(QStringLiteral("pivot (8, 6) point (0, 0)")));
    EXPECT_EQ(1, stack()->count());
    // Takes the shared tool off the second view before that view is destroyed at the end of the
    // test.
    second->setCurrentTool(boost::shared_ptr<AbstractTool>());
}

TEST_F(ToolOrientTest, NoSelectionOrNoSnapLeavesThePivotAsItWas)
{
    use("orienty");
    driver->click(GeoPoint2D(-20, -20));
    EXPECT_EQ(0, pivots(*view)) << "a click that snaps to nothing";
    driver->click(GeoPoint2D(0, 0));
    // Deselected while the pivot is set: the next press gives the hint, keeps the pivot and does
    // not reach create.
    piece->group()->setSelected(false);
    driver->click(GeoPoint2D(8, 6));
    ASSERT_EQ(1u, Sinks::hintLines(2).size());
    EXPECT_EQ(L"No piece selected", Sinks::hintLines(2)[0]);
    EXPECT_EQ(1, pivots(*view));
    EXPECT_EQ(0, orients());
}

TEST_F(ToolOrientTest, LeftPressesAndReleasesAreAcceptedAndOtherButtonsIgnored)
{
    use("orientx");
    // Yields whether the tool accepted the event.
    auto event = [&](QEvent::Type type, GeoPoint2D const& at, Qt::MouseButton button) {
        return takes(*tool, type, at, button);
    };
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        EXPECT_FALSE(event(QEvent::MouseButtonPress, GeoPoint2D(0, 0), button));
        EXPECT_FALSE(event(QEvent::MouseButtonRelease, GeoPoint2D(0, 0), button));
        EXPECT_EQ(0, pivots(*view)) << "no pivot from button " << int(button);
    }
    // With nothing selected, onto nothing, the pivot and the second point.
    piece->group()->setSelected(false);
    // With no selection the press is accepted although all it does is give the hint.
    EXPECT_TRUE(event(QEvent::MouseButtonPress, GeoPoint2D(8, 6), Qt::LeftButton));
    EXPECT_EQ(1u, Sinks::hintLines(2).size());
    piece->group()->setSelected(true);
    EXPECT_TRUE(event(QEvent::MouseButtonPress, GeoPoint2D(-20, -20), Qt::LeftButton));
    EXPECT_EQ(0, pivots(*view));
    EXPECT_TRUE(event(QEvent::MouseButtonPress, GeoPoint2D(0, 0), Qt::LeftButton));
    EXPECT_EQ(1, pivots(*view));
    EXPECT_TRUE(event(QEvent::MouseButtonRelease, GeoPoint2D(0, 0), Qt::LeftButton));
    EXPECT_TRUE(event(QEvent::MouseButtonPress, GeoPoint2D(8, 6), Qt::LeftButton));
    EXPECT_EQ(1, orients());
}

// The mask takes the grid, but a grid point is no snap: with the grid on or off a click on
// nothing sets no pivot and turns nothing, and the pivot stands on the corner, not the grid.
TEST_F(ToolOrientTest, WithTheGridOnOrOffAClickOnNothingIsIgnored)
{
    use("orientx");
    // A step of 0.7 cm puts no grid point on (8, 6), as 8 / 0.7 is about 11.4. A marker placed on
    // the grid would thus miss the corner.
    DocumentView::setGridSize(0.7);
    for (bool grid : {false, true}) {
        SCOPED_TRACE(grid ? "grid on" : "grid off");
        DocumentView::setSnapToGrid(grid);
        driver->click(GeoPoint2D(-20.2, -20.1));
        EXPECT_EQ(0, pivots(*view));
        driver->click(GeoPoint2D(8.1, 6.1));
        ASSERT_EQ(1, pivots(*view));
        // Now the pivot is set, and a second press that snaps to nothing must not serve as the
        // direction.
        driver->click(GeoPoint2D(-20.2, -20.1));
        EXPECT_EQ(1, pivots(*view)) << "the pivot stays";
        EXPECT_EQ(0, orients());
        for (QGraphicsItem* item : view->scene()->items())
            if (dynamic_cast<ToolBase::PointPivotItem*>(item)) {
                EXPECT_NEAR(0.0, GeoPoint2D(item->scenePos()).distance(GeoPoint2D(8, 6)), 1e-9);
            }
        // Removes the pivot, so the second pass can expect none after its first click.
        tool->stop();
    }
}

// With the pivot set, only a left press gives the direction.
TEST_F(ToolOrientTest, ARightOrMiddlePressKeepsThePivotAndTurnsNothing)
{
    use("orientx");
    driver->click(GeoPoint2D(0, 0));
    ASSERT_EQ(1, pivots(*view));
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(testing::Message() << "button " << button);
        EXPECT_FALSE(takes(*tool, QEvent::MouseButtonPress, GeoPoint2D(8, 6), button));
        EXPECT_EQ(1, pivots(*view));
        EXPECT_EQ(0, orients());
    }
    // The kept pivot is still usable: one left press completes the turn.
    driver->click(GeoPoint2D(8, 6));
    EXPECT_EQ(1, orients());
    EXPECT_EQ(0, pivots(*view));
}
