/*
 * Plays mouse gestures to the curve tool and checks what they leave in the document, the undo
 * stack, the recorded commands, the preview, the info box and the cursor. The fixture replaces the
 * scene's picking by a script, so that clicks far apart in the view can land within fractions of
 * 0.0001 of one another. Tests send clicks through run() or the view's driver, then look the
 * results up afresh with curvedLines(), contourPoint() and preview(). The tool keeps its collected
 * points between clicks, so in a loop over cases each gesture has to finish before the next
 * begins.
 */
#include "CurveToolTesting.h"
#include "ToolCreateCurve.h"

#include <QorConjoin/GabaritObject.h>
#include <QorCore/InfoBox.h>
#include <QorCore/QorCursor.h>
#include <Shapebase/PatternSelection.h>
#include <Shapebase/QorContour.h>
#include <Shapebase/QorPoint.h>

#include <QGraphicsPathItem>
#include <QMouseEvent>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// run() turns these into Qt mouse buttons. A left click collects a point, while a right or middle
// click ends the curve with the points collected so far.
enum Action { Click, RightClick, MiddleClick };

struct Step
{
    Action action;
    GeoPoint2D at;
};

struct GestureCase
{
    char const* name;
    std::vector<Step> steps;
    // The curve made: its points in order (empty: nothing made), and its state word.
    std::vector<GeoPoint2D> through;
    // Read once after the last step: 0 in the cases that make a curve, 1 in those that make
    // nothing.
    int state;
};

// Where clicks at these points snap to, by a scripted pick: within 6e-05 of A; within 0.0001
// of A but not equal to it; as far again from that point; and within 0.0001 of the second
// but not of the third.
const GeoPoint2D A(0.0, 0.0), B(5.0, 5.0), C(10.0, 0.0), D(12.0, 6.0);
// Places to click, not places to land: they lie at least 3 apart so that the pick script can tell
// them from each other, and the offsets below say where each one ends up.
const GeoPoint2D kNearA(-3.0, -3.0), kBesideA(-6.0, -6.0), kBesideBesideA(-9.0, -9.0), kBelowA(-12.0, -12.0);
// The tolerance has to be read axis by axis here. kBelowOffset differs from kBesideOffset by 8e-5
// in x and 8e-5 in y, each under 0.0001, though the straight distance is about 11.3e-5. From
// kBesideBesideOffset it differs by 16e-5 in x, which is over.
const GeoPoint2D kNearOffset(3e-5, 0.0), kBesideOffset(8e-5, 0.0), kBesideBesideOffset(16e-5, 0.0),
    kBelowOffset(0.0, 8e-5);
// Clicks snapped a hair past 0.0001 from A, in x and in y.
const GeoPoint2D kPastA(15.0, -9.0), kPastBelowA(15.0, -12.0);
// One offset for each axis, since a point that differs in a single coordinate is enough to count
// as a different point.
const GeoPoint2D kPastOffset(11e-5, 0.0), kPastBelowOffset(0.0, 11e-5);

class ToolCreateCurveTest : public CurveToolTest
{
protected:
    void SetUp() override
    {
        // The base has to be set up first, because the lines after it already use main's document,
        // view and scene.
        CurveToolTest::SetUp();
        use("curve");
        // Clicks at kNearA and kBesideA snap beside A; everything else as the model picks.
        DocumentPatPtr doc = main.doc;
        // The positions are worked out here and copied into the script, which runs long after
        // SetUp has returned and so must not refer to its locals.
        GeoPoint2D seenA = main.seen(A), seenNear = main.seen(kNearA), seenBeside = main.seen(kBesideA);
        GeoPoint2D seenBesideBeside = main.seen(kBesideBesideA), seenBelow = main.seen(kBelowA);
        GeoPoint2D seenPast = main.seen(kPastA), seenPastBelow = main.seen(kPastBelowA);
        main.view->scene()->setPickScript([=](GeoPoint2D const& at, double tolerance) {
            // The radius of 0.01 is far below the spacing of the scripted places, so at most one
            // of these branches can match and their order does not matter.
            if (at.distance(seenPast) < 0.01)
                return boost::make_shared<PatternSelection>(doc, seenA + kPastOffset);
            if (at.distance(seenPastBelow) < 0.01)
                return boost::make_shared<PatternSelection>(doc, seenA + kPastBelowOffset);
            if (at.distance(seenBelow) < 0.01)
                return boost::make_shared<PatternSelection>(doc, seenA + kBelowOffset);
            if (at.distance(seenBesideBeside) < 0.01)
                return boost::make_shared<PatternSelection>(doc, seenA + kBesideBesideOffset);
            if (at.distance(seenNear) < 0.01)
                return boost::make_shared<PatternSelection>(doc, seenA + kNearOffset);
            if (at.distance(seenBeside) < 0.01)
                return boost::make_shared<PatternSelection>(doc, seenA + kBesideOffset);
            // Clicks elsewhere get the ordinary pick, which the tests that press on corners and
            // curves depend on.
            return PatternSelection::pickAt(doc, at, tolerance);
        });
    }

