#include <QorImpExp/ImpExpMaths.h>
#include <QorImpExp/RuleTable.h>
#include <QorImpExp/Section.h>
#include <Shapebase/GradingNest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace QorSystem;
using namespace QorSystem::Import;

namespace {

struct Maths : ImpExpMaths
{
    Maths() : ImpExpMaths(ImpExpDxf) {}
};

Point point(double x, double y, int type, int tag = 0)
{
    Point p;
    p.x = x;
    p.y = y;
    p.type = type;
    p.tag = tag;
    return p;
}

RuleTable table(QByteArray const& sizes, QByteArray const& base, QByteArray const& rules = QByteArray())
{
    RuleTable result;
    EXPECT_TRUE(result.read("UNITS: METRIC\nSAMPLE SIZE: " + base + "\nSIZE LIST: " + sizes + "\n" + rules + "END\n", 1.0));
    return result;
}

} // namespace

TEST(RuleTableGradingNest, NumbersAndSpecialNames)
{
    struct Case
    {
        QByteArray sizes;
        QByteArray base;
        std::vector<int> numbers;
        QStringList names;
        int medium;
    };
    Case const cases[] = {
        {"34 36 38", "36", {34, 36, 38}, {"34", "36", "38"}, 36},
        {"S M L XL", "M", {1, 2, 3, 4}, {"S", "M", "L", "XL"}, 2},
        {"2 X 08", "X", {2, 3, 4}, {"2", "X", "08"}, 3}, // positions taken go to the next free number
        // Numbers the database cannot hold (short) keep their names and take their places.
        {"38 40000 42 70000", "42", {38, 2, 42, 4}, {"38", "40000", "42", "70000"}, 42},
        {"32766 32767 32768", "32767", {32766, 32767, 3}, {"32766", "32767", "32768"}, 32767},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.sizes.toStdString());
        GradingNest nest = table(c.sizes, c.base).gradingNest();
        ASSERT_EQ(int(c.numbers.size()), nest.sizeCount());
        for (int i = 0; i < nest.sizeCount(); ++i) {
            EXPECT_EQ(c.numbers[std::size_t(i)], nest.sizeList()[i].number);
            EXPECT_EQ(c.names[i], nest.sizeList()[i].name());
        }
        EXPECT_EQ(c.medium, nest.mediumSize());
        EXPECT_EQ(SizeBreak::small, nest.sizeList().front().sizeBreak);
        EXPECT_EQ(SizeBreak::large, nest.sizeList().back().sizeBreak);
    }
    EXPECT_EQ(QStringList({"40000", "70000"}), table("38 40000 42 70000", "38").renumberedSizes());
}

TEST(ImpExpMaths, ContourOfAClosedPolylineWithCurves)
{
    RuleTable rules = table("S M L", "M", "RULE: DELTA 4\n-10,0 0,0 10,20\n");
    Polyline outline;
    outline.flags = 1; // closed, the first point not repeated
    for (Point const& p : {point(5, -1, Point::CurvePoint), point(10, 0, Point::TurnPoint, 4),
                           point(10, 10, Point::Notch), point(0, 10, Point::TurnPoint), point(0, 0, Point::TurnPoint)})
        outline.vertices.push_back(p);
    outline.vertices.begin()->grading = {GeoPoint2D(-1, 0), GeoPoint2D(), GeoPoint2D(1, 0)};
    std::next(outline.vertices.begin(), 2)->notchAngle = 90.0;
    std::map<int, Polyline> lines{{0, outline}};
    QorContourPtr contour = Maths().convertToContour(lines, rules);

    // The ring starts at the first point that is no curve point and closes on it.
    std::vector<QorPointPtr> const& points = contour->points();
    ASSERT_EQ(6u, points.size());
    EXPECT_EQ(GeoPoint2D(10, 0), *points.front());
    EXPECT_EQ(GeoPoint2D(10, 0), *points.back());
    EXPECT_EQ(GeoPoint2D(5, -1), *points[4]);
    ASSERT_EQ(1u, contour->curves().size());
    EXPECT_EQ(points[3], contour->curves().front()->p1());
    EXPECT_EQ(points[5], contour->curves().front()->p2());
    EXPECT_EQ(GeoPoint2D(5, -2), *contour->curves().front()->control()) << "through the inner point";

    EXPECT_EQ((std::vector<GeoPoint2D>{GeoPoint2D(-1, 0), GeoPoint2D(), GeoPoint2D(1, 2)}), points[0]->grading)
        << "graded by its rule, in centimetres";
    EXPECT_EQ((std::vector<GeoPoint2D>{GeoPoint2D(-1, 0), GeoPoint2D(), GeoPoint2D(1, 0)}), points[4]->grading);
    EXPECT_TRUE(points[1]->hasNotch());
    EXPECT_NEAR(1.0, points[1]->notchB(), 1e-12) << "the notch points along its angle";
    EXPECT_FALSE(points[2]->hasNotch());
}

