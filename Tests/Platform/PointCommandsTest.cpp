/*
 * Tests the commands that add and align points and orient pieces, along with the rectangle and
 * snapping geometry. A static create takes the document and a pick or a line and returns an undo
 * command, or null when there is nothing to do; pushing it on the document's undo stack runs it.
 * Adding a point puts a changed piece in the document in place of the old one, and undo brings the
 * original object back. Tests therefore fetch the piece again after a push rather than rely on the
 * old pointer.
 */
#include <Shapebase/AddPointCommand.h>
#include <Shapebase/PatternSelection.h>
#include <Shapebase/ViewFilter.h>
#include <Shapeview/AddPointAtIntersectCommand.h>
#include <Shapeview/AlignmentCommand.h>
#include <Shapeview/OrientationCommand.h>
#include <TestSupport/DocumentBuilders.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorGeo/GeoRectangle.h>

#include <QUndoStack>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace QorSystem;

namespace {

const double kTolerance = 0.5;

// Compares each axis by itself, so the tolerance is not a distance. The default 1e-9 absorbs
// rounding; the grading check passes 1e-3.
void expectPoint(GeoPoint2D const& expected, GeoPoint2D const& actual, double tolerance = 1e-9)
{
    EXPECT_NEAR(expected.x(), actual.x(), tolerance);
    EXPECT_NEAR(expected.y(), actual.y(), tolerance);
}

class PointCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override { doc = boost::make_shared<DocumentPat>(); }

    PiecePatPtr square(double x = 0.0, double y = 0.0) { return Testing::addSquare(*doc, x, y, 10.0); }

    SelectionPtr pickAt(GeoPoint2D const& at) const { return PatternSelection::pickAt(doc, at, kTolerance); }

    // Pushes the command (the stack runs its redo); false for a null command.
    bool push(QUndoCommand* command)
    {
        if (!command)
            return false;
        // QUndoStack takes ownership, and a push drops commands that were undone and not redone.
        doc->undoStack()->push(command);
        return true;
    }

    // Order matters to the callers: a square at the origin gives (0, 0), (10, 0), (10, 10), (0,
    // 10), and the tests index into that.
    static std::vector<GeoPoint2D> ring(PiecePatPtr const& piece)
    {
        return piece->group()->getFirstGabarit()->polygon();
    }

    // Reads the current list on each call; an index past the end gives a null pointer, because
    // value() then returns a default.
    PiecePatPtr piece(int index = 0) const { return doc->pieces().value(index); }

    DocumentPatPtr doc;
};

} // namespace

TEST(GeoRectangleLine, ChordOfALineAcrossTheRectangle)
{
    GeoRectangle box(0.0, 10.0, 0.0, 4.0);
    struct Case
    {
        GeoLine2D line;
        bool crosses;
        GeoPoint2D p1;
        GeoPoint2D p2;
    };
    // The first two lines are given by an angle in degrees and a point. The diagonal y = x enters
    // at (0, 0) and leaves through the top at (4, 4), since the box is 10 wide but 4 high. The
    // line y = 5 passes above, and two equal points give no direction.
    Case cases[] = {
        { GeoLine2D(0.0, GeoPoint2D(3, 1)), true, GeoPoint2D(0, 1), GeoPoint2D(10, 1) },
        { GeoLine2D(90.0, GeoPoint2D(3, 1)), true, GeoPoint2D(3, 0), GeoPoint2D(3, 4) },
        { GeoLine2D(GeoPoint2D(0, 0), GeoPoint2D(2, 2)), true, GeoPoint2D(0, 0), GeoPoint2D(4, 4) },
        { GeoLine2D(0.0, GeoPoint2D(3, 5)), false, GeoPoint2D(), GeoPoint2D() },
        { GeoLine2D(GeoPoint2D(1, 1), GeoPoint2D(1, 1)), false, GeoPoint2D(), GeoPoint2D() },
    };
    for (Case const& c : cases) {
        GeoPoint2D p1;
        GeoPoint2D p2;
        ASSERT_EQ(c.crosses, box.intersect(c.line, p1, p2));
        if (!c.crosses)
            continue;
        // The chord's ends in either order.
        bool forwards = p1.distance(c.p1) < 1e-9;
        expectPoint(c.p1, forwards ? p1 : p2);
        expectPoint(c.p2, forwards ? p2 : p1);
    }
    GeoPoint2D p1;
    GeoPoint2D p2;
    // The line runs through the origin, so a rectangle treated as a zero-size box there would be
    // hit.
    EXPECT_FALSE(GeoRectangle().intersect(GeoLine2D(0.0, GeoPoint2D()), p1, p2)) << "an empty rectangle";
}