    void run(std::vector<Step> const& steps)
    {
        for (Step const& step : steps)
            main.driver->click(step.at, step.action == Click       ? Qt::LeftButton
                                         : step.action == RightClick ? Qt::RightButton
                                                                     : Qt::MiddleButton);
    }

    // The preview on a scene, or null.
    static QGraphicsPathItem* preview(DocumentScene* scene)
    {
        // The preview is known by its z value alone. The search stops at the first item on that
        // level, so an item there that is not a path item gives null, just as an empty level does.
        for (QGraphicsItem* item : scene->items()) {
            if (item->zValue() == DocumentScene::kTopMostZValue)
                return dynamic_cast<QGraphicsPathItem*>(item);
        }
        return nullptr;
    }

    // A square piece of side 4 with its corner at the origin.
    void addSquare()
    {
        PiecePatPtr piece = PiecePat::create(*main.doc, QStringLiteral("Square"), false);
        QorContourPtr contour = boost::make_shared<QorContour>();
        // Tests address the corners by their index in this order, so adding or reordering points
        // changes which corner they move.
        for (GeoPoint2D const& p : {GeoPoint2D(0, 0), GeoPoint2D(4, 0), GeoPoint2D(4, 4), GeoPoint2D(0, 4)})
            contour->addPoint(boost::make_shared<QorPoint>(p.x(), p.y(), QorPoint::PlainPoint));
        PieceEditor(piece).addContour(contour);
        main.doc->updatePiece(piece, true);
    }

    // Reads the position anew at each call, so a test can compare values from before and after a
    // move. The document must already have a piece with a contour, and the index must be in range,
    // as neither is checked.
    GeoPoint2D contourPoint(int index) const
    {
        return main.doc->pieces().first()->group()->getFirstGabarit()->points()[size_t(index)]->position();
    }
};

// Compares each coordinate by itself, so a point may be off by the tolerance in x and in y at
// once. A mismatch is reported and the test goes on.
void expectNear(GeoPoint2D const& expected, GeoPoint2D const& actual, double tolerance)
{
    EXPECT_NEAR(expected.x(), actual.x(), tolerance);
    EXPECT_NEAR(expected.y(), actual.y(), tolerance);
}

