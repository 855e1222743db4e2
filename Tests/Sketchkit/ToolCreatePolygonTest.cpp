/*
 * Plays mouse and key input through the fixture's driver to the tool picked by "polygon" and
 * checks the vertices, commands, info box values, cursors and preview lines that result. The first
 * press of a polygon makes a piece with one vertex; a later press adds a vertex if the mouse has
 * moved since the last one, so the tests put a move before a click that should count. Return,
 * Enter or a stop ends the polygon, and the next press begins another. Grid and angle settings
 * live in DocumentView as shared state, so a test that depends on one sets it before it draws.
 */
#include "ShapeToolTesting.h"

#include <QorCore/InfoBox.h>

#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPen>

#include <cmath>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// Info box field of dx, one of the three live values that a press sets to zero; finding it no
// longer shown is the sign that the polygon has ended.
const unsigned kDxField = 4;
// Name under which the recorder counts vertex commands. One is recorded for each vertex added, so
// the count also shows a press that was wrongly taken as a vertex.
const QString kCreate = QStringLiteral("AddPolygonVertexCommand::create");

typedef DrawingToolTest ToolCreatePolygonTest;

// Compares x and y separately, so the tolerance is a square around the expected point, not a
// distance. The tight default fits grid steps and points passed through onPixel; the Shift tests
// pass 0.1, because a length measured from a pixel position differs a little from the ideal one.
void expectPoint(GeoPoint2D const& expected, GeoPoint2D const& actual, double tolerance = 1e-9)
{
    EXPECT_NEAR(expected.x(), actual.x(), tolerance);
    EXPECT_NEAR(expected.y(), actual.y(), tolerance);
}

TEST_F(ToolCreatePolygonTest, ThreeClicksAndReturnMakeOnePieceOfThreeUndoableVertices)
{
    use("polygon");
    const GeoPoint2D clicks[] = {{0, 0}, {4, 0}, {4, 3}};
    for (GeoPoint2D const& at : clicks) {
        driver->move(at);
        driver->click(at);
    }
    // Checked before the key is sent: the cross cursor belongs to drawing, and Return changes it
    // back to the idle one tested below.
    EXPECT_EQ(QorCursor::cross().shape(), cursorOf(*tool));
    driver->key(Qt::Key_Return, true);

    EXPECT_EQ(3, CommandRecorder::instance()->count(kCreate));
    // One stack entry per vertex: the vertices are not bundled into one step, and Return adds no
    // entry of its own.
    ASSERT_EQ(3, stack()->count());
    ASSERT_EQ(1, document->pieces().size());
    std::vector<GeoPoint2D> vertices = outline(lastPiece());
    ASSERT_EQ(3u, vertices.size());
    for (size_t i = 0; i < 3; ++i)
        expectPoint(onPixel(clicks[i]), vertices[i]);
    EXPECT_FALSE(GetInfoBox()->isShown(kDxField));
    EXPECT_EQ(QorCursor::ufo().shape(), cursorOf(*tool));

    stack()->undo();
    EXPECT_EQ(2u, outline(lastPiece()).size());
    // Undone in reverse order, the last of these takes back the first vertex, and with it the
    // piece which that vertex created.
    stack()->undo();
    stack()->undo();
    EXPECT_TRUE(document->pieces().isEmpty());
    stack()->redo();
    stack()->redo();
    stack()->redo();
    EXPECT_EQ(3u, outline(lastPiece()).size());

    // The piece count rises from 1 to 2 on this single press, since a polygon gets its piece with
    // the first vertex and not when it is finished.
    driver->click(GeoPoint2D(10, 10));
    EXPECT_EQ(2, document->pieces().size()) << "after Return the next press starts a new polygon";
}

