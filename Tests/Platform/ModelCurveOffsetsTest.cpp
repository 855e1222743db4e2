// The offsets of a generated curve's inner points: those of the quadratic through the offsets
// of its start, control and end as they were when the curve was last recalculated, whatever
// changes after that, whichever way the curve keeps them.
#include <QorConjoin/CDbGroupObject.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GradationData.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace QorSystem;

namespace {

constexpr std::size_t kSizes = 3;

GeoPoint2D quadratic(GeoPoint2D const& a, GeoPoint2D const& c, GeoPoint2D const& b, double t)
{
    double const u = 1.0 - t;
    return GeoPoint2D(u * u * a.x() + 2.0 * u * t * c.x() + t * t * b.x(),
                      u * u * a.y() + 2.0 * u * t * c.y() + t * t * b.y());
}

std::vector<GeoPoint2D> offsets(double fx, double fy)
{
    std::vector<GeoPoint2D> made;
    for (std::size_t s = 0; s < kSizes; ++s)
        made.emplace_back(fx * double(s + 1), fy * double(s + 1));
    return made;
}

// A generated curve over points of its own: the points first, so that the curve goes first.
struct Curve
{
    std::unique_ptr<CDbPointQOR> start;
    std::unique_ptr<CDbPointQOR> end;
    std::vector<std::unique_ptr<CDbPointQOR>> inner;
    std::unique_ptr<CurveObject> curve;

    explicit Curve(std::size_t innerCount)
        : start(new CDbPointPAT(0, 0)), end(new CDbPointPAT(10, 0)),
          curve(new CurveObjectPAT(start.get(), GeoPoint2D(5, 5), end.get()))
    {
        start->setGrading(offsets(0.1, -0.2));
        end->setGrading(offsets(0.3, 0.05));
        curve->setControlGrading(offsets(-0.15, 0.4));
        for (std::size_t k = 0; k < innerCount; ++k)
            inner.emplace_back(new CDbPointPAT(0, 0, CDbPointQOR::CurveInnerPoint));
        curve->setInnerPoints(innerPointers());
        curve->setGenerated(true);
        curve->recalculatesCurve(true, nullptr);
    }

    std::vector<CDbPointQOR*> innerPointers() const
    {
        std::vector<CDbPointQOR*> made;
        for (auto const& p : inner)
            made.push_back(p.get());
        return made;
    }

    // What the inner points should read now, from the three points' offsets as they are.
    std::vector<std::vector<GeoPoint2D>> expected() const
    {
        std::vector<GeoPoint2D> const control = curve->controlGrading();
        std::vector<std::vector<GeoPoint2D>> made;
        for (std::size_t k = 0; k < inner.size(); ++k) {
            double const t = double(k + 1) / double(inner.size() + 1);
            std::vector<GeoPoint2D> point;
            for (std::size_t s = 0; s < kSizes; ++s)
                point.push_back(quadratic(start->delta(t_0_Based(int(s))), control[s],
                                          end->delta(t_0_Based(int(s))), t));
            made.push_back(point);
        }
        return made;
    }
};

std::vector<std::vector<GeoPoint2D>> read(std::vector<CDbPointQOR*> const& points)
{
    std::vector<std::vector<GeoPoint2D>> made;
    for (CDbPointQOR const* p : points) {
        std::vector<GeoPoint2D> point;
        for (std::size_t s = 0; s < kSizes; ++s)
            point.push_back(p->delta(t_0_Based(int(s))));
        made.push_back(point);
    }
    return made;
}

void expectSame(std::vector<std::vector<GeoPoint2D>> const& expected,
                std::vector<std::vector<GeoPoint2D>> const& actual, double tolerance = 0.0)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        ASSERT_EQ(expected[k].size(), actual[k].size());
        for (std::size_t s = 0; s < expected[k].size(); ++s) {
            EXPECT_NEAR(expected[k][s].x(), actual[k][s].x(), tolerance) << "point " << k << " size " << s;
            EXPECT_NEAR(expected[k][s].y(), actual[k][s].y(), tolerance) << "point " << k << " size " << s;
        }
    }
}

} // namespace

TEST(CurveOffsets, InnerPointsReadTheQuadraticOfTheirCurve)
{
    // Up to 32 inner points read from the curve, more keep a block: the same offsets.
    for (std::size_t count : {1u, 7u, 31u, 32u, 33u, 40u}) {
        SCOPED_TRACE("inner points: " + std::to_string(count));
        Curve made(count);
        EXPECT_EQ(count <= 32u, made.curve->givesInnerOffsets());
        expectSame(made.expected(), read(made.innerPointers()), 1e-15);
        for (auto const& p : made.inner) {
            EXPECT_EQ(kSizes, p->gradingCount());
            EXPECT_TRUE(p->isGraded());
            EXPECT_EQ(kSizes, p->grading().size());
            EXPECT_EQ(p->delta(t_0_Based(2)), p->grading()[2]);
            EXPECT_EQ(GeoPoint2D(), p->delta(t_0_Based(int(kSizes))));
        }
    }
    // Ends and control without offsets: the inner points have none.
    CDbPointPAT a(0, 0), b(4, 0), inner(0, 0, CDbPointQOR::CurveInnerPoint);
    CurveObjectPAT plain(&a, GeoPoint2D(2, 2), &b);
    plain.setInnerPoints({&inner});
    plain.setGenerated(true);
    plain.recalculatesCurve(true, nullptr);
    EXPECT_EQ(0u, inner.gradingCount());
    EXPECT_FALSE(inner.isGraded());
    EXPECT_EQ(GeoPoint2D(2, 1), inner.position());
}

