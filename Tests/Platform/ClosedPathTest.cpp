// The largest closed path through a group's lines, and the contour made of it.
#include <QorConjoin/CDbGroupObject.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <Shapemerge/RoadGrClosed.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace QorSystem;

namespace {

class ClosedPathTest : public testing::Test
{
protected:
    CDbPointQOR* point(double x, double y) { return group.groupAddVector(new CDbPointPAT(x, y)); }
    LineObject* line(CDbPointQOR* a, CDbPointQOR* b) { return group.addLine(new LineObject(a, b)); }
    // A closed chain of straight lines through the points.
    void ring(std::vector<CDbPointQOR*> const& points)
    {
        for (size_t i = 0; i < points.size(); ++i)
            line(points[i], points[(i + 1) % points.size()]);
    }
    std::set<CDbPointQOR*> pathPoints()
    {
        std::vector<CDbPointQOR*> path;
        EXPECT_TRUE(RoadGrClosed::findClosePathMaximal(group, path));
        EXPECT_EQ(std::set<CDbPointQOR*>(path.begin(), path.end()).size(), path.size()) << "a point twice";
        return std::set<CDbPointQOR*>(path.begin(), path.end());
    }

    CDbGroupObject group;
};

TEST_F(ClosedPathTest, LargestRingWinsAndHangingLinesAreLeftOut)
{
    CDbPointQOR* a = point(0, 0);
    CDbPointQOR* b = point(10, 0);
    CDbPointQOR* c = point(10, 10);
    CDbPointQOR* d = point(0, 10);
    ring({a, b, c, d});
    // A line hanging inside, one outside, and a small ring apart.
    line(a, point(3, 3));
    line(c, point(15, 15));
    CDbPointQOR* e = point(20, 0);
    CDbPointQOR* f = point(21, 0);
    CDbPointQOR* g = point(21, 1);
    ring({e, f, g});
    EXPECT_EQ((std::set<CDbPointQOR*>{a, b, c, d}), pathPoints());
}

TEST_F(ClosedPathTest, OuterBoundaryOfTwoRingsSharingAnEdge)
{
    CDbPointQOR* a = point(0, 0);
    CDbPointQOR* b = point(10, 0);
    CDbPointQOR* c = point(10, 10);
    CDbPointQOR* d = point(0, 10);
    CDbPointQOR* e = point(20, 0);
    CDbPointQOR* f = point(20, 10);
    ring({a, b, c, d});
    line(b, e);
    line(e, f);
    line(f, c);
    EXPECT_EQ((std::set<CDbPointQOR*>{a, b, e, f, c, d}), pathPoints());
}

// Four spokes from a centre, drawn before the ring and not in the order of their directions:
// the faces are walked by the directions of the lines at each point, not by the drawing order.
TEST_F(ClosedPathTest, SpokesDrawnOutOfOrderLeaveTheOuterRing)
{
    CDbPointQOR* centre = point(5, 5);
    CDbPointQOR* a = point(0, 0);
    CDbPointQOR* b = point(10, 0);
    CDbPointQOR* c = point(10, 10);
    CDbPointQOR* d = point(0, 10);
    line(centre, c);
    line(a, centre);
    line(centre, b);
    line(d, centre);
    ring({a, b, c, d});
    EXPECT_EQ((std::set<CDbPointQOR*>{a, b, c, d}), pathPoints());
}

TEST_F(ClosedPathTest, OpenLinesCloseNothing)
{
    std::vector<CDbPointQOR*> path{nullptr};
    EXPECT_FALSE(RoadGrClosed::findClosePathMaximal(group, path));
    CDbPointQOR* a = point(0, 0);
    CDbPointQOR* b = point(1, 0);
    line(a, b);
    line(b, point(1, 1));
    // Two points apart at one place do not join.
    line(point(1, 1), a);
    EXPECT_FALSE(RoadGrClosed::findClosePathMaximal(group, path));
    EXPECT_TRUE(path.empty());
}

TEST_F(ClosedPathTest, ContourTakesTheLinesItRunsAlongWhole)
{
    CDbPointQOR* a = point(0, 0);
    CDbPointQOR* b = point(10, 0);
    CDbPointQOR* c = point(10, 10);
    // a-b carries a curve with one inner point.
    CDbPointQOR* inner = point(5, -2);
    inner->setType(CDbPointQOR::CurveInnerPoint);
    CurveObject* curve = group.addCurve(new CurveObjectPAT(a, GeoPoint2D(5, -4), b));
    curve->setInnerPoints({inner});
    group.addLine(new LineObject(a, b, LineObject::InternalLine, curve));
    line(b, c);
    line(c, a);
    LineObject* inside = line(a, point(6, 3));
    std::vector<CDbPointQOR*> path;
    ASSERT_TRUE(RoadGrClosed::findClosePathMaximal(group, path));
    std::vector<CDbPointQOR*> ring;
    GabaritObject* contour = group.createContourFromThePath(path, &ring);
    ASSERT_NE(nullptr, contour);
    EXPECT_EQ(path, ring);
    EXPECT_EQ(4, contour->pointCount());
    ASSERT_EQ(1u, contour->curves().size());
    EXPECT_EQ(curve, contour->curves().front());
    ASSERT_EQ(1, group.lines().size());
    EXPECT_EQ(inside, group.lines().front());
    EXPECT_EQ(nullptr, group.createContourFromThePath(std::vector<CDbPointQOR*>{a, b}, nullptr));
}

TEST(DatabaseObjects, DestroyCallsDeleteAndClear)
{
    CDbPointQOR* a = new CDbPointPAT(0, 0);
    CDbPointQOR* b = new CDbPointPAT(1, 0);
    CurveObjectPAT curve(a, GeoPoint2D(0.5, 1), b);
    LineObject* line = new LineObject(a, b, LineObject::InternalLine, &curve);
    LineObject::destoryLine(&line);
    EXPECT_EQ(nullptr, line);
    CDbPointQOR::destroyVectorObject(&a);
    CDbPointQOR::destroyVectorObject(&b);
    EXPECT_EQ(nullptr, a);
    CDbPointQOR::destroyVectorObject(&a);
}

TEST(DatabaseObjects, PolygonNeedsThreePointsAndAnArea)
{
    CDbGroupObject group;
    std::vector<CDbPointQOR*> flat{group.groupAddVector(new CDbPointPAT(0, 0)), group.groupAddVector(new CDbPointPAT(1, 0)),
                                   group.groupAddVector(new CDbPointPAT(2, 0))};
    GabaritObject* contour = group.addGabarit(new GabaritObject);
    contour->setRing(std::vector<CDbPointQOR*>(flat.begin(), flat.begin() + 2));
    EXPECT_FALSE(contour->isPolygon());
    contour->setRing(flat);
    EXPECT_FALSE(contour->isPolygon());
    flat[2]->setPosition(GeoPoint2D(1, 1));
    EXPECT_TRUE(contour->isPolygon());
}

// The path starts where the first line drawn starts and runs its way; a step drawn twice (here
// a-b, once each way) is one edge, drawn as it was first.
TEST_F(ClosedPathTest, PathFollowsTheFirstLineDrawnAndStepsCountOnce)
{
    CDbPointQOR* a = point(0, 0);
    CDbPointQOR* b = point(10, 0);
    CDbPointQOR* c = point(10, 10);
    CDbPointQOR* d = point(0, 10);
    line(a, b);
    line(b, c);
    line(c, d);
    line(b, a);
    line(d, a);
    std::vector<CDbPointQOR*> path;
    ASSERT_TRUE(RoadGrClosed::findClosePathMaximal(group, path));
    EXPECT_EQ((std::vector<CDbPointQOR*>{a, b, c, d}), path);
    // Drawn first the other way, the path runs round the outside from b.
    group.lines().front()->setEnds(b, a);
    ASSERT_TRUE(RoadGrClosed::findClosePathMaximal(group, path));
    EXPECT_EQ((std::vector<CDbPointQOR*>{b, a, d, c}), path);
}

} // namespace