TEST_F(ToolCreatePolygonTest, ReturnOrEnterEndsThePolygon)
{
    use("polygon");
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        // Pieces pile up over the two rounds, so the check is relative: one piece for the polygon
        // that the key ended and one for the polygon that the next press begins.
        int pieces = document->pieces().size();
        driver->click(GeoPoint2D(0, 0));
        driver->move(GeoPoint2D(4, 0));
        driver->click(GeoPoint2D(4, 0));
        driver->key(key, true);
        EXPECT_EQ(QorCursor::ufo().shape(), cursorOf(*tool));
        driver->click(GeoPoint2D(0, 5));
        EXPECT_EQ(pieces + 2, document->pieces().size()) << "the press after the key starts a new polygon";
        // Ends the polygon begun by the last press. Without this the next round's first click
        // would go on with it instead of starting a new one, and the count would not rise by 2.
        tool->stop();
    }
}

TEST_F(ToolCreatePolygonTest, ReleasesAndPressesWithoutAMoveAddNothing)
{
    use("polygon");
    driver->click(GeoPoint2D(0, 0));
    driver->move(GeoPoint2D(4, 0));
    driver->click(GeoPoint2D(4, 0));
    driver->release(GeoPoint2D(4, 0));
    // The mouse has not moved since the second vertex, so this third press makes neither a command
    // nor a duplicate vertex at (4, 0).
    driver->click(GeoPoint2D(4, 0));
    EXPECT_EQ(2, CommandRecorder::instance()->count(kCreate));
    EXPECT_EQ(2u, outline(lastPiece()).size());
}

TEST_F(ToolCreatePolygonTest, OnlyTheFirstVertexSnapsToThePattern)
{
    // Both clicks fall 0.2 beside a corner of this square, at (10, 10) and (20, 10). The first is
    // pulled onto its corner while the second stays on its own pixel, which shows that snapping
    // stops after the first vertex.
    addSquare(*document, 10, 10, 10.0);
    use("polygon");
    driver->click(GeoPoint2D(10.2, 10.2));
    driver->move(GeoPoint2D(19.8, 10.2));
    driver->click(GeoPoint2D(19.8, 10.2));
    std::vector<GeoPoint2D> vertices = outline(lastPiece());
    ASSERT_EQ(2u, vertices.size());
    expectPoint(GeoPoint2D(10, 10), vertices[0]);
    expectPoint(onPixel(GeoPoint2D(19.8, 10.2)), vertices[1]);
}

// One way of placing the second vertex, with the first at (0, 0). The modifiers go to both the
// move and the click, and vertex is the expected result before any rounding to a pixel.
struct VertexCase
{
    char const* name;
    double grid; // 0: no grid snapping
    Qt::KeyboardModifiers modifiers;
    GeoPoint2D click;
    GeoPoint2D vertex;
};

// With a 90 degree step, (3, 4) lies at about 53 degrees and turns to 90, and its length of 5
// gives (0, 5). On a grid of 1, (2.3, 1.6) becomes (2, 2).
TEST_F(ToolCreatePolygonTest, SecondVertexByShiftOrGrid)
{
    const VertexCase cases[] = {
        {"Shift rounds the direction, keeping the distance", 0.0, Qt::ShiftModifier, {3, 4}, {0, 5}},
        {"grid steps from the first vertex", 1.0, Qt::NoModifier, {2.3, 1.6}, {2, 2}},
        {"grid step of zero steps nothing", -1.0, Qt::NoModifier, {2.3, 1.6}, {2.3, 1.6}},
    };
    for (VertexCase const& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentView::setSnapToGrid(c.grid != 0.0);
        DocumentView::setGridSize(c.grid);
        DocumentView::setAngleStep(90.0);
        // Picking the tool again gives each case a polygon of its own; otherwise the clicks would
        // lengthen the previous one and the count of two vertices would fail.
        use("polygon");
        driver->click(GeoPoint2D(0, 0));
        driver->move(c.click, c.modifiers);
        driver->click(c.click, Qt::LeftButton, c.modifiers);
        std::vector<GeoPoint2D> vertices = outline(lastPiece());
        ASSERT_EQ(2u, vertices.size());
        // A grid step lands on exact numbers, so the vertex is compared as written. Without one
        // the mouse can only reach whole pixels, and the expected point has to go through onPixel
        // first.
        expectPoint(c.grid > 0.0 ? c.vertex : onPixel(c.vertex), vertices[1], c.modifiers ? 0.1 : 1e-9);
    }
}