// A unit's factor reaches every position of a section and every offset a point carries.
TEST(ImpExpMaths, ScalingASectionScalesPositionsAndOffsets)
{
    Point graded = point(2, -3, Point::PlainPoint);
    graded.grading = {PointOffset(0.5, -1.25), PointOffset(-0.0, 4)};
    Polyline polyline;
    polyline.vertices.push_back(graded);
    Block block;
    block.polylines.push_back(polyline);
    block.points.push_back(graded);
    block.lines.push_back(Line(graded, point(1, 1, Point::PlainPoint), 1));
    Section section;
    section.blocks.push_back(block);
    Maths().scaleObjectsInSection(section, 0.1);
    Block const& scaled = section.blocks.front();
    for (Point const* p : {&scaled.polylines.front().vertices.front(), &scaled.points.front(), &scaled.lines.front().start}) {
        EXPECT_DOUBLE_EQ(0.2, p->x);
        EXPECT_DOUBLE_EQ(-0.3, p->y);
        ASSERT_EQ(2u, p->grading.size());
        EXPECT_DOUBLE_EQ(0.05, p->grading[0].x());
        EXPECT_DOUBLE_EQ(-0.125, p->grading[0].y());
        EXPECT_DOUBLE_EQ(0.0, p->grading[1].x());
        EXPECT_DOUBLE_EQ(0.4, p->grading[1].y());
    }
}

TEST(ImpExpMaths, ContourListOfInternalLines)
{
    RuleTable rules = table("S M", "M");
    Polyline a, b;
    for (Point const& p : {point(0, 0, Point::PlainPoint), point(5, 0, Point::CurvePoint), point(10, 0, Point::CurvePoint)})
        a.vertices.push_back(p);
    for (Point const& p : {point(5, 0, Point::CurvePoint), point(5, 5, Point::PlainPoint)})
        b.vertices.push_back(p);
    std::map<int, Polyline> boundary;
    std::map<int, Polyline> lines{{0, a}, {1, b}};
    std::list<QorContourPtr> contours = Maths().convertToContourList(boundary, lines, rules, false);
    ASSERT_EQ(2u, contours.size());
    // The ends are turn points and so is the point where the other line meets: no curve.
    EXPECT_EQ(3u, contours.front()->points().size());
    EXPECT_TRUE(contours.front()->curves().empty());
    EXPECT_EQ(2u, lines.size()) << "the caller's map is left as it was";
}

// A closed line of curve points with one turn point: as an internal line its end is a turn
// point too, so two curves meet there; as a sew line it keeps its type and the one curve
// runs from the turn point round.
TEST(ImpExpMaths, TheEndsOfInternalLinesAreTurnPointsButNotThoseOfSewLines)
{
    RuleTable rules = table("S M", "M");
    Polyline ring;
    for (Point const& p : {point(0, 0, Point::CurvePoint), point(10, 0, Point::CurvePoint),
                           point(10, 10, Point::PlainPoint), point(0, 10, Point::CurvePoint),
                           point(0, 0, Point::CurvePoint)})
        ring.vertices.push_back(p);
    struct Case
    {
        bool forSewing;
        std::size_t curves;
        double startX, startY;
    };
    for (Case const& c : {Case{false, 2, 0, 0}, Case{true, 1, 10, 10}}) {
        SCOPED_TRACE(c.forSewing);
        std::map<int, Polyline> boundary;
        std::map<int, Polyline> lines{{0, ring}};
        std::list<QorContourPtr> contours = Maths().convertToContourList(boundary, lines, rules, c.forSewing);
        ASSERT_EQ(1u, contours.size());
        EXPECT_EQ(c.curves, contours.front()->curves().size());
        ASSERT_FALSE(contours.front()->points().empty());
        EXPECT_EQ(GeoPoint2D(c.startX, c.startY), GeoPoint2D(*contours.front()->points().front()));
    }
}