TEST(CurveOffsets, ACurveOverOneOfItsOwnEndsReadsThatEndWhereEachStepLeftIt)
{
    // Start (0, 0), control (2, 2), end (4, 0); the start is the first of two inner points.
    // Each step places the base position, then the current one, reading the ends as they
    // stand. Step 1/3 (weights 4/9, 4/9, 1/9): the start's base goes to (4/3, 8/9), and its
    // current position, read from there, to (52/27, 104/81). Step 2/3 (weights 1/9, 4/9,
    // 4/9): base (76/27, 80/81) from the start's base, current (700/243, 752/729) from its
    // current position.
    CDbPointPAT a(0, 0), b(4, 0), inner(0, 0, CDbPointQOR::CurveInnerPoint);
    CurveObjectPAT curve(&a, GeoPoint2D(2, 2), &b);
    curve.setInnerPoints({&a, &inner});
    curve.setGenerated(true);
    curve.recalculatesCurve(true, nullptr);
    auto expectAt = [](GeoPoint2D const& expected, GeoPoint2D const& actual) {
        EXPECT_NEAR(expected.x(), actual.x(), 1e-12);
        EXPECT_NEAR(expected.y(), actual.y(), 1e-12);
    };
    expectAt(GeoPoint2D(4.0 / 3.0, 8.0 / 9.0), a.basePosition());
    expectAt(GeoPoint2D(52.0 / 27.0, 104.0 / 81.0), a.position());
    expectAt(GeoPoint2D(76.0 / 27.0, 80.0 / 81.0), inner.basePosition());
    expectAt(GeoPoint2D(700.0 / 243.0, 752.0 / 729.0), inner.position());
}

TEST(CurveOffsets, OffsetsStayWhatTheyWereUntilTheCurveIsRecalculated)
{
    struct Change
    {
        char const* name;
        std::function<void(Curve&)> apply;
        bool recalculate; // whether the curve is still there to be recalculated
    };
    IrregularGradationData table(static_cast<int>(kSizes));
    for (std::size_t s = 0; s < kSizes; ++s)
        table.setGradation(t_0_Based(int(s)), GeoPoint2D(7.0 * double(s), 1.0));
    std::vector<Change> const changes = {
        {"the end's offsets", [](Curve& c) { c.end->setGrading(offsets(2, 2)); }, true},
        {"the start's offsets", [](Curve& c) { c.start->setGrading(offsets(-1, 3)); }, true},
        {"the start's table", [&table](Curve& c) { c.start->setIrregularGradation(&table); }, true},
        {"the control's offsets", [](Curve& c) { c.curve->setControlGrading(offsets(4, -4)); }, true},
        {"the start turned", [](Curve& c) { c.start->rotate(90.0, GeoPoint2D(1, 1)); }, true},
        {"the end mirrored", [](Curve& c) { c.end->mirror(GeoPoint2D(0, 0), GeoPoint2D(1, 1)); }, true},
        {"the control turned", [](Curve& c) { c.curve->rotate(30.0, GeoPoint2D(0, 0)); }, true},
        {"the control mirrored", [](Curve& c) { c.curve->mirror(GeoPoint2D(0, 0), GeoPoint2D(0, 1)); }, true},
        {"other ends", [](Curve& c) {
             c.start.reset(new CDbPointPAT(0, 0));
             c.curve->setEnds(c.start.get(), c.end.get());
         }, true},
        {"the start deleted", [](Curve& c) { c.start.reset(); }, false},
        {"the curve deleted", [](Curve& c) { c.curve.reset(); }, false},
        {"the inner points given up", [](Curve& c) { c.curve->setInnerPoints({}); }, false},
    };
    for (Change const& change : changes) {
        SCOPED_TRACE(change.name);
        Curve made(7);
        ASSERT_TRUE(made.curve->givesInnerOffsets());
        std::vector<CDbPointQOR*> const points = made.innerPointers();
        std::vector<std::vector<GeoPoint2D>> const before = read(points);
        change.apply(made);
        expectSame(before, read(points));
        if (made.curve) {
            EXPECT_FALSE(made.curve->givesInnerOffsets());
        }
        if (!change.recalculate)
            continue;
        made.curve->recalculatesCurve(true, nullptr);
        EXPECT_TRUE(made.curve->givesInnerOffsets());
        expectSame(made.expected(), read(points), 1e-15);
    }
}