TEST_F(ToolCreateCurveTest, ClicksCollectThePointsOfOneCurve)
{
    // Results are compared to within 1e-9, so the expected points are taken from main.seen()
    // rather than from the raw constants.
    const GeoPoint2D a = main.seen(A), b = main.seen(B), c = main.seen(C), d = main.seen(D);
    // In the case of the ignored click, a collected kNearA would make B the third point and end
    // the curve there, and the last point would not be C. In the cases beside the first point, the
    // extra clicks lie too close to an earlier point to end the curve, so it runs on until the
    // click at D.
    const GestureCase cases[] = {
        {"three clicks make a curve", {{Click, A}, {Click, B}, {Click, C}}, {a, b, c}, 0},
        {"two clicks and a right click make a curve of two points", {{Click, A}, {Click, B}, {RightClick, C}}, {a, b}, 0},
        {"one click and a right click make nothing", {{Click, A}, {RightClick, B}}, {}, 1},
        {"two clicks and a middle click make a curve of two points", {{Click, A}, {Click, B}, {MiddleClick, C}}, {a, b},
         0},
        {"one click and a middle click make nothing", {{Click, A}, {MiddleClick, B}}, {}, 1},
        {"a click within 6e-05 of a collected point is ignored", {{Click, A}, {Click, kNearA}, {Click, B}, {Click, C}},
         {a, b, c}, 0},
        {"a third point beside the first stays collected", {{Click, A}, {Click, B}, {Click, kBesideA}, {Click, D}},
         {a, b, a + kBesideOffset, d}, 0},
        // Of four points the last two are compared, of five the last three.
        {"a fourth point beside the third stays collected",
         {{Click, A}, {Click, B}, {Click, kBesideA}, {Click, kBesideBesideA}, {Click, D}},
         {a, b, a + kBesideOffset, a + kBesideBesideOffset, d}, 0},
        {"a fifth point beside the third stays collected",
         {{Click, A}, {Click, B}, {Click, kBesideA}, {Click, kBesideBesideA}, {Click, kBelowA}, {Click, D}},
         {a, b, a + kBesideOffset, a + kBesideBesideOffset, a + kBelowOffset, d}, 0},
    };
    // The stack, the pieces and the recorder are emptied for each case so that the counts below
    // start from zero. The tool itself is not renewed, so a case that left points collected would
    // spoil the one after it.
    for (GestureCase const& gesture : cases) {
        SCOPED_TRACE(gesture.name);
        stack()->clear();
        for (PiecePatPtr const& piece : main.doc->pieces())
            main.doc->removePiece(piece);
        CommandRecorder::instance()->clear();

        run(gesture.steps);
        EXPECT_EQ(gesture.state, state());
        int creates = CommandRecorder::instance()->count(QStringLiteral("AddSegmentCommand::create"));
        // These cases must leave before the checks below, which read the last recorded call and
        // the first curve and would have neither.
        if (gesture.through.empty()) {
            EXPECT_EQ(0, creates);
            EXPECT_EQ(0, stack()->count());
            continue;
        }
        EXPECT_EQ(1, creates);
        EXPECT_TRUE(CommandRecorder::instance()->calls().last().arguments.endsWith(QStringLiteral("shift 0")));
        ASSERT_EQ(1, stack()->count());
        std::vector<LineObject*> lines = curvedLines(*main.doc);
        // Fatal, unlike most checks here, because lines.front() has no element to return when the
        // list is empty.
        ASSERT_EQ(1u, lines.size());
        LineObject const& line = *lines.front();
        expectNear(gesture.through.front(), line.getV1()->position(), 1e-9);
        expectNear(gesture.through.back(), line.getV2()->position(), 1e-9);
        // The end points were compared as vertices above; the clicked points in between can only
        // be checked by their distance from the finished line.
        for (GeoPoint2D const& p : gesture.through)
            EXPECT_LT(distanceToPoints(line, p), 1e-9);
        EXPECT_EQ(nullptr, preview(main.view->scene())) << "the preview goes with the finished curve";
    }
}

// A third point 0.00011 from the first in x or in y (past the click tolerance of 0.0001; 0.00008
// stays collected, above) ends the curve: the tool hands the three points to the command.
TEST_F(ToolCreateCurveTest, AThirdPointAHairPastTheFirstEndsTheCurve)
{
    for (GeoPoint2D const& third : {kPastA, kPastBelowA}) {
        // The sum serves as a label that tells the two cases apart: 15 - 9 = 6 for kPastA and 15 -
        // 12 = 3 for kPastBelowA.
        SCOPED_TRACE(third.x() + third.y());
        // The first curve stays in the document during the second case, so only the recorder is
        // reset and the count of creates is what shows one curve per case.
        CommandRecorder::instance()->clear();
        run({{Click, A}, {Click, B}, {Click, third}});
        EXPECT_EQ(1, CommandRecorder::instance()->count(QStringLiteral("AddSegmentCommand::create")));
        EXPECT_EQ(0, state());
        EXPECT_EQ(nullptr, preview(main.view->scene()));
    }
}