TEST(ImpExpMaths, OverLineAndGradingPoint)
{
    Maths maths;
    Polyline chain, over, off, empty;
    for (Point const& p : {point(0, 0, 0), point(10, 0, 0), point(10, 10, 0)})
        chain.vertices.push_back(p);
    over.vertices = {point(2, 0, 0), point(10, 5, 0)};
    off.vertices = {point(2, 0, 0), point(5, 5, 0)};
    EXPECT_TRUE(maths.isOverLine(over, chain));
    EXPECT_FALSE(maths.isOverLine(off, chain));
    EXPECT_FALSE(maths.isOverLine(empty, chain));

    std::vector<GeoPoint2D> vectors;
    maths.setGradingPoint({{-1, point(9, 9, 0)}, {0, point(1, 2, 0)}, {2, point(4, 4, 0)}}, point(2, 2, 0), vectors);
    EXPECT_EQ((std::vector<GeoPoint2D>{GeoPoint2D(-1, 0), GeoPoint2D(0, 0), GeoPoint2D(2, 2)}), vectors);

    Point from = point(0, 0, 0), to = point(10, 0, 0), between = point(2.5, 3, 0);
    from.grading = {GeoPoint2D(0, 0)};
    to.grading = {GeoPoint2D(4, 8)};
    Calcule_Gradation_Intermediaire(from, to, between);
    EXPECT_EQ((PointGrading{PointOffset(1, 2)}), between.grading);
}

