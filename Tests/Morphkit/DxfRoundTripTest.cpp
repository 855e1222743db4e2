// Drawings written by DXFSaveFile load back through DXFLoadFromFile with their pieces, sizes
// and grading, from the rule tables or from the blocks of every size.
#include "DxfTesting.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace QorSystem;
using QorSystem::Testing::Drawing;

namespace {

// The test builds a graded drawing in memory, saves it, loads the file into a second drawing and
// compares the two through the same getters. buildDrawing supplies the known content,
// expectSameDrawing walks sets, pieces, elements, points and deltas in that order, and the small
// helpers turn getters with output parameters into values. Counts are asserted before the loops
// that index by them, so a mismatch ends the comparison instead of reading past the shorter
// drawing. Point gathers what one call reports about a point in the active size.
struct Point
{
    int layer, curve, notch;
    double x, y, depth, angle, notch39;
};

// S M L XL (base M) and, when asked, R T (base R).
void buildDrawing(Drawing& d, bool twoSets)
{
    if (twoSets)
        d.sizes({{"S", "M", "L", "XL"}, {"R", "T"}});
    else
        d.sizes({{"S", "M", "L", "XL"}});
    // Index 1 is M, the size whose pair is zero in each rule below, because deltas are measured
    // from the base size.
    DXFSetBaseSize(d.h, 0, 1);
    // Makes one rule with a pair per size in each set. For rule(1.25, 2.0625) S gets (-1.25,
    // -2.0625), M zero, L (1.25, 2.0625) and XL (2.5, 5.15625). The factor 2.5 makes the steps
    // uneven, and the second set swaps the axes, T getting (1.03125, -1.25), so mixed-up sizes,
    // sets or axes show as wrong deltas.
    auto rule = [&](double dx, double dy) {
        std::vector<std::vector<std::pair<double, double>>> pairs{
            {{-dx, -dy}, {0, 0}, {dx, dy}, {2 * dx, 2.5 * dy}}};
        if (twoSets)
            pairs.push_back({{0, 0}, {0.5 * dy, -dx}});
        return d.rule(pairs);
    };
    // The four rules move a point not at all, in x, in both directions, or in y. Applied to the
    // corners they let the outline grow from its lower left: FRONT is 120 wide in M, 118.75 in S
    // and 122.5 in XL.
    int const still = rule(0, 0);
    int const wide = rule(1.25, 0);
    int const tall = rule(1.25, 2.0625);
    int const up = rule(0, 2.0625);

    int front = d.piece("FRONT");
    DXFSetPieceAttributesEx(d.h, front, "FRONT PANEL", "SHELL", 2, 1, 1, 0, 1, "DENIM");
    int outline = d.element(front, kDxfBoundaryType, 1);
    d.point(front, outline, 0, 0, still);
    // 6.35 is a quarter of 25.4 and so an even 0.25 in inches, while 60.5 and 1.5 have no short
    // inch value and exercise the rounding.
    d.point(front, outline, 60.5, 0, wide, 1, 0, 1, 6.35, 90, 1.5);
    d.point(front, outline, 120, 0, wide);
    d.point(front, outline, 130, 40, tall, 1, 1);
    d.point(front, outline, 120, 80, tall, 1, 0, 1, 0, 180);
    d.point(front, outline, 0, 80, up);
    int line = d.element(front, 8, 0);
    d.point(front, line, 10, 10, still, 8);
    d.point(front, line, 30, 10, wide, 8);
    int internal = d.element(front, 9, 0);
    d.point(front, internal, 40, 20, still, 9);
    d.point(front, internal, 50, 30, up, 9, 1);
    d.point(front, internal, 60, 20, wide, 9);
    // An element of a single point, which has no segment to draw.
    int drill = d.element(front, 13, 0);
    d.point(front, drill, 70, 40, tall, 13);

    int back = d.piece("BACK");
    // The second piece leaves two of the texts empty, so it also covers attributes that have
    // nothing to carry.
    DXFSetPieceAttributesEx(d.h, back, "BACK", "", 1, 1, 0, 1, 0, "");
    int ring = d.element(back, kDxfBoundaryType, 1);
    d.point(back, ring, 0, 0, still);
    d.point(back, ring, 90, 0, wide);
    d.point(back, ring, 90, 70, tall, 1, 0, 1, 3, 270);
    d.point(back, ring, 0, 70, up);
}

// Starts from -1, which no real count equals, so a getter that writes nothing cannot pass for a
// valid answer.
int countBy(void* h, int (*get)(void*, int*))
{
    int n = -1;
    get(h, &n);
    return n;
}

// Zeroed first, so members the call leaves alone compare as 0 and not as leftover memory.
Point pointOf(void* h, int piece, int element, int point)
{
    Point p{};
    DXFGetPointAttributes(h, piece, element, point, &p.layer, &p.curve, &p.x, &p.y, &p.notch, &p.depth, &p.angle,
                          &p.notch39);
    return p;
}

// Copies the name into a string of its own and turns a null name into "?", since building a
// std::string from null is undefined.
std::string sizeName(void* h, int set, int size)
{
    char* name = nullptr;
    DXFGetSizeName(h, set, size, &name);
    return name ? name : "?";
}

// The loaded drawing has the pieces, sizes and grading of the written one; positions are
// compared from each piece's first point, since the writer places the pieces apart.
void expectSameDrawing(void* written, void* loaded, int sets, double tolerance)
{
    ASSERT_EQ(sets, countBy(loaded, DXFGetSizeSetsNum));
    for (int s = 0; s < sets; ++s) {
        // The two bases start from different values on purpose: if neither getter wrote anything,
        // -1 against -2 would still fail the comparison.
        int sizes = 0, loadedSizes = 0, base = -1, loadedBase = -2;
        DXFGetSizesNum(written, s, &sizes);
        DXFGetSizesNum(loaded, s, &loadedSizes);
        ASSERT_EQ(sizes, loadedSizes);
        for (int k = 0; k < sizes; ++k)
            EXPECT_EQ(sizeName(written, s, k), sizeName(loaded, s, k));
        DXFGetBaseSize(written, s, &base);
        DXFGetBaseSize(loaded, s, &loadedBase);
        EXPECT_EQ(base, loadedBase);
    }
    int const pieces = countBy(written, DXFGetNumPieces);
    ASSERT_EQ(pieces, countBy(loaded, DXFGetNumPieces));
    for (int piece = 0; piece < pieces; ++piece) {
        char *name = nullptr, *loadedName = nullptr, *fabric = nullptr;
        int q1 = 0, q2 = 0;
        // Only the name is compared from this call. The other outputs are overwritten by the
        // second call and serve merely as places to write to.
        DXFGetPieceAttributes(written, piece, &name, &q1, &q2, &fabric);
        DXFGetPieceAttributes(loaded, piece, &loadedName, &q1, &q2, &fabric);
        SCOPED_TRACE(name);
        EXPECT_STREQ(name, loadedName);
        char *d1 = nullptr, *c1 = nullptr, *f1 = nullptr, *d2 = nullptr, *c2 = nullptr, *f2 = nullptr;
        int a[5] = {}, b[5] = {};
        DXFGetPieceAttributesEx(written, piece, &d1, &c1, &a[0], &a[1], &a[2], &a[3], &a[4], &f1);
        DXFGetPieceAttributesEx(loaded, piece, &d2, &c2, &b[0], &b[1], &b[2], &b[3], &b[4], &f2);
        EXPECT_STREQ(d1, d2);
        EXPECT_STREQ(f1, f2);
        // Wrapped in vectors so that the contents are compared, not the array addresses, and a
        // failure prints all five numbers.
        EXPECT_EQ(std::vector<int>(a, a + 5), std::vector<int>(b, b + 5));
        int elements = 0, loadedElements = 0;
        DXFGetNumElements(written, piece, &elements);
        DXFGetNumElements(loaded, piece, &loadedElements);
        ASSERT_EQ(elements, loadedElements);
        // The first point of the first element is the reference for the whole piece, inner
        // elements included. Subtracting it cancels the shift given by the writer but still
        // detects an element displaced against its outline.
        Point const origin = pointOf(written, piece, 0, 0);
        Point const loadedOrigin = pointOf(loaded, piece, 0, 0);
        for (int e = 0; e < elements; ++e) {
            SCOPED_TRACE("element " + std::to_string(e));
            int type = 0, closed = 0, loadedType = 0, loadedClosed = 0, points = 0, loadedPoints = 0;
            DXFGetElementAttributes(written, piece, e, &type, &closed);
            DXFGetElementAttributes(loaded, piece, e, &loadedType, &loadedClosed);
            EXPECT_EQ(type, loadedType);
            EXPECT_EQ(closed, loadedClosed);
            DXFGetNumPoints(written, piece, e, &points);
            DXFGetNumPoints(loaded, piece, e, &loadedPoints);
            ASSERT_EQ(points, loadedPoints);
            for (int i = 0; i < points; ++i) {
                SCOPED_TRACE("point " + std::to_string(i));
                Point const p = pointOf(written, piece, e, i);
                Point const q = pointOf(loaded, piece, e, i);
                EXPECT_EQ(p.layer, q.layer);
                EXPECT_EQ(p.curve, q.curve);
                EXPECT_EQ(p.notch, q.notch);
                EXPECT_NEAR(p.x - origin.x, q.x - loadedOrigin.x, tolerance);
                EXPECT_NEAR(p.y - origin.y, q.y - loadedOrigin.y, tolerance);
                EXPECT_NEAR(p.depth, q.depth, tolerance);
                // Angles do not scale with the unit of length, so their tolerance is fixed instead
                // of following the case.
                EXPECT_NEAR(p.angle, q.angle, 1e-4);
                EXPECT_NEAR(p.notch39, q.notch39, tolerance);
                for (int s = 0; s < sets; ++s) {
                    int sizes = 0;
                    DXFGetSizesNum(written, s, &sizes);
                    for (int k = 0; k < sizes; ++k) {
                        // NAN is near nothing, so a delta that the loaded drawing fails to supply
                        // is reported even where the expected one is 0.
                        double dx = 0, dy = 0, ldx = NAN, ldy = NAN;
                        DXFGetDelta(written, piece, e, i, s, k, &dx, &dy);
                        DXFGetDelta(loaded, piece, e, i, s, k, &ldx, &ldy);
                        // Twice the tolerance, because a delta recovered from the blocks of two
                        // sizes is a difference of two positions, each of which may be off by one
                        // tolerance.
                        EXPECT_NEAR(dx, ldx, 2 * tolerance) << "set " << s << " size " << k;
                        EXPECT_NEAR(dy, ldy, 2 * tolerance) << "set " << s << " size " << k;
                    }
                }
            }
        }
    }
}

TEST(DxfRoundTrip, WrittenDrawingsLoadBackWhole)
{
    struct Case
    {
        char const* name;
        // 1 saves the grading as rule tables, 0 as a block for each size.
        int withRules;
        bool twoSets;
        // Handed to DXFSetFileMetric, where 1 selects inches in spite of the function's name.
        int english;
        // Half a unit in the fourth decimal. In inches the same error is 25.4 times larger once
        // back in millimetres, 0.00127, and 1e-9 is added for floating-point noise right at that
        // limit.
        double tolerance;
    } const cases[] = {
        {"rules over two size sets", 1, true, 0, 0.5e-4},
        {"a block per size", 0, false, 0, 0.5e-4},
        {"rules in inches", 1, false, 1, 25.4 * 0.5e-4 + 1e-9},
        {"a block per size in inches", 0, false, 1, 25.4 * 0.5e-4 + 1e-9},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each case and deleted with its contents at the end of the pass, so no
        // case can load a file left by another.
        QTemporaryDir dir;
        Drawing written;
        buildDrawing(written, c.twoSets);
        DXFSetFileMetric(written.h, c.english);
        // Carries no extension: saving takes the bare name, whereas loading needs ".dxf" appended.
        std::string const base = QDir(dir.path()).filePath(QStringLiteral("style")).toStdString();
        ASSERT_EQ(0, DXFSaveFile(written.h, base.c_str(), c.withRules));
        // The writer moved the first set's active size; its points are compared in the base size.
        DXFResetActiveSize(written.h, 0);
        void* loaded = nullptr;
        ASSERT_EQ(0, DXFLoadFromFile(&loaded, (base + ".dxf").c_str()));
        // A failed assertion inside returns only from that function, so the release below still
        // runs.
        expectSameDrawing(written.h, loaded, c.twoSets ? 2 : 1, c.tolerance);
        DXFReleaseFile(&loaded);
    }
}

} // namespace
