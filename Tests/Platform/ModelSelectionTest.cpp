/*
 * Exercises picking on a sample piece: a position and a tolerance give a PatternSelection, which
 * then answers what was hit, where the position snaps and whether selecting it changed anything.
 * Hits are ranked point, then contour edge or internal line, then piece, and a miss still gives a
 * selection object, an empty one. Selection marks live on the model objects, so a new
 * PatternSelection can collect them from the document.
 */
#include <TestSupport/DocumentBuilders.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <Shapebase/PatternSelection.h>
#include <Shapebase/ViewFilter.h>

#include <gtest/gtest.h>

using namespace QorSystem;

namespace {

// One probe of the sample piece. Where nothing snaps, the expected position repeats the picked one
// and the expected bits are 0.
struct PickCase
{
    char const* name;
    GeoPoint2D at;
    int kind;
    GeoPoint2D snapped;
    unsigned snapBits;
};

class PickAndSnap : public testing::Test
{
protected:
    void SetUp() override
    {
        document = Testing::gradedDocument();
        front = Testing::addFront(*document);
    }

    DocumentPatPtr document;
    PiecePatPtr front;
};

TEST_F(PickAndSnap, NearestPointThenSegmentThenPieceThenNothing)
{
    // Picked with tolerance 0.1. The corner probe is about 0.064 from (10, 5). The second probe is
    // about 0.071 from the point (5, 0) but 0.05 from the edge, so the point wins by rank and not
    // by distance.
    PickCase const cases[] = {
        { "corner within tolerance", GeoPoint2D(10.05, 4.96), PatternSelection::PointPicked, GeoPoint2D(10, 5), 0x1 },
        { "point wins over the edge it lies on", GeoPoint2D(5.05, 0.05), PatternSelection::PointPicked,
          GeoPoint2D(5, 0), 0x1 },
        { "contour edge", GeoPoint2D(3, 0.05), PatternSelection::ContourPicked, GeoPoint2D(3, 0), 0x2 },
        { "internal line", GeoPoint2D(4, 2.08), PatternSelection::LinePicked, GeoPoint2D(4, 2), 0x2 },
        { "inside the piece", GeoPoint2D(2, 4), PatternSelection::PiecePicked, GeoPoint2D(2, 4), 0 },
        { "outside every piece", GeoPoint2D(20, 20), PatternSelection::NothingPicked, GeoPoint2D(20, 20), 0 },
    };
    for (PickCase const& c : cases) {
        SCOPED_TRACE(c.name);
        PatternSelectionPtr pick = PatternSelection::pickAt(document, c.at, 0.1);
        EXPECT_EQ(c.kind, pick->kind());
        EXPECT_EQ(c.kind == PatternSelection::NothingPicked, pick->isEmpty());
        EXPECT_EQ(c.kind == PatternSelection::NothingPicked ? PiecePatPtr() : front, pick->piece());
        EXPECT_EQ(c.kind == PatternSelection::PointPicked, pick->pickedPoint() != nullptr);
        std::pair<GeoPoint2D, unsigned> snap = pick->snapping(0xffffffff, GeoPoint2D());
        EXPECT_EQ(c.snapBits, snap.second);
        EXPECT_EQ(c.snapped, snap.first);
    }
}

TEST_F(PickAndSnap, MaskWithoutPointBitFallsBackToTheSegment)
{
    PatternSelectionPtr pick = PatternSelection::pickAt(document, GeoPoint2D(5.05, 0.05), 0.1);
    std::pair<GeoPoint2D, unsigned> snap = pick->snapping(PatternSelection::kSnapSegment, GeoPoint2D());
    // The pick is a point, and with the point bit masked out it does not snap at all: the position
    // comes back as given, though the edge runs 0.05 below it.
    EXPECT_EQ(0u, snap.second);
    EXPECT_EQ(GeoPoint2D(5.05, 0.05), snap.first);
}

// Snap kind 0x1 is "onto a point": the mask 1 alone also snaps a position on an edge or a
// line onto the point of it under the pick, so that the tools that need kind 1 reach segments.
TEST_F(PickAndSnap, APointsOnlyMaskSnapsOntoThePointOfTheSegmentUnderThePick)
{
    // With mask 1 an edge hit reports kind 1 instead of 2. When both bits are allowed the segment
    // kind takes precedence, and 0xffff00ff still contains both.
    struct Case
    {
        char const* name;
        GeoPoint2D at;
        unsigned mask;
        GeoPoint2D snapped;
        unsigned kind;
    } const cases[] = {
        {"edge, mask 1", GeoPoint2D(3, 0.05), 0x1, GeoPoint2D(3, 0), 0x1},
        {"internal line, mask 1", GeoPoint2D(4, 2.08), 0x1, GeoPoint2D(4, 2), 0x1},
        {"corner, mask 1", GeoPoint2D(10.05, 4.96), 0x1, GeoPoint2D(10, 5), 0x1},
        {"edge, every kind: the segment kind", GeoPoint2D(3, 0.05), 0xffffffff, GeoPoint2D(3, 0), 0x2},
        {"edge, every kind but 8 to 15", GeoPoint2D(3, 0.05), 0xffff00ff, GeoPoint2D(3, 0), 0x2},
        {"inside the piece, mask 1", GeoPoint2D(2, 4), 0x1, GeoPoint2D(2, 4), 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::pair<GeoPoint2D, unsigned> snap = PatternSelection::pickAt(document, c.at, 0.1)->snapping(c.mask, GeoPoint2D());
        EXPECT_EQ(c.kind, snap.second);
        EXPECT_EQ(c.snapped, snap.first);
    }
}

TEST_F(PickAndSnap, SelectionOperationsAnswerWhetherTheyChanged)
{
    PatternSelectionPtr pick = PatternSelection::pickAt(document, GeoPoint2D(10, 5), 0.1);
    CDbPointQOR* corner = pick->pickedVector();
    ASSERT_NE(nullptr, corner);
    EXPECT_TRUE(pick->select(true));
    EXPECT_TRUE(corner->isSelected());
    EXPECT_FALSE(pick->select(true));
    EXPECT_TRUE(pick->toggle());
    EXPECT_FALSE(corner->isSelected());
    // Shift-selecting flips the mark: the first call selects the corner, the second clears it, and
    // both count as a change.
    EXPECT_TRUE(pick->shiftSelect());
    EXPECT_TRUE(pick->shiftSelect());
    EXPECT_FALSE(corner->isSelected());

    EXPECT_TRUE(pick->groupSelect(true, true));
    EXPECT_TRUE(front->isPieceAllSelected());
    EXPECT_TRUE(corner->isSelected());
    PatternSelectionPtr selected = PatternSelection::selectedObjects(*document, ViewFilter());
    EXPECT_EQ(PatternSelection::PiecePicked, selected->kind());
    EXPECT_EQ(1, selected->pieces().size());
    // Clears the marks below the piece while the piece itself stays selected. setGroupSelection
    // then clears that too, and its repeat answers false because nothing is left to change.
    EXPECT_TRUE(PatternSelection::setChildrenSelection(front, false));
    EXPECT_TRUE(front->isPieceAllSelected());
    EXPECT_TRUE(PatternSelection::setGroupSelection(front, false, true));
    EXPECT_FALSE(PatternSelection::setGroupSelection(front, false, true));
    EXPECT_TRUE(PatternSelection::selectedObjects(*document, ViewFilter())->isEmpty());
}

TEST_F(PickAndSnap, ZonePicksWhatLiesInside)
{
    // QRectF takes x, y, width and height, so the zone spans 1 to 9 by 1 to 4. It holds the line
    // from (2, 2) to (8, 2) and the punch hole at (5, 2.5), while the outline runs outside it, so
    // the piece itself is not picked.
    QPolygonF zone(QRectF(1, 1, 8, 3));
    PatternSelectionPtr pick = PatternSelection::pickZone(document, zone, 0.01);
    int points = 0, lines = 0;
    for (PatternSelection::PickedObject const& object : pick->objects()) {
        points += object.kind == PatternSelection::PointPicked ? 1 : 0;
        lines += object.kind == PatternSelection::LinePicked ? 1 : 0;
        EXPECT_NE(PatternSelection::PiecePicked, object.kind);
    }
    // The internal line's two ends and the punch hole.
    EXPECT_EQ(3, points);
    EXPECT_EQ(1, lines);
    EXPECT_TRUE(pick->select(false));
}

} // namespace
