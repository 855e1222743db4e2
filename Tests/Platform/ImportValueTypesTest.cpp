/*
 * Checks the plain value types that a DXF import fills: points, lines, polylines, blocks and the
 * small per-size offsets. Each test builds values by hand, then copies, converts or packs them and
 * compares the result with what went in. Copies are altered after copying, so storage shared with
 * the source would show up as a change in the source. The packing test sends a block's vertices
 * through packVertices and back through unpackVertices, in that order, since packing empties the
 * polylines and unpacking refills them.
 */
#include <QorImpExp/Block.h>
#include <QorImpExp/DxfPieces.h>
#include <QorImpExp/PackedVertices.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace QorSystem;

namespace {

// Offset i is (0.1 * i, -0.2 * i), so a point made with 3 sizes holds (0, 0), (0.1, -0.2) and
// (0.2, -0.4). With 0 sizes the grading stays empty, and the remaining fields keep the defaults of
// Point.
Point gradedPoint(double x, double y, int sizes)
{
    Point point;
    point.x = x;
    point.y = y;
    for (int i = 0; i < sizes; ++i)
        point.grading.push_back(GeoPoint2D(0.1 * i, -0.2 * i));
    return point;
}

} // namespace

TEST(ImportValueTypes, DefaultsAndDistance)
{
    Point point;
    EXPECT_EQ(720.0, point.notchAngle);
    EXPECT_TRUE(point.grading.empty());
    EXPECT_EQ(0, point.layer + point.tag + point.type);
    // A null other point gives distance 0 and is not dereferenced.
    EXPECT_EQ(0.0, point.Distance(nullptr));
    // A 3-4-5 triangle from the origin. The differing layer must not enter into the distance.
    Point other = gradedPoint(3.0, 4.0, 0);
    other.layer = 7;
    EXPECT_DOUBLE_EQ(5.0, point.Distance(&other));

    Line line; // the import's default zeroes the notch angle too
    EXPECT_EQ(-1, line.number);
    EXPECT_EQ(0.0, line.start.notchAngle);
    EXPECT_EQ(0.0, line.end.notchAngle);
    // Built from two points, a line takes their notch angles as they are, 720 here, whereas the
    // default line above has 0. Its number is still -1.
    Line converted{Point(), Point()};
    EXPECT_EQ(720.0, converted.start.notchAngle);
    EXPECT_EQ(-1, converted.number);

    Polyline polyline;
    EXPECT_EQ(-1, polyline.number);
    EXPECT_EQ(-1, polyline.flags);
    EXPECT_TRUE(polyline.bounds.isNull());

    Import::PattDxfPiece piece;
    EXPECT_EQ(0.0, piece.grainAngle);
    EXPECT_EQ(0, piece.symmetryType);
    EXPECT_EQ(-1, piece.mirrorLine.number);
    EXPECT_TRUE(piece.boundary.empty() && piece.sizeName.empty());
}

TEST(ImportValueTypes, PointCopyOwnsItsGrading)
{
    Point point = gradedPoint(1.0, 2.0, 3);
    point.attr5 = 0.5;
    Point copy(point);
    ASSERT_EQ(3u, copy.grading.size());
    // One edit changes an element and the next changes the length, so sharing of either the
    // elements or the count would be caught in the source.
    copy.grading[1].set(9.0, 9.0);
    copy.grading.pop_back();
    EXPECT_EQ(3u, point.grading.size());
    EXPECT_EQ(PointOffset(0.1, -0.2), point.grading[1]);
    EXPECT_EQ(0.5, copy.attr5);
}