TEST(GeoRectangleLine, ExpandGrowsEachAxisByItsOwnMargin)
{
    GeoRectangle box(0.0, 10.0, 0.0, 4.0);
    box.expand(5.0, 2.0);
    EXPECT_EQ(-5.0, box.minX());
    EXPECT_EQ(15.0, box.maxX());
    EXPECT_EQ(-2.0, box.minY());
    EXPECT_EQ(6.0, box.maxY());
    GeoRectangle none;
    // Growing an empty rectangle must not turn it into a real one of 2 by 2.
    none.expand(1.0, 1.0);
    EXPECT_TRUE(none.isNull());
}

TEST_F(PointCommandsTest, PointsOnlySnapTakesAnEdgeAsItsPointThere)
{
    square();
    struct Case
    {
        GeoPoint2D at;
        unsigned mask;
        unsigned kind;
        GeoPoint2D snapped;
    };
    // The second probe is about 0.22 from the corner (0, 0) and snaps to it instead of the edge.
    // The last one is 5 away from each edge, so it comes back unsnapped with kind 0.
    Case cases[] = {
        { GeoPoint2D(4, 0.3), PatternSelection::kSnapPoint, PatternSelection::kSnapPoint, GeoPoint2D(4, 0) },
        { GeoPoint2D(0.2, 0.1), PatternSelection::kSnapPoint, PatternSelection::kSnapPoint, GeoPoint2D(0, 0) },
        { GeoPoint2D(4, 0.3), 0xFFFFFFFFu, PatternSelection::kSnapSegment, GeoPoint2D(4, 0) },
        { GeoPoint2D(5, 5), PatternSelection::kSnapPoint, 0u, GeoPoint2D(5, 5) },
    };
    for (Case const& c : cases) {
        std::pair<GeoPoint2D, unsigned> snap =
            PatternSelection::pickAt(doc, c.at, kTolerance)->snapping(c.mask, GeoPoint2D());
        EXPECT_EQ(c.kind, snap.second);
        expectPoint(c.snapped, snap.first);
    }
}

TEST_F(PointCommandsTest, PointGoesIntoThePickedEdgeOrInsideThePiece)
{
    PiecePatPtr original = square();
    ASSERT_TRUE(push(AddPointCommand::create(doc, pickAt(GeoPoint2D(4, 0.2)), SelectionPtr(), PiecePatPtr())));
    std::vector<GeoPoint2D> edged = ring(piece());
    ASSERT_EQ(5u, edged.size());
    // The pick was 0.2 above the bottom edge; the new point lands on the edge itself, between the
    // corners (0, 0) and (10, 0), hence index 1.
    expectPoint(GeoPoint2D(4, 0), edged[1]);

    ASSERT_TRUE(push(AddPointCommand::create(doc, pickAt(GeoPoint2D(3, 6)), SelectionPtr(), PiecePatPtr())));
    QList<CDbPointQOR*> inside = piece()->group()->internalPoints();
    ASSERT_EQ(1, inside.size());
    expectPoint(GeoPoint2D(3, 6), inside[0]->position());
    EXPECT_EQ(1, doc->pieces().size());

    doc->undoStack()->undo();
    doc->undoStack()->undo();
    // Undo puts back the very same piece object, so pointers taken before the commands match the
    // document again.
    EXPECT_EQ(original, piece());
    EXPECT_EQ(4u, ring(piece()).size());
}