TEST(CurveOffsets, CopiesAndCurvesOnInnerPointsKeepTheirOffsets)
{
    Curve first(7);
    std::vector<std::vector<GeoPoint2D>> const before = read(first.innerPointers());

    // A copy of an inner point keeps its offsets when the curve goes.
    std::unique_ptr<CDbPointQOR> copy(first.inner[3]->clone());
    // A second curve ends on inner points of the first.
    CDbPointPAT between(0, 0, CDbPointQOR::CurveInnerPoint);
    CurveObjectPAT second(first.inner[1].get(), GeoPoint2D(3, 3), first.inner[5].get());
    second.setInnerPoints({&between});
    second.setGenerated(true);
    second.recalculatesCurve(true, nullptr);
    GeoPoint2D const between1 = between.delta(t_0_Based(1));
    EXPECT_EQ(quadratic(before[1][1], GeoPoint2D(), before[5][1], 0.5), between1);

    // The first curve takes one more inner point and is recalculated: the second's point stays.
    first.inner.emplace_back(new CDbPointPAT(0, 0, CDbPointQOR::CurveInnerPoint));
    first.curve->setInnerPoints(first.innerPointers());
    first.curve->recalculatesCurve(true, nullptr);
    expectSame(first.expected(), read(first.innerPointers()), 1e-15);
    EXPECT_NE(before[1][1], first.inner[1]->delta(t_0_Based(1)));
    EXPECT_EQ(between1, between.delta(t_0_Based(1)));
    second.recalculatesCurve(true, nullptr);
    EXPECT_EQ(quadratic(first.inner[1]->delta(t_0_Based(1)), GeoPoint2D(), first.inner[5]->delta(t_0_Based(1)), 0.5),
              between.delta(t_0_Based(1)));

    first.curve.reset();
    expectSame({before[3]}, read({copy.get()}));
    EXPECT_EQ(kSizes, copy->gradingCount());

    // An inner point deleted while its curve still lists it is left alone afterwards (the
    // point made next takes its place in memory).
    Curve third(7);
    std::vector<std::vector<GeoPoint2D>> const kept = read(third.innerPointers());
    third.inner[2].reset();
    std::unique_ptr<CDbPointQOR> next(new CDbPointPAT(1, 1));
    third.end->setGrading(offsets(9, 9));
    EXPECT_EQ(0u, next->gradingCount());
    EXPECT_EQ(kept[4], read({third.inner[4].get()})[0]);
}

TEST(CurveOffsets, AGroupTurnsMirrorsAndCopiesTheInnerPointsOffsets)
{
    CDbGroupObject group;
    CDbPointQOR* start = group.groupAddVector(new CDbPointPAT(0, 0));
    CDbPointQOR* end = group.groupAddVector(new CDbPointPAT(10, 0));
    start->setGrading(offsets(0.1, -0.2));
    end->setGrading(offsets(0.3, 0.05));
    std::vector<CDbPointQOR*> inner;
    for (int k = 0; k < 7; ++k)
        inner.push_back(group.groupAddVector(new CDbPointPAT(0, 0, CDbPointQOR::CurveInnerPoint)));
    CurveObject* curve = group.addCurve(new CurveObjectPAT(start, GeoPoint2D(5, 5), end));
    curve->setControlGrading(offsets(-0.15, 0.4));
    curve->setInnerPoints(inner);
    curve->setGenerated(true);
    curve->recalculatesCurve(true, nullptr);
    std::vector<std::vector<GeoPoint2D>> const before = read(inner);

    {
        SCOPED_TRACE("a copy of the group");
        CDbGroupObject copy(&group, false, DbCopyAll);
        std::vector<CDbPointQOR*> copied;
        for (CDbPointQOR const* p : inner)
            copied.push_back(copy.vectorByNumber(p->number()));
        expectSame(before, read(copied));
        ASSERT_EQ(1, copy.curves().size());
        EXPECT_TRUE(copy.curves().front()->givesInnerOffsets()) << "the copies read from the copied curve";
        // The copy's end changes: the original's points stay, and so do the copy's.
        copied.front()->setGrading(offsets(1, 1));
        copy.vectorByNumber(end->number())->setGrading(offsets(8, 8));
        expectSame(std::vector<std::vector<GeoPoint2D>>(before.begin() + 1, before.end()),
                   read(std::vector<CDbPointQOR*>(copied.begin() + 1, copied.end())));
        copy.curves().front()->recalculatesCurve(true, nullptr);
        EXPECT_NE(before[3][1], copied[3]->delta(t_0_Based(1)));
    }
    expectSame(before, read(inner));

    group.rotate(90.0, GeoPoint2D(3, 4));
    std::vector<std::vector<GeoPoint2D>> turned = before;
    for (auto& point : turned)
        for (GeoPoint2D& d : point)
            d = GeoPoint2D(-d.y(), d.x());
    expectSame(turned, read(inner), 1e-12);
    curve->recalculatesCurve(true, nullptr);
    expectSame(turned, read(inner), 1e-12);

    group.applyTransform(false, TransformSymmetry, GeoPoint2D(0, 0), GeoPoint2D(1, 0), 0, nullptr, nullptr, 0.0);
    for (auto& point : turned)
        for (GeoPoint2D& d : point)
            d = GeoPoint2D(d.x(), -d.y());
    expectSame(turned, read(inner), 1e-12);
}