// An offset computes as GeoPoint2D does, to the bit (signed zeros included), and converts
// both ways without change.
TEST(ImportValueTypes, PointOffsetsComputeAsGeoPoints)
{
    // The sign bits are compared as well because -0.0 == 0.0 holds, so == alone would miss a lost
    // sign.
    auto same = [](GeoPoint2D const& want, PointOffset const& got) {
        return std::signbit(want.x()) == std::signbit(got.x()) && std::signbit(want.y()) == std::signbit(got.y())
            && want.x() == got.x() && want.y() == got.y();
    };
    struct Pair
    {
        double ax, ay, bx, by, factor;
    };
    // The rows aim at rounding and sign edges: -0.2 + 1e-17 rounds back to -0.2, 1e308 + 1e308
    // overflows to infinity, 2.5 - 2.5 must give +0.0, and -0.0 + -0.0 must stay -0.0.
    std::vector<Pair> const pairs{{0.1, -0.2, 0.7, 1e-17, 3.0},       {-0.0, 0.0, 0.0, -0.0, -1.0},
                                  {1e308, -1e308, 1e308, 1e-300, 0.5}, {2.5, 1.0 / 3.0, -2.5, 2.0 / 3.0, 1e-3},
                                  {-0.0, -0.0, -0.0, -0.0, 0.0}};
    for (Pair const& p : pairs) {
        GeoPoint2D const ga(p.ax, p.ay), gb(p.bx, p.by);
        // One offset is made from coordinates and the other from a GeoPoint2D, so both ways of
        // construction feed the arithmetic below.
        PointOffset const a(p.ax, p.ay), b(gb);
        EXPECT_TRUE(same(ga + gb, a + b)) << p.ax;
        EXPECT_TRUE(same(ga - gb, a - b)) << p.ax;
        EXPECT_TRUE(same(-ga, -a)) << p.ax;
        EXPECT_TRUE(same(ga * p.factor, a * p.factor)) << p.ax;
        EXPECT_TRUE(same(p.factor * ga, p.factor * a)) << p.ax;
        // The compound operators change their left side, so each one works on its own copy of the
        // first operand.
        GeoPoint2D gsum = ga, gdiff = ga, gscaled = ga;
        gsum += gb;
        gdiff -= gb;
        gscaled *= p.factor;
        PointOffset sum = a, diff = a, scaled = a;
        sum += b;
        diff -= b;
        scaled *= p.factor;
        EXPECT_TRUE(same(gsum, sum) && same(gdiff, diff) && same(gscaled, scaled)) << p.ax;
        GeoPoint2D const back = b;
        EXPECT_TRUE(same(back, b) && same(gb, PointOffset(back))) << p.ax;
    }
    // Half the tolerance apart in x still counts as equal, while twice the tolerance apart in y
    // does not.
    EXPECT_EQ(PointOffset(1.0, 2.0), PointOffset(1.0 + kPointEqualityTolerance / 2, 2.0)) << "GeoPoint2D's tolerance";
    EXPECT_NE(PointOffset(1.0, 2.0), PointOffset(1.0, 2.0 + kPointEqualityTolerance * 2));
}

TEST(ImportValueTypes, PolylineCopyKeepsVertexOrderAndGrading)
{
    Polyline polyline;
    polyline.layer = 14;
    polyline.number = 3;
    polyline.flags = 1;
    for (int i = 0; i < 5; ++i)
        polyline.vertices.push_back(gradedPoint(i, 10 - i, i));
    Polyline copy = polyline;
    ASSERT_EQ(5u, copy.vertices.size());
    int i = 0;
    // Vertex i was given x = i and i offsets, so vertex 3 must come back with x = 3 and three
    // offsets. A swapped pair or a grading attached to the wrong vertex would fail here.
    for (Point const& vertex : copy.vertices) {
        EXPECT_EQ(double(i), vertex.x);
        EXPECT_EQ(std::size_t(i), vertex.grading.size());
        ++i;
    }
    EXPECT_EQ(14, copy.layer);
    EXPECT_EQ(3, copy.number);
    EXPECT_EQ(1, copy.flags);
}

TEST(ImportValueTypes, BlockCopyIsDeepAndIndependent)
{
    // Each container gets one element that differs from the others, and every one of them is then
    // changed through the copy.
    Block block;
    block.name = "FRONT";
    Polyline polyline;
    polyline.vertices.push_back(gradedPoint(1.0, 1.0, 2));
    block.polylines.push_back(polyline);
    block.points.push_back(gradedPoint(2.0, 2.0, 1));
    block.keptPoints.push_back(gradedPoint(3.0, 3.0, 1));
    block.lines.push_back(Line());
    Text text;
    text.value = "SIZE: M";
    block.texts.push_back(text);
    block.arcs.push_back(Arc());

    Block copy = block;
    copy.name = "BACK";
    copy.polylines.front().vertices.front().x = 99.0;
    copy.polylines.front().vertices.front().grading.clear();
    copy.points.clear();
    copy.keptPoints.front().type = Point::DrillHole;
    copy.lines.front().number = 5;
    copy.texts.front().value = "SIZE: L";
    copy.arcs.front().radius = 4.0;

    EXPECT_EQ("FRONT", block.name);
    EXPECT_EQ(1.0, block.polylines.front().vertices.front().x);
    EXPECT_EQ(2u, block.polylines.front().vertices.front().grading.size());
    EXPECT_EQ(1u, block.points.size());
    EXPECT_EQ(int(Point::PlainPoint), block.keptPoints.front().type);
    EXPECT_EQ(-1, block.lines.front().number);
    EXPECT_EQ("SIZE: M", block.texts.front().value);
    EXPECT_EQ(0.0, block.arcs.front().radius);
}