TEST_F(PointCommandsTest, PointOnNothingGoesToTheOneSelectedPieceElseANewPiece)
{
    PiecePatPtr first = square();
    PiecePatPtr second = square(20, 0);
    SelectionPtr none;
    // Nothing selected: a new piece holding the point.
    AddPointCommand* created = AddPointCommand::create(doc, pickAt(GeoPoint2D(-20, -20)), none, PiecePatPtr());
    ASSERT_TRUE(push(created));
    ASSERT_EQ(3, doc->pieces().size());
    EXPECT_EQ(created->modifiedPiece(), doc->pieces().last());
    ASSERT_EQ(1, doc->pieces().last()->group()->internalPoints().size());
    doc->undoStack()->undo();

    first->group()->setSelected(true);
    SelectionPtr one = PatternSelection::selectedObjects(*doc, ViewFilter());
    ASSERT_TRUE(push(AddPointCommand::create(doc, pickAt(GeoPoint2D(-20, -20)), one, PiecePatPtr())));
    EXPECT_EQ(2, doc->pieces().size());
    ASSERT_EQ(1, piece(0)->group()->internalPoints().size());
    doc->undoStack()->undo();

    second->group()->setSelected(true);
    // The first piece is still selected, since undo brought back the object that carries the mark;
    // with two candidates no single target can be chosen.
    SelectionPtr two = PatternSelection::selectedObjects(*doc, ViewFilter());
    ASSERT_TRUE(push(AddPointCommand::create(doc, pickAt(GeoPoint2D(-20, -20)), two, PiecePatPtr())));
    EXPECT_EQ(3, doc->pieces().size()) << "two selected pieces: a new piece";
}

TEST_F(PointCommandsTest, TargetPieceTakesThePointAndAnExistingPointAddsNothing)
{
    PiecePatPtr target = square();
    square(20, 0);
    // The pick hit the other piece's edge: the target gets an internal point there.
    ASSERT_TRUE(push(AddPointCommand::create(doc, pickAt(GeoPoint2D(25, 0.1)), SelectionPtr(), target)));
    ASSERT_EQ(1, piece(0)->group()->internalPoints().size());
    // The edge under the pick belongs to another piece, so the point keeps the raw position and is
    // not moved to (25, 0).
    expectPoint(GeoPoint2D(25, 0.1), piece(0)->group()->internalPoints()[0]->position());
    EXPECT_EQ(4u, ring(piece(1)).size());
    // The other piece's corner is no point of the target.
    ASSERT_TRUE(push(AddPointCommand::create(doc, pickAt(GeoPoint2D(20, 0)), SelectionPtr(), piece(0))));
    EXPECT_EQ(2, piece(0)->group()->internalPoints().size());

    // The pick is 0.1 from the corner (10, 0), so it finds an existing point and there is nothing
    // to add.
    EXPECT_EQ(nullptr, AddPointCommand::create(doc, pickAt(GeoPoint2D(10.1, 0)), SelectionPtr(), PiecePatPtr()));
    // The first push replaced this piece, which is why the second one passed piece(0) instead.
    EXPECT_EQ(nullptr, AddPointCommand::create(doc, pickAt(GeoPoint2D(1, 1)), SelectionPtr(), target))
        << "a piece no longer in the document";
    EXPECT_EQ(nullptr, AddPointCommand::create(DocumentPatPtr(), pickAt(GeoPoint2D(1, 1)), SelectionPtr(), PiecePatPtr()));
}