TEST_F(ToolCreateCurveTest, TheCurveUndoesAndRedoes)
{
    run({{Click, A}, {Click, B}, {Click, C}});
    ASSERT_EQ(1u, main.doc->pieces().size());
    // This pointer is used only before the undo. After the undo and redo the curves are looked up
    // again instead of trusting that the same object came back.
    CurveObject const* curve = curvedLines(*main.doc).front()->getCurve();
    EXPECT_GT(curve->innerPoints().size(), 0u);
    for (CDbPointQOR const* p : curve->innerPoints())
        EXPECT_EQ(CDbPointQOR::CurveInnerPoint, p->type());

    stack()->undo();
    EXPECT_TRUE(main.doc->pieces().isEmpty());
    stack()->redo();
    EXPECT_EQ(1u, curvedLines(*main.doc).size());

    // A curve starting on the piece goes into it.
    run({{Click, C}, {Click, D}, {RightClick, D}});
    // C is the end of the first curve, so the second one joins its piece: two curves, still one
    // piece.
    EXPECT_EQ(1u, main.doc->pieces().size());
    EXPECT_EQ(2u, curvedLines(*main.doc).size());
}

TEST_F(ToolCreateCurveTest, ThePreviewFollowsTheMouse)
{
    main.driver->click(A);
    main.driver->move(B);
    QGraphicsPathItem* item = preview(main.view->scene());
    ASSERT_NE(nullptr, item);
    // With one point collected the path simply runs from that point to the mouse, so its two ends
    // are enough to check.
    QPainterPath path = item->path();
    expectNear(main.seen(A), GeoPoint2D(path.pointAtPercent(0.0)), 1e-9);
    expectNear(main.seen(B), GeoPoint2D(path.pointAtPercent(1.0)), 1e-9);

    // After the second click the preview bends through it towards the mouse.
    main.driver->click(B);
    main.driver->move(C);
    // The item is fetched again, so the test does not depend on the tool keeping the same item
    // after the second click.
    path = preview(main.view->scene())->path();
    expectNear(main.seen(C), GeoPoint2D(path.pointAtPercent(1.0)), 1e-9);
    // The clicked point has to be one of the path's own elements, so the smallest distance over
    // them must be zero up to rounding. A path without elements leaves the value at infinity and
    // fails.
    double nearest = kInfinity;
    for (int i = 0; i < path.elementCount(); ++i)
        nearest = std::min(nearest, GeoPoint2D(path.elementAt(i).x, path.elementAt(i).y).distance(main.seen(B)));
    EXPECT_LT(nearest, 1e-9);
}

// The preview paints with the painter's pen in the scene's selection colour, when there is one.
TEST_F(ToolCreateCurveTest, ThePreviewPaintsInTheSelectionColour)
{
    main.driver->click(A);
    main.driver->move(B);
    QGraphicsPathItem* item = preview(main.view->scene());
    ASSERT_NE(nullptr, item);
    expectPaintsInTheSelectionColour(*item);
}

// The preview is computed for the visible height of the view, in inches and in pixels.
TEST_F(ToolCreateCurveTest, ThePreviewIsComputedForTheVisibleHeight)
{
    main.driver->click(A);
    main.driver->move(B);
    // A missing preview and one of another type both give null here, and the assertion stops the
    // test before the item is used.
    ToolCreateCurve::NurbsItem* item = dynamic_cast<ToolCreateCurve::NurbsItem*>(preview(main.view->scene()));
    ASSERT_NE(nullptr, item);
    ASSERT_TRUE(item->curve().calculation());
    int pixels = main.view->viewport()->height();
    EXPECT_DOUBLE_EQ(double(pixels), item->curve().visibleHeightPixels());
    // Pixels over the view's scale give the height in the document's units, and the divisor turns
    // that into inches. At scale 10, for example, 600 pixels are 60 units and about 23.6 inches.
    EXPECT_NEAR(pixels / main.view->getScale() / 2.5396825396825, item->curve().visibleHeightInches(), 1e-9);
}