// Each grid-stepped vertex becomes the reference: with the step changed between vertices, the
// next one counts from the last vertex, not from the first.
TEST_F(ToolCreatePolygonTest, GridStepsCountFromTheLastSteppedVertex)
{
    DocumentView::setSnapToGrid(true);
    DocumentView::setGridSize(1.0);
    use("polygon");
    driver->click(GeoPoint2D(0, 0));
    driver->move(GeoPoint2D(2.3, 1.6));
    driver->click(GeoPoint2D(2.3, 1.6));
    // From the second vertex (2, 2), the next click is (2.9, 0.2) away and steps by (3, 0) to (5,
    // 2). Counted from the first vertex it would come out at (6, 3), so the result tells the two
    // references apart.
    DocumentView::setGridSize(3.0);
    driver->move(GeoPoint2D(4.9, 2.2));
    driver->click(GeoPoint2D(4.9, 2.2));
    std::vector<GeoPoint2D> vertices = outline(lastPiece());
    ASSERT_EQ(3u, vertices.size());
    expectPoint(GeoPoint2D(2, 2), vertices[1]);
    expectPoint(GeoPoint2D(5, 2), vertices[2]);
}

// Only a press moves the grid reference: a move stepped on a grid of 1 leaves it at the first
// vertex, so a vertex on a grid of 3 counts from there: (4.9, 2.2) steps to (6, 3).
TEST_F(ToolCreatePolygonTest, AMoveLeavesTheGridReferenceWhereThePressPutIt)
{
    DocumentView::setSnapToGrid(true);
    DocumentView::setGridSize(1.0);
    use("polygon");
    driver->click(GeoPoint2D(0, 0));
    driver->move(GeoPoint2D(2.3, 1.6));
    // Had the move to (2, 2) become the reference, the click below would step to (5, 2) instead of
    // (6, 3).
    DocumentView::setGridSize(3.0);
    driver->move(GeoPoint2D(4.9, 2.2));
    driver->click(GeoPoint2D(4.9, 2.2));
    std::vector<GeoPoint2D> vertices = outline(lastPiece());
    ASSERT_EQ(2u, vertices.size());
    expectPoint(GeoPoint2D(6, 3), vertices[1]);
}

// The last click tells the two possible origins apart: seen from the first vertex, (5, 3) lies at
// about 31 degrees and would turn onto the X axis, while from the second vertex it lies at about
// 72 degrees and turns upright.
TEST_F(ToolCreatePolygonTest, ShiftRoundsTheDirectionFromTheLastVertex)
{
    DocumentView::setAngleStep(90.0);
    use("polygon");
    driver->click(GeoPoint2D(0, 0));
    driver->move(GeoPoint2D(4, 0));
    driver->click(GeoPoint2D(4, 0));
    driver->move(GeoPoint2D(5, 3), Qt::ShiftModifier);
    driver->click(GeoPoint2D(5, 3), Qt::LeftButton, Qt::ShiftModifier);
    std::vector<GeoPoint2D> vertices = outline(lastPiece());
    ASSERT_EQ(3u, vertices.size());
    // (1, 3) from the second vertex turns onto 90 degrees, keeping its length.
    expectPoint(vertices[1] + GeoPoint2D(0.0, std::sqrt(10.0)), vertices[2], 0.1);
}

// With Shift held the angle rule applies in place of the grid, and such a vertex does not become
// the grid reference. Stepping by 1 from the second vertex, near (1.55, 1.55), would put the third
// near (3.55, 1.55) instead of (3, 1).
TEST_F(ToolCreatePolygonTest, ShiftBreaksTheGridChain)
{
    DocumentView::setSnapToGrid(true);
    DocumentView::setAngleStep(45.0);
    use("polygon");
    driver->click(GeoPoint2D(0, 0));
    driver->move(GeoPoint2D(1.6, 1.5), Qt::ShiftModifier);
    driver->click(GeoPoint2D(1.6, 1.5), Qt::LeftButton, Qt::ShiftModifier);
    driver->move(GeoPoint2D(3.2, 1.4));
    driver->click(GeoPoint2D(3.2, 1.4));
    std::vector<GeoPoint2D> vertices = outline(lastPiece());
    ASSERT_EQ(3u, vertices.size());
    EXPECT_NEAR(vertices[1].x(), vertices[1].y(), 1e-9) << "on the diagonal, off the grid";
    // Steps from the first vertex, the last grid-stepped one.
    expectPoint(GeoPoint2D(3, 1), vertices[2]);
}