// Packed and unpacked, every vertex comes back field for field, each field changing alone
// from one vertex to the next, and the same again; the packed form is far smaller.
TEST(ImportValueTypes, PackedVerticesComeBackExactly)
{
    // Each entry sets one field to a value other than its default, with -0.0 and 1e300 as awkward
    // coordinates. A field added to Point needs an entry here and a comparison at the end of the
    // test, or its loss in packing goes unnoticed.
    std::vector<std::function<void(Point&)>> const changes = {
        [](Point& p) { p.layer = 3; },          [](Point& p) { p.tag = 12; },
        [](Point& p) { p.type = Point::Notch; }, [](Point& p) { p.flag = true; },
        [](Point& p) { p.attrFlag = true; },     [](Point& p) { p.onEdge = true; },
        [](Point& p) { p.drawnVertex = true; },  [](Point& p) { p.x = -0.0; },
        [](Point& p) { p.y = 1e300; },           [](Point& p) { p.attr1 = 0.25; },
        [](Point& p) { p.notchAngle = 45.0; },   [](Point& p) { p.attr3 = -2.5; },
        [](Point& p) { p.attr5 = 0.75; },        [](Point& p) { p.grading = {GeoPoint2D(1, -1), GeoPoint2D(0, 2)}; },
    };
    Block block;
    block.polylines.resize(2);
    block.polylines.back().layer = 8;
    std::vector<Point> expected;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        Point vertex = gradedPoint(double(i), 0.5 * double(i), 0);
        changes[i](vertex);
        // Both polylines receive the same vertices, and each vertex goes in twice, so a vertex
        // equal to its predecessor is covered as well. Two lines also show that unpacking hands
        // the right number back to each.
        for (Polyline* line : {&block.polylines.front(), &block.polylines.back()}) {
            line->vertices.push_back(vertex);
            line->vertices.push_back(vertex);
        }
        expected.push_back(vertex);
    }
    Import::packVertices(block);
    EXPECT_TRUE(block.polylines.front().vertices.empty() && block.polylines.back().vertices.empty());
    // 14 changes in 2 polylines, twice each, make 56 vertices, so the packed size must stay below
    // 56 * 40 = 2240.
    EXPECT_EQ(4 * changes.size(), block.packedVertexCount);
    EXPECT_LT(block.packedVertices.size(), 4 * changes.size() * 40);

    Import::unpackVertices(block);
    EXPECT_EQ(0u, block.packedVertexCount);
    // Packing takes the vertices out but leaves the polylines and their own fields in place.
    EXPECT_EQ(8, block.polylines.back().layer);
    for (Polyline const& line : block.polylines) {
        std::vector<Point> const vertices(line.vertices.begin(), line.vertices.end());
        ASSERT_EQ(2 * expected.size(), vertices.size());
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            Point const& got = vertices[i];
            // Vertices were stored in equal pairs, so 6 and 7 are both compared with expected[3].
            Point const& want = expected[i / 2];
            SCOPED_TRACE(i);
            EXPECT_EQ(want.layer, got.layer);
            EXPECT_EQ(want.tag, got.tag);
            EXPECT_EQ(want.type, got.type);
            EXPECT_EQ(want.flag, got.flag);
            EXPECT_EQ(want.attrFlag, got.attrFlag);
            EXPECT_EQ(want.onEdge, got.onEdge);
            EXPECT_EQ(want.drawnVertex, got.drawnVertex);
            EXPECT_EQ(want.x, got.x);
            // The changed x is -0.0, which the comparison above cannot tell from 0.0.
            EXPECT_EQ(std::signbit(want.x), std::signbit(got.x));
            EXPECT_EQ(want.y, got.y);
            EXPECT_EQ(want.attr1, got.attr1);
            EXPECT_EQ(want.notchAngle, got.notchAngle);
            EXPECT_EQ(want.attr3, got.attr3);
            EXPECT_EQ(want.attr5, got.attr5);
            EXPECT_EQ(want.grading, got.grading);
        }
    }
}