TEST_F(PointCommandsTest, CrossingPointsGoIntoEdgesAndLinesGradedLikeTheirEnds)
{
    doc = Testing::gradedDocument();
    Testing::addFront(*doc);
    int before = piece()->group()->vectors().size();
    int linesBefore = piece()->group()->lines().size();
    ASSERT_TRUE(push(AddPointAtIntersectCommand::create(doc, piece(), GeoLine2D(90.0, GeoPoint2D(2.5, 1)), 0.1)));
    QList<CDbPointQOR*> points = piece()->group()->vectors();
    ASSERT_EQ(before + 3, points.size()) << "the bottom edge, the internal line and the curved top";
    // New points follow the old ones, but their order among themselves is not assumed: sorting by
    // y gives bottom edge, internal line, curve.
    std::sort(points.begin() + before, points.end(),
              [](CDbPointQOR const* a, CDbPointQOR const* b) { return a->y() < b->y(); });
    expectPoint(GeoPoint2D(2.5, 0), points[before]->position());
    expectPoint(GeoPoint2D(2.5, 2), points[before + 1]->position());
    EXPECT_NEAR(2.5, points[before + 2]->position().x(), 1e-9);
    EXPECT_GT(points[before + 2]->position().y(), 5.0);
    // Each point of the test piece grades by its position: so must the new ones.
    for (int i = before; i < points.size(); ++i) {
        GeoPoint2D at = points[i]->position();
        // The new point at (2.5, 2), for example, must get (0.25, 0.4) in the largest size,
        // between the values of the line's ends, (0.2, 0.4) and (0.8, 0.4).
        for (int size = 0; size < 3; ++size)
            expectPoint(Testing::deltaOf(at.x(), at.y(), size), points[i]->grading()[size_t(size)], 1e-3);
    }
    EXPECT_EQ(CDbPointQOR::CurveInnerPoint, points[before + 2]->type());
    EXPECT_NE(nullptr, piece()->group()->getFirstGabarit()->curveOf(points[before + 2])) << "a point of the curve";
    expectPoint(GeoPoint2D(2.5, 0), ring(piece())[1]);
    EXPECT_EQ(linesBefore + 1, piece()->group()->lines().size()) << "the internal line is split at its point";
    doc->undoStack()->undo();
    EXPECT_EQ(before, piece()->group()->vectors().size());
    // Undo must also take the new point off the curve's own list of inner points, and the
    // contour's lookup from point to curve must find the old one.
    CurveObject* top = piece()->group()->getFirstGabarit()->curves().front();
    EXPECT_EQ(1u, top->innerPoints().size()) << "the curve as it was";
    EXPECT_EQ(top, piece()->group()->getFirstGabarit()->curveOf(top->innerPoints().front()));
    // Redone, the contour finds the new curve point again.
    doc->undoStack()->redo();
    points = piece()->group()->vectors();
    ASSERT_EQ(before + 3, points.size());
    for (int i = before; i < points.size(); ++i) {
        bool const onTheCurve = points[i]->position().y() > 5.0;
        EXPECT_EQ(onTheCurve, piece()->group()->getFirstGabarit()->curveOf(points[i]) != nullptr) << i;
    }
}

TEST_F(PointCommandsTest, CrossingsOnExistingPointsOrNoneGiveNoCommand)
{
    PiecePatPtr original = square();
    // Along an edge, through corners only, missing the piece, without direction.
    EXPECT_EQ(nullptr, AddPointAtIntersectCommand::create(doc, original, GeoLine2D(0.0, GeoPoint2D(0, 0)), 0.1));
    EXPECT_EQ(nullptr,
              AddPointAtIntersectCommand::create(doc, original, GeoLine2D(GeoPoint2D(0, 0), GeoPoint2D(1, 1)), 0.1));
    EXPECT_EQ(nullptr, AddPointAtIntersectCommand::create(doc, original, GeoLine2D(0.0, GeoPoint2D(0, 30)), 0.1));
    EXPECT_EQ(nullptr,
              AddPointAtIntersectCommand::create(doc, original, GeoLine2D(GeoPoint2D(3, 3), GeoPoint2D(3, 3)), 0.1));
    // The horizontal at y = 4 meets the left and right edges between corners, so the ring grows
    // from 4 to 6 points.
    ASSERT_TRUE(push(AddPointAtIntersectCommand::create(doc, original, GeoLine2D(0.0, GeoPoint2D(0, 4)), 0.1)));
    EXPECT_EQ(6u, ring(piece()).size());
}

TEST_F(PointCommandsTest, AlignmentProjectsThePickedPointOntoTheLine)
{
    square();
    // The x axis moved up to pass through (0, 3), so projecting (10, 10) keeps its x and sets y to
    // 3.
    GeoLine2D throughPivot = GeoLine2D::xAxis().translated(GeoPoint2D(0, 3));
    ASSERT_TRUE(push(AlignmentCommand::create(false, doc, pickAt(GeoPoint2D(10, 10)), throughPivot, GeoPoint2D(0, 3))));
    expectPoint(GeoPoint2D(10, 3), ring(piece())[2]);
    expectPoint(GeoPoint2D(10, 0), ring(piece())[1]);
    doc->undoStack()->undo();
    expectPoint(GeoPoint2D(10, 10), ring(piece())[2]);

    GeoLine2D slanted(GeoPoint2D(0, 0), GeoPoint2D(10, 10));
    ASSERT_TRUE(push(AlignmentCommand::create(true, doc, pickAt(GeoPoint2D(0, 10)), slanted, GeoPoint2D(10, 10))));
    // The foot of the perpendicular from (0, 10) on the diagonal is (5, 5).
    expectPoint(GeoPoint2D(5, 5), ring(piece())[3]);
}