// Tells the tool's preview lines apart by pen style: dashed is the rubber band, dotted the closing
// line. QGraphicsScene::items() also lists hidden items, so a line is found even while it is
// invisible. The result is null if no line has that style, so callers assert it before use.
QGraphicsLineItem* lineDrawnWith(QGraphicsScene* scene, Qt::PenStyle style)
{
    for (QGraphicsItem* item : scene->items()) {
        QGraphicsLineItem* line = dynamic_cast<QGraphicsLineItem*>(item);
        if (line && line->pen().style() == style)
            return line;
    }
    return nullptr;
}

// The closing line shows from a gap of 0.0001 cm on; a gap well under a centimetre shows it.
TEST_F(ToolCreatePolygonTest, ASmallGapShowsTheClosingLine)
{
    use("polygon");
    driver->click(GeoPoint2D(0, 0));
    GeoPoint2D const second(0.3, 0);
    // The clicks are rounded to pixels, so this first makes sure that the two points stay apart on
    // the screen; if they fell together there would be no gap to test.
    ASSERT_GT(onPixel(second).x() - onPixel(GeoPoint2D(0, 0)).x(), 0.2);
    driver->move(second);
    driver->click(second);
    QGraphicsLineItem* closing = lineDrawnWith(view->scene(), Qt::DotLine);
    ASSERT_NE(nullptr, closing);
    EXPECT_TRUE(closing->isVisible());
}