// In each case one point is collected, the corner is clicked with Alt and the dialog answered by
// script, and two more clicks finish the curve. This shows both that the corner moved and that the
// collecting went on undisturbed.
TEST_F(ToolCreateCurveTest, AltPressMovesThePickedPointByTheTypedOffset)
{
    struct MoveCase
    {
        char const* name;
        DialogScript::Answer answer;
        GeoPoint2D moved;
    };
    const MoveCase cases[] = {
        {"distance 10 at 90 degrees",
         {true, {{QStringLiteral("editDistance"), QStringLiteral("10")}, {QStringLiteral("editAngle"), QStringLiteral("90")}}},
         GeoPoint2D(0.0, 10.0)},
        {"distances in X and Y",
         {true, {{QStringLiteral("editOffsetX"), QStringLiteral("3")}, {QStringLiteral("editOffsetY"), QStringLiteral("-2")}}},
         GeoPoint2D(3.0, -2.0)},
        {"cancelled", {false, {}}, GeoPoint2D()},
    };
    const GeoPoint2D away(-10.0, -10.0);
    addSquare();
    DialogScript::instance()->install();
    for (MoveCase const& c : cases) {
        SCOPED_TRACE(c.name);
        // Read again in each case because the moves add up: after (0, 10) and (3, -2) the corner
        // stands (3, 8) from where it began, and the cancelled dialog leaves it there.
        GeoPoint2D corner = contourPoint(1);
        int commands = stack()->count();
        // A point collected before stays collected: the next two clicks end the curve.
        main.driver->click(away);
        // The answer must be waiting before the click, since the dialog opens and is answered
        // while the click is handled. The check for nothing pending then proves that a dialog did
        // open.
        DialogScript::instance()->enqueue(c.answer);
        main.driver->click(corner, Qt::LeftButton, Qt::AltModifier);
        EXPECT_EQ(0u, DialogScript::instance()->pending());

        // A default point stands for no move, and then no command may reach the stack.
        bool moves = c.moved != GeoPoint2D();
        EXPECT_EQ(commands + (moves ? 1 : 0), stack()->count());
        expectNear(corner + c.moved, contourPoint(1), 1e-6);
        run({{Click, C}, {Click, D}});
        ASSERT_FALSE(curvedLines(*main.doc).empty());
        expectNear(main.seen(away), curvedLines(*main.doc).back()->getV1()->position(), 1e-9);
    }
    EXPECT_EQ(QStringLiteral("Move"), DialogScript::instance()->answeredTitles().value(0));

    // The last move is one command, under the two curves made since.
    GeoPoint2D corner = contourPoint(1);
    // From the top of the stack these are the curve of the cancelled case, the curve of the second
    // case and the second case's move, so the third undo takes back (3, -2).
    for (int i = 0; i < 3; ++i)
        stack()->undo();
    expectNear(corner - GeoPoint2D(3.0, -2.0), contourPoint(1), 1e-6);
}

TEST_F(ToolCreateCurveTest, DraggingAPickedPointMovesIt)
{
    struct DragCase
    {
        char const* name;
        bool grid;
        GeoPoint2D offset;
        GeoPoint2D moved;
    };
    // With the grid on, each coordinate of the offset is rounded by itself: 2.3 becomes 2 and 2.8
    // becomes 3.
    const DragCase cases[] = {
        {"free", false, GeoPoint2D(2.0, 3.0), GeoPoint2D(2.0, 3.0)},
        {"on the grid by whole steps", true, GeoPoint2D(2.3, 2.8), GeoPoint2D(2.0, 3.0)},
    };
    addSquare();
    for (DragCase const& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting is static and not tied to a view, so each case writes it, including the one
        // that wants it off.
        DocumentView::setSnapToGrid(c.grid);
        GeoPoint2D corner = contourPoint(2);
        int commands = stack()->count();
        main.driver->drag(corner, corner + c.offset);

        EXPECT_EQ(commands + 1, stack()->count());
        GeoPoint2D moved = contourPoint(2) - corner;
        // A free drag is only as exact as the mouse position, hence 0.11; on the grid the rounding
        // removes that error.
        expectNear(c.moved, moved, c.grid ? 1e-9 : 0.11);
        InfoBox* panel = GetInfoBox();
        // The panel is held against the move that really happened, not the one asked for. Fields 4
        // and 8 carry the offsets in x and y and field 16 its length, so a move of (2, 3) shows
        // about 3.61.
        EXPECT_NEAR(moved.x(), panel->value(4), 1e-9);
        EXPECT_NEAR(moved.y(), panel->value(8), 1e-9);
        EXPECT_NEAR(moved.module(), panel->value(16), 1e-9);
        EXPECT_TRUE(curvedLines(*main.doc).empty()) << "the press on a point starts no curve";
    }
}