TEST_F(PointCommandsTest, AlignmentWithoutAPointOrADirectionGivesNothing)
{
    square();
    GeoLine2D line = GeoLine2D::yAxis().translated(GeoPoint2D(4, 0));
    EXPECT_EQ(nullptr, AlignmentCommand::create(false, doc, pickAt(GeoPoint2D(5, 0.1)), line, GeoPoint2D()))
        << "an edge is no point";
    EXPECT_EQ(nullptr, AlignmentCommand::create(false, doc, pickAt(GeoPoint2D(30, 30)), line, GeoPoint2D()));
    EXPECT_EQ(nullptr, AlignmentCommand::create(false, doc, pickAt(GeoPoint2D(0, 0)),
                                                GeoLine2D::yAxis(), GeoPoint2D()))
        << "the point lies on the line already";
    // A band whose ends differ by just over 1e-12 has no direction.
    GeoLine2D tiny(GeoPoint2D(10, 10), GeoPoint2D(10 + 2e-12, 10));
    EXPECT_EQ(nullptr, AlignmentCommand::create(true, doc, pickAt(GeoPoint2D(10, 0)), tiny, GeoPoint2D(10, 10)));
    for (GeoPoint2D const& p : ring(piece()))
        EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
}

TEST_F(PointCommandsTest, OrientationLaysTheDirectionAlongTheAxisByTheSmallerTurn)
{
    PiecePatPtr original = square();
    QListEx<PiecePatPtr> pieces;
    // The null entry must be skipped without stopping the turn of the piece after it.
    pieces << PiecePatPtr() << original;
    struct Case
    {
        GeoLine2D axis;
        GeoPoint2D point;
        GeoPoint2D corner;
    };
    // Edge (0,0)-(10,0) turned about (0,0) so that its direction lies along the axis.
    Case cases[] = {
        { GeoLine2D::yAxis(), GeoPoint2D(10, 0), GeoPoint2D(0, 10) },
        { GeoLine2D::xAxis(), GeoPoint2D(10, 10), GeoPoint2D(14.1421356, 0) },
        { GeoLine2D::xAxis(), GeoPoint2D(-10, 1e-3), GeoPoint2D(10, 1e-3) },
    };
    for (Case const& c : cases) {
        ASSERT_TRUE(push(OrientationCommand::create(doc, pieces, c.axis, GeoPoint2D(0, 0), c.point)));
        std::vector<GeoPoint2D> now = ring(piece());
        bool found = false;
        // Looks for the corner anywhere in the ring. The 1e-4 limit is tighter than the 1e-3 lift
        // of the third case, so a piece that was not turned fails there.
        for (GeoPoint2D const& p : now)
            found = found || p.distance(c.corner) < 1e-4;
        EXPECT_TRUE(found) << c.corner.x() << " " << c.corner.y();
        doc->undoStack()->undo();
        expectPoint(GeoPoint2D(10, 0), ring(piece())[1]);
    }
}

TEST_F(PointCommandsTest, OrientationWithoutADirectionOrPiecesGivesNothing)
{
    PiecePatPtr original = square();
    QListEx<PiecePatPtr> pieces;
    pieces << original;
    EXPECT_EQ(nullptr, OrientationCommand::create(doc, pieces, GeoLine2D::yAxis(), GeoPoint2D(3, 3), GeoPoint2D(3, 3)));
    // A distance of 1e-12 counts as no direction, like two equal points.
    EXPECT_EQ(nullptr, OrientationCommand::create(doc, pieces, GeoLine2D::yAxis(), GeoPoint2D(3, 3),
                                                  GeoPoint2D(3 + 1e-12, 3)));
    EXPECT_EQ(nullptr, OrientationCommand::create(doc, pieces, GeoLine2D::xAxis(), GeoPoint2D(0, 0), GeoPoint2D(10, 0)))
        << "along the axis already";
    // A list holding just a null entry leaves no piece to turn, although the direction towards
    // (10, 10) would call for a turn.
    EXPECT_EQ(nullptr, OrientationCommand::create(doc, QListEx<PiecePatPtr>() << PiecePatPtr(), GeoLine2D::xAxis(),
                                                  GeoPoint2D(0, 0), GeoPoint2D(10, 10)));
}