namespace {

TEST(ImportMaths, DistanceToALineAndTheFootOnIt)
{
    Point a = point(0, 0, 0), b = point(10, 0, 0), p = point(3, 4, Point::Notch);
    EXPECT_DOUBLE_EQ(4.0, ImpExpMaths::distancePoint2Line(&p, &a, &b));
    EXPECT_DOUBLE_EQ(5.0, ImpExpMaths::distancePoint2Line(&p, &a, &a)) << "a point for a line";
    EXPECT_EQ(0.0, ImpExpMaths::distancePoint2Line(nullptr, &a, &b));
    Point foot = ImpExpMaths::droopPointInLine(a, b, p);
    EXPECT_DOUBLE_EQ(3.0, foot.x);
    EXPECT_DOUBLE_EQ(0.0, foot.y);
    EXPECT_EQ(int(Point::Notch), foot.type) << "the end keeps its data";
    Point beyond = ImpExpMaths::droopPointInLine(a, b, point(12, -1, 0));
    EXPECT_DOUBLE_EQ(12.0, beyond.x) << "on the infinite line";
}

TEST(ImportMaths, PointTypesOverGroupsOfChains)
{
    Polyline first;
    first.vertices = {point(0, 0, 0), point(1, 0, 2), point(2, 0, 2)};
    Polyline second;
    second.vertices = {point(5, 5, 0), point(1, 0, 0), point(6, 5, 3)};
    std::vector<std::vector<Polyline>> groups{{first}, {second}};
    changeLineEndPointType(groups);
    changeTypePointOfIntersection(groups);
    std::vector<Point> a(groups[0][0].vertices.begin(), groups[0][0].vertices.end());
    std::vector<Point> b(groups[1][0].vertices.begin(), groups[1][0].vertices.end());
    EXPECT_EQ(int(Point::TurnPoint), a[0].type);
    EXPECT_EQ(int(Point::TurnPoint), a[1].type) << "meets the other group";
    EXPECT_EQ(int(Point::TurnPoint), a[2].type);
    EXPECT_EQ(int(Point::TurnPoint), b[1].type);
    EXPECT_EQ(int(Point::Notch), b[2].type) << "a notch stays";
}

TEST(ImportMaths, PointsMeetWithinTheJoinToleranceAcrossCellsAndNotBeyond)
{
    // 1e-6 is the tolerance: the pairs straddle grid lines at 0, -1e-6 and 5e-6.
    Polyline chain;
    chain.vertices = {point(-0.4e-6, 0, 0), point(4.6e-6, 3, 0), point(7, 7, 0), point(-1.2e-6, 9, 0)};
    Polyline other;
    other.vertices = {point(0.5e-6, 0.2e-6, 0), point(5.4e-6, 3, 0), point(7.0000025, 7, 0), point(-0.6e-6, 9, 0)};
    std::vector<Polyline> chains{chain, other};
    changeTypePointOfIntersection(chains);
    std::vector<Point> a(chains[0].vertices.begin(), chains[0].vertices.end());
    EXPECT_EQ(int(Point::TurnPoint), a[0].type);
    EXPECT_EQ(int(Point::TurnPoint), a[1].type);
    EXPECT_EQ(int(Point::PlainPoint), a[2].type) << "2.5e-6 apart";
    EXPECT_EQ(int(Point::TurnPoint), a[3].type);
}

TEST(ImportMaths, PointsMeetTheirNeighboursInEveryCellAround)
{
    // Each pair straddles the grid lines through (100 k, 0) in one of the nine directions,
    // 0.6e-6 apart along each axis it crosses: within the 1e-6 tolerance. The last pair is
    // 1.2e-6 apart across the row above and stays apart.
    Polyline chain;
    Polyline other;
    int k = 1;
    for (int cx = -1; cx <= 1; ++cx) {
        for (int cy = -1; cy <= 1; ++cy, ++k) {
            chain.vertices.push_back(point(100.0 * k - cx * 0.3e-6, -cy * 0.3e-6, 0));
            other.vertices.push_back(point(100.0 * k + cx * 0.3e-6, cy * 0.3e-6, 0));
        }
    }
    chain.vertices.push_back(point(100.0 * k, -0.3e-6, 0));
    other.vertices.push_back(point(100.0 * k, 0.9e-6, 0));
    std::vector<Polyline> chains{chain, other};
    changeTypePointOfIntersection(chains);
    std::vector<Point> a(chains[0].vertices.begin(), chains[0].vertices.end());
    ASSERT_EQ(10u, a.size());
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(int(Point::TurnPoint), a[i].type) << "direction " << i;
    EXPECT_EQ(int(Point::PlainPoint), a[9].type) << "1.2e-6 apart";
}

TEST(ImportMaths, PointsOfOneColumnMeetOnlyTheirOwnRowsNeighbours)
{
    // Ten points up one grid column, out of order; the other chain meets the ones at 3 and 8
    // (0.4e-6 off) and passes 2e-6 beside the one at 5.
    Polyline chain;
    for (int y : {7, 2, 9, 0, 5, 3, 8, 1, 6, 4})
        chain.vertices.push_back(point(0, y, 0));
    Polyline other;
    other.vertices = {point(0, 8 - 0.4e-6, 0), point(0, 5 + 2e-6, 0), point(0.3e-6, 3 + 0.4e-6, 0)};
    std::vector<Polyline> chains{chain, other};
    changeTypePointOfIntersection(chains);
    std::vector<Point> a(chains[0].vertices.begin(), chains[0].vertices.end());
    ASSERT_EQ(10u, a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        bool const meets = a[i].y == 3 || a[i].y == 8;
        EXPECT_EQ(int(meets ? Point::TurnPoint : Point::PlainPoint), a[i].type) << "at " << a[i].y;
    }
    std::vector<Point> b(chains[1].vertices.begin(), chains[1].vertices.end());
    EXPECT_EQ(int(Point::TurnPoint), b[0].type);
    EXPECT_EQ(int(Point::PlainPoint), b[1].type);
    EXPECT_EQ(int(Point::TurnPoint), b[2].type);
}

TEST(ImportMaths, PointsMeetWithinTheJoinToleranceWhereverTheyStand)
{
    // Pairs of points of two chains, the second off the first by about 0.9e-6 or 1.1e-6,
    // along x, along y and aslant, each pair at a base moved on by 0.23e-6 from the last, near
    // the origin and far out (where the numbers keep fewer places below the point), so that
    // the pairs stand every way about any grid the points may be filed in. A pair meets when
    // its points, as they are stored, lie within 1e-6 of each other.
    struct Offset
    {
        double dx, dy;
    };
    Offset const offsets[] = {{0.9e-6, 0},      {-0.9e-6, 0},      {0, 0.9e-6},       {0, -0.9e-6},
                              {0.63e-6, 0.63e-6}, {-0.63e-6, 0.63e-6}, {1.1e-6, 0},   {0, -1.1e-6},
                              {0.78e-6, -0.78e-6}, {-0.78e-6, -0.78e-6}};
    for (double far : {0.0, 1e7, 1e9, 5e9}) {
        Polyline first, second;
        std::vector<bool> expected;
        int pair = 0;
        for (int step = 0; step < 40; ++step) {
            for (Offset const& offset : offsets) {
                double const x = far + step * 0.23e-6, y = far + 10.0 * pair++;
                Point const a = point(x, y, Point::PlainPoint);
                Point const b = point(x + offset.dx, y + offset.dy, Point::PlainPoint);
                first.vertices.push_back(a);
                second.vertices.push_back(b);
                double const dx = b.x - a.x, dy = b.y - a.y;
                expected.push_back(dx * dx + dy * dy <= 1e-12);
            }
        }
        // Both answers are asked for at every distance out.
        ASSERT_NE(expected.end(), std::find(expected.begin(), expected.end(), true)) << far;
        ASSERT_NE(expected.end(), std::find(expected.begin(), expected.end(), false)) << far;
        std::vector<Polyline> chains{first, second};
        changeTypePointOfIntersection(chains);
        std::size_t i = 0;
        for (auto a = chains[0].vertices.begin(), b = chains[1].vertices.begin(); a != chains[0].vertices.end();
             ++a, ++b, ++i) {
            int const type = expected[i] ? Point::TurnPoint : Point::PlainPoint;
            EXPECT_EQ(type, a->type) << "pair " << i << " at " << far;
            EXPECT_EQ(type, b->type) << "pair " << i << " at " << far;
        }
    }
}

TEST(ImportMaths, PointsMeetWithinTheJoinToleranceAcrossRows)
{
    // The same across grid rows, the other point above, below, and 2.5e-6 off.
    Polyline chain;
    chain.vertices = {point(0, -0.4e-6, 0), point(3, 5.4e-6, 0), point(7, 7, 0), point(9, 2.3e-6, 0)};
    Polyline other;
    other.vertices = {point(0.2e-6, 0.5e-6, 0), point(3, 4.6e-6, 0), point(7, 7.0000025, 0), point(9, 1.6e-6, 0)};
    std::vector<Polyline> chains{chain, other};
    changeTypePointOfIntersection(chains);
    std::vector<Point> a(chains[0].vertices.begin(), chains[0].vertices.end());
    EXPECT_EQ(int(Point::TurnPoint), a[0].type);
    EXPECT_EQ(int(Point::TurnPoint), a[1].type);
    EXPECT_EQ(int(Point::PlainPoint), a[2].type) << "2.5e-6 apart";
    EXPECT_EQ(int(Point::TurnPoint), a[3].type);
}

} // namespace

namespace {

TEST(ImportMaths, LocatesTwoPointsOnTheOutline)
{
    Polyline square;
    square.vertices = {point(0, 0, 0), point(10, 0, 0), point(10, 10, 0), point(0, 10, 0), point(0, 0, 0)};
    std::map<int, Polyline> boundary{{3, square}};
    Maths maths;
    double d1 = 1e9, d2 = 1e9;
    ImpExpMaths::SewP2BordP r1, r2;
    maths.linePoints(boundary, point(10, 10, 0), point(10.2, 4, 0), d1, d2, r1, r2);
    EXPECT_TRUE(r1.onVertex);
    EXPECT_EQ(3, r1.key);
    EXPECT_FALSE(r2.onVertex);
    EXPECT_EQ(1, r2.first);
    EXPECT_EQ(2, r2.second);
    EXPECT_EQ(3, r2.key);
    EXPECT_NEAR(0.2, d2, 1e-12);
}

} // namespace