// A click on a point ends its press at the release: the move after it previews the curve
// from the point and moves nothing.
TEST_F(ToolCreateCurveTest, AMoveAfterAClickOnAPointMovesNothing)
{
    addSquare();
    GeoPoint2D const corner = contourPoint(2);
    int const commands = stack()->count();
    main.driver->click(corner);
    main.driver->move(corner + GeoPoint2D(2.0, 3.0));
    EXPECT_EQ(commands, stack()->count());
    expectNear(corner, contourPoint(2), 1e-12);
    // A preview can exist here only because the click also collected the corner as the first point
    // of a curve.
    QGraphicsPathItem* item = preview(main.view->scene());
    ASSERT_NE(nullptr, item);
    expectNear(main.seen(corner + GeoPoint2D(2.0, 3.0)), GeoPoint2D(item->path().pointAtPercent(1.0)), 1e-9);
}

TEST_F(ToolCreateCurveTest, DraggingACurveReshapesItWithItsValuesShown)
{
    run({{Click, A}, {Click, B}, {Click, C}});
    GeoPoint2D control = curvedLines(*main.doc).front()->getCurve()->control();
    InfoBox* panel = GetInfoBox();
    panel->clear();

    // Between two computed points of the curve, away from both.
    GeoPoint2D onCurve(4.375, 4.84375);
    // The point is the middle of the straight line from (3.75, 4.6875) to (5, 5), both on the
    // parabola through the three clicks. A press on a point itself would move that point instead
    // of reshaping the curve.
    main.driver->press(onCurve);
    EXPECT_TRUE(panel->isShown(256));
    EXPECT_TRUE(panel->isShown(512));
    EXPECT_EQ(QorCursor::cross().shape(), main.view->lastCursor().shape());
    for (int i = 1; i <= 3; ++i)
        main.driver->move(onCurve + GeoPoint2D(0.0, 0.5 * i));
    // The reshaping move takes its event.
    QMouseEvent move(QEvent::MouseMove, main.driver->viewPoint(onCurve + GeoPoint2D(0.0, 2.0)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    // Qt creates events as accepted, so the flag is cleared first; only then does finding it set
    // show that the tool took the move.
    move.setAccepted(false);
    tool->mouseMoveEvent(main.view.get(), &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_TRUE(panel->isShown(256));
    // The chord from A to C lies on y = 0 and the middle of the curve at B starts 5 above it, so a
    // drag by 2 gives a depth of 7.
    EXPECT_NEAR(7.0, panel->value(512), 0.2) << "the depth: the middle followed the drag by 2";
    double length = curvedLines(*main.doc).front()->length();
    // The document still holds the old curve during the drag, and the bulged shape on the panel
    // must be longer than that.
    EXPECT_GT(panel->value(256), length);
    main.driver->release(onCurve + GeoPoint2D(0.0, 2.0));
    EXPECT_FALSE(panel->isShown(256));
    EXPECT_FALSE(panel->isShown(512));
    for (InfoBox::Call const& call : panel->calls())
        if (call.kind == InfoBox::Call::Show) {
            EXPECT_EQ(1, call.flag) << "every live value is shown with the flag set, field " << call.field;
        }

    // One command drew the curve and one reshaped it: the moves in between add none of their own,
    // and a single undo restores the shape.
    ASSERT_EQ(2, stack()->count());
    CurveObject const* reshaped = curvedLines(*main.doc).front()->getCurve();
    expectNear(control + GeoPoint2D(0.0, 4.0), reshaped->control(), 0.2);
    expectNear(main.seen(A), reshaped->getStartPoint()->position(), 1e-9);
    stack()->undo();
    expectNear(control, curvedLines(*main.doc).front()->getCurve()->control(), 1e-9);
    EXPECT_TRUE(curvedLines(*main.doc).size() == 1u);
}

// A fresh tool's state word is 1 before anything happens.
TEST_F(ToolCreateCurveTest, AFreshToolsStateWordIsOne)
{
    boost::shared_ptr<AbstractTool> fresh = factory->createTool("curve");
    ASSERT_TRUE(fresh);
    // getData() returns an untyped pointer, so this cast holds only as long as the tool keeps an
    // int at that address.
    EXPECT_EQ(1, *static_cast<int*>(fresh->getData()));
}

// A depth within 1e-12 of 0, as the reshaper gives for a straight curve that has not moved,
// shows as 0.
TEST_F(ToolCreateCurveTest, AReshapingDepthNextToZeroShowsAsZero)
{
    run({{Click, A}, {Click, GeoPoint2D(5.0, 0.0)}, {Click, C}});
    ASSERT_EQ(1u, curvedLines(*main.doc).size());
    InfoBox* panel = GetInfoBox();
    // Halfway between two computed points, away from both.
    GeoPoint2D onCurve(1.875, 0.0);
    main.driver->press(onCurve);
    ASSERT_TRUE(panel->isShown(512)) << "the reshaper took the press";
    // Moving to the very spot of the press reshapes by nothing, which leaves only rounding noise
    // in the depth.
    main.driver->move(onCurve);
    // Compared exactly on purpose, since a tolerance would also let the unrounded noise pass.
    EXPECT_EQ(0.0, panel->value(512));
    main.driver->release(onCurve);
}

// A click the reshaper takes but no drag follows reshapes nothing; its point starts a curve.
TEST_F(ToolCreateCurveTest, AReshapingClickStartsACurveAtItsPoint)
{
    run({{Click, A}, {Click, B}, {Click, C}});
    GeoPoint2D control = curvedLines(*main.doc).front()->getCurve()->control();
    GeoPoint2D onCurve(4.375, 4.84375);
    main.driver->click(onCurve);
    EXPECT_EQ(1, stack()->count());
    EXPECT_FALSE(GetInfoBox()->isShown(256));
    EXPECT_EQ(QorCursor::ufo().shape(), main.view->lastCursor().shape());
    main.driver->move(D);
    ASSERT_NE(nullptr, preview(main.view->scene())) << "the preview follows from the clicked point";

    // With the point taken from the curve these two clicks make three, which ends the second
    // curve.
    run({{Click, D}, {Click, GeoPoint2D(15.0, 0.0)}});
    ASSERT_EQ(2, stack()->count());
    std::vector<LineObject*> lines = curvedLines(*main.doc);
    ASSERT_EQ(2u, lines.size());
    EXPECT_LT(lines.back()->getV1()->position().distance(onCurve), 0.11);
    expectNear(control, lines.front()->getCurve()->control(), 1e-9);
}

TEST_F(ToolCreateCurveTest, WithTheGridAReshapingDragMovesByWholeSteps)
{
    run({{Click, A}, {Click, B}, {Click, C}});
    GeoPoint2D control = curvedLines(*main.doc).front()->getCurve()->control();
    // Switched on only after the curve is drawn, so that the rounding acts on the drag alone.
    DocumentView::setSnapToGrid(true);
    GeoPoint2D onCurve(4.375, 4.84375);
    main.driver->press(onCurve);
    main.driver->move(onCurve + GeoPoint2D(0.0, 2.3));
    main.driver->release(onCurve + GeoPoint2D(0.0, 2.3));
    ASSERT_EQ(2, stack()->count());
    // The middle follows the offset rounded to 2 cm, the control point twice that.
    expectNear(control + GeoPoint2D(0.0, 4.0), curvedLines(*main.doc).front()->getCurve()->control(), 1e-6);
}

TEST_F(ToolCreateCurveTest, APreviewMoveInAnotherViewKeepsTheCurveInItsDocument)
{
    ViewUnderTest other;
    // Both views now share one tool, and with it one list of collected points.
    other.view->setCurrentTool(tool);
    main.driver->click(A);
    main.driver->click(B);
    other.driver->move(C);
    EXPECT_EQ(nullptr, preview(other.view->scene()));
    // Stopping ends the curve as a right click would, and the two points go into the document
    // where they were clicked, not the one the mouse last moved over.
    tool->stop();

    EXPECT_EQ(1u, curvedLines(*main.doc).size());
    EXPECT_TRUE(other.doc->pieces().isEmpty());

    // A press in another view ends the points of the first one there.
    main.driver->click(C);
    main.driver->click(D);
    // This press does two things: it finishes the curve from C to D in the first document, and it
    // collects A as the first of three points in the second.
    other.driver->click(A);
    EXPECT_EQ(2u, curvedLines(*main.doc).size());
    EXPECT_TRUE(other.doc->pieces().isEmpty());
    other.driver->click(B);
    other.driver->click(C);
    EXPECT_EQ(1u, curvedLines(*other.doc).size());
    // The other view gives up the shared tool before it is destroyed at the end of the test, while
    // the fixture goes on using the tool.
    other.view->setCurrentTool(boost::shared_ptr<AbstractTool>());
}

} // namespace