// Each left press is accepted and puts 0 into dx, dy and length; every live value goes out with
// the flag 1.
TEST_F(ToolCreatePolygonTest, EachPressIsAcceptedAndZeroesTheLiveValues)
{
    use("polygon");
    GetInfoBox()->clear();
    QMouseEvent press(QEvent::MouseButtonPress, driver->viewPoint(GeoPoint2D(0, 0)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // Qt creates events as accepted, so the flag must be cleared first or the check after the call
    // would pass whatever the tool did. The event goes straight to the tool so that its flag can
    // be read afterwards.
    press.setAccepted(false);
    tool->mousePressEvent(view.get(), &press);
    EXPECT_TRUE(press.isAccepted());
    driver->move(GeoPoint2D(4, 3));
    // The move to (4, 3) gives a length of 5, so the zeros checked after the next press must come
    // from that press and are not left over from the first.
    EXPECT_NEAR(5.0, GetInfoBox()->value(16), 0.1);
    driver->click(GeoPoint2D(4, 3));
    for (unsigned field : {4u, 8u, 16u}) {
        SCOPED_TRACE(field);
        EXPECT_TRUE(GetInfoBox()->isShown(field));
        EXPECT_DOUBLE_EQ(0.0, GetInfoBox()->value(field));
    }
    for (InfoBox::Call const& call : GetInfoBox()->calls())
        if (call.kind == InfoBox::Call::Show) {
            EXPECT_EQ(1, call.flag) << "field " << call.field;
        }
}

// The first vertex makes the piece and hands it to the scene to show as the active piece; the
// later vertices hand nothing.
TEST_F(ToolCreatePolygonTest, FirstVertexActivatesTheNewPiece)
{
    use("polygon");
    driver->click(GeoPoint2D(1, 1));
    ASSERT_EQ(1, document->pieces().size());
    auto const& calls = view->scene()->activateCalls();
    ASSERT_EQ(1, calls.size());
    EXPECT_EQ(lastPiece(), calls.back().piece);
    EXPECT_TRUE(calls.back().flag);
    driver->move(GeoPoint2D(4, 1));
    driver->click(GeoPoint2D(4, 1));
    EXPECT_EQ(1, view->scene()->activateCalls().size());
}

// The rubber band starts hidden at each vertex and shows once the mouse has moved; the closing
// line hides when the mouse is back on the first vertex. Both draw with a cosmetic grey pen.
TEST_F(ToolCreatePolygonTest, PreviewLinesShowAndHideWithTheirLength)
{
    use("polygon");
    driver->click(GeoPoint2D(0, 0));
    QGraphicsLineItem* rubber = lineDrawnWith(view->scene(), Qt::DashLine);
    // This pointer is used up to the end of the test, across the second vertex, so it relies on
    // the tool keeping one rubber band item and only changing its line and visibility.
    ASSERT_NE(nullptr, rubber);
    EXPECT_FALSE(rubber->isVisible()) << "no length yet";
    driver->move(GeoPoint2D(4, 0));
    EXPECT_TRUE(rubber->isVisible());
    driver->click(GeoPoint2D(4, 0));
    EXPECT_FALSE(rubber->isVisible()) << "back to no length at the new vertex";
    QGraphicsLineItem* closing = lineDrawnWith(view->scene(), Qt::DotLine);
    ASSERT_NE(nullptr, closing);
    EXPECT_TRUE(closing->isVisible());
    // The band now runs from the second vertex at (4, 0) back to the start and has a length of 4,
    // while the closing line from the mouse to the first vertex has shrunk to nothing.
    driver->move(GeoPoint2D(0, 0));
    EXPECT_TRUE(rubber->isVisible());
    EXPECT_FALSE(closing->isVisible()) << "on the first vertex";
    for (QGraphicsLineItem* line : {rubber, closing}) {
        QPen const pen = line->pen();
        // A cosmetic pen keeps the same width on the screen at any zoom, so the preview lines do
        // not thicken as the view is scaled up.
        EXPECT_TRUE(pen.isCosmetic());
        EXPECT_EQ(0.0, pen.widthF());
        EXPECT_EQ(QColor(Qt::gray), pen.color());
        EXPECT_EQ(Qt::SolidPattern, pen.brush().style());
        EXPECT_EQ(Qt::SquareCap, pen.capStyle());
        EXPECT_EQ(Qt::BevelJoin, pen.joinStyle());
    }
}

// Away from the X axis: the rubber band hides again at the third vertex, and a press there
// again, without a move, adds nothing.
TEST_F(ToolCreatePolygonTest, AtTheThirdVertexTheBandHidesAndAPressWithoutAMoveAddsNothing)
{
    use("polygon");
    driver->click(GeoPoint2D(0, 2));
    driver->move(GeoPoint2D(4, 2));
    driver->click(GeoPoint2D(4, 2));
    driver->move(GeoPoint2D(4, 6));
    driver->click(GeoPoint2D(4, 6));
    QGraphicsLineItem* rubber = lineDrawnWith(view->scene(), Qt::DashLine);
    ASSERT_NE(nullptr, rubber);
    EXPECT_FALSE(rubber->isVisible()) << "no length at the new vertex";
    // The fourth press of the test, but the count of commands stays at three, since no move came
    // after the third vertex.
    driver->click(GeoPoint2D(4, 6));
    EXPECT_EQ(3, CommandRecorder::instance()->count(kCreate));
    EXPECT_EQ(3u, outline(lastPiece()).size());
}

// A release is taken while a polygon is under way, and left as it came while idle.
TEST_F(ToolCreatePolygonTest, ReleasesAreTakenOnlyWhileAPolygonIsUnderWay)
{
    use("polygon");
    QPoint const at = driver->viewPoint(GeoPoint2D(1, 1));
    QMouseEvent idle(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    idle.setAccepted(false);
    tool->mouseReleaseEvent(view.get(), &idle);
    EXPECT_FALSE(idle.isAccepted());
    // A press without its release starts the polygon and leaves the release to the event built
    // below, whose accepted flag the test can read.
    driver->press(GeoPoint2D(1, 1));
    QMouseEvent drawing(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    drawing.setAccepted(false);
    tool->mouseReleaseEvent(view.get(), &drawing);
    EXPECT_TRUE(drawing.isAccepted());
}

} // namespace
