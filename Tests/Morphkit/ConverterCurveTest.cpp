#include "ConverterTesting.h"

#include <QorImpExp/CurveCreator.h>
#include <Shapebase/GradingNest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

using namespace QorSystem;
using namespace QorSystem::Converter;
using Testing::at;

namespace {

// Points P0 .. Pn-1 at (i, i * i / 10), each graded by (i, -i) in its one size.
std::vector<Point> stretch(int count)
{
    std::vector<Point> points;
    for (int i = 0; i < count; ++i) {
        Point point = at(i, i * i / 10.0, Point::CurvePoint);
        point.grading.assign(1, GeoPoint2D(i, -i));
        points.push_back(point);
    }
    return points;
}

QorPointPtr pointAt(Point const& point)
{
    return QorPointPtr(new QorPoint(point.x, point.y, QorPoint::PlainPoint));
}

// The curves the creator fits to the points of the run, in order.
std::vector<std::unique_ptr<QorCurve>> fittedCurves(std::vector<Point>& run)
{
    std::vector<Point*> points;
    for (Point& point : run)
        points.push_back(&point);
    std::vector<QorCurve*> curves;
    CurveCreator(Import::ImpExpConvert).TreatPointInflection(points, curves, GradingNest());
    return std::vector<std::unique_ptr<QorCurve>>(curves.begin(), curves.end());
}

// A curve creator that answers curves between the given element indices, each with its
// control at (index sum, 9) and ends graded like the elements they lie on.
class DictatedCurves : public testing::Test
{
protected:
    void TearDown() override { CurveCreator::setScript(CurveCreator::Script()); }

    void dictate(std::vector<std::pair<int, int>> const& spans)
    {
        CurveCreator::setScript([spans](std::vector<Point*> const& points, std::vector<QorCurve*>& curves,
                                        GradingNest const&) {
            for (std::pair<int, int> const& span : spans) {
                Point const& a = *points[std::size_t(span.first)];
                Point const& b = *points[std::size_t(span.second)];
                QorPointPtr start = pointAt(a), end = pointAt(b);
                start->grading.assign(a.grading.begin(), a.grading.end());
                end->grading.assign(b.grading.begin(), b.grading.end());
                QorCurve* curve = new QorCurve(start, end);
                curve->control()->set(span.first + span.second, 9);
                curve->control()->setCategory(QorPoint::PlainPoint);
                curve->control()->grading.assign(1, GeoPoint2D(7, 7));
                curves.push_back(curve);
            }
        });
    }

    // Runs the curve step on P0 .. P(count-1) between new points at the two ends.
    void run(int count)
    {
        values = stretch(count);
        pointers.clear();
        for (Point& value : values)
            pointers.push_back(&value);
        p1 = pointAt(values.front());
        p2 = pointAt(values.back());
        std::vector<Point> inner(values.begin() + 1, values.end() - 1);
        GradingNest nest;
        Testing::Maths maths;
        maths.createCurve(p1, p2, pointers, nest, inner, outPoints, outCurves);
    }

    std::vector<Point> values;
    std::vector<Point*> pointers;
    QorPointPtr p1, p2;
    std::vector<QorPointPtr> outPoints;
    std::vector<QorCurvePtr> outCurves;
};

TEST_F(DictatedCurves, WithoutCurvesTheStretchComesBackAsPlainPoints)
{
    dictate({});
    run(5);
    EXPECT_EQ("1,0.1 2,0.4 3,0.9", Testing::shapeOf(outPoints));
    EXPECT_TRUE(outCurves.empty());
    for (QorPointPtr const& point : outPoints) {
        EXPECT_EQ(QorPoint::PlainPoint, point->category());
        ASSERT_EQ(1u, point->grading.size());
        EXPECT_EQ(point->x(), point->grading[0].x());
    }
}

TEST_F(DictatedCurves, OneCurveFromEndToEndSharesBothEnds)
{
    dictate({{0, 6}});
    run(7);
    EXPECT_TRUE(outPoints.empty());
    ASSERT_EQ(1u, outCurves.size());
    EXPECT_EQ(p1, outCurves[0]->p1());
    EXPECT_EQ(p2, outCurves[0]->p2());
    ASSERT_EQ(1u, p1->grading.size());
    EXPECT_EQ(6.0, p2->grading[0].x()) << "p2 takes the grading of the curve's end";
    QorPoint const& control = *outCurves[0]->control();
    EXPECT_EQ(QorPoint::ControlPoint, control.category());
    EXPECT_EQ(6.0, control.x());
    EXPECT_EQ(9.0, control.y());
    EXPECT_EQ(7.0, control.grading.at(0).x());
}

// The converter's own fit: the stretch's two end objects take the offsets of the converted
// points at their positions, as with the creator's curves.
TEST_F(DictatedCurves, OwnFitGivesBothEndsTheOffsetsOfTheirPoints)
{
    run(7);
    ASSERT_FALSE(outCurves.empty());
    EXPECT_EQ(p1, outCurves.front()->p1());
    EXPECT_EQ(p2, outCurves.back()->p2());
    ASSERT_EQ(1u, p1->grading.size());
    EXPECT_EQ(GeoPoint2D(0, 0), p1->grading[0]);
    ASSERT_EQ(1u, p2->grading.size());
    EXPECT_EQ(GeoPoint2D(6, -6), p2->grading[0]);
}

TEST_F(DictatedCurves, PlainPointsRunUpToAndOnFromACurveInside)
{
    dictate({{2, 4}});
    run(7);
    EXPECT_EQ("1,0.1 2,0.4 4,1.6 5,2.5", Testing::shapeOf(outPoints)) << "P3 under the curve is dropped";
    ASSERT_EQ(1u, outCurves.size());
    EXPECT_EQ(outPoints[1], outCurves[0]->p1());
    EXPECT_EQ(outPoints[2], outCurves[0]->p2());
}

TEST_F(DictatedCurves, ConsecutiveCurvesShareTheirMeetingPoint)
{
    dictate({{0, 2}, {2, 4}});
    run(5);
    EXPECT_EQ("2,0.4", Testing::shapeOf(outPoints));
    ASSERT_EQ(2u, outCurves.size());
    EXPECT_EQ(outCurves[0]->p2(), outCurves[1]->p1());
    EXPECT_EQ(p1, outCurves[0]->p1());
    EXPECT_EQ(p2, outCurves[1]->p2());
}

TEST_F(DictatedCurves, OfTwoCurvesOnOneStartTheLaterTakesPartAndEndsTheChain)
{
    dictate({{2, 3}, {2, 4}});
    run(7);
    ASSERT_EQ(1u, outCurves.size());
    EXPECT_EQ(4.0, outCurves[0]->p2()->x());
    EXPECT_EQ("1,0.1 2,0.4 4,1.6 5,2.5", Testing::shapeOf(outPoints)) << "the points up to p2 are kept";
}

// A curve whose start lies at no element is ordered at the last element's position: after a
// curve on the last but one.
TEST_F(DictatedCurves, ACurveStartingAtNoElementIsOrderedAtTheLast)
{
    CurveCreator::setScript([](std::vector<Point*> const& points, std::vector<QorCurve*>& curves, GradingNest const&) {
        curves.push_back(new QorCurve(pointAt(*points[5]), pointAt(*points[6])));
        curves.push_back(new QorCurve(pointAt(at(100, 100)), pointAt(*points[6])));
    });
    run(7);
    ASSERT_EQ(2u, outCurves.size());
    EXPECT_EQ(5.0, outCurves[0]->p1()->x());
    EXPECT_EQ(100.0, outCurves[1]->p1()->x());
}

TEST(ConverterDeleteVector, PointsStrictlyBetweenTwoPositions)
{
    std::vector<Point> values = stretch(6);
    std::vector<Point*> points;
    for (Point& value : values)
        points.push_back(&value);
    struct Case
    {
        Point start, end;
        char const* appended;
    } const cases[] = {
        {values[1], values[4], "2,0.4 3,0.9"},
        {values[2], values[2], ""},
        {at(9, 9), values[4], ""},
        {values[3], at(9, 9), "4,1.6 5,2.5"},
    };
    for (Case const& c : cases) {
        std::vector<QorPointPtr> out;
        deleteVector(points, pointAt(c.start), pointAt(c.end), out);
        EXPECT_EQ(c.appended, Testing::shapeOf(out));
    }
}

// Same position: both coordinates within 1e-12, the bound included.
TEST(ConverterDeleteVector, SamePositionTakesBothCoordinatesWithinTheBound)
{
    struct Case
    {
        char const* name;
        std::vector<Point> values;
        char const* appended;
    } const cases[] = {
        {"an element sharing only y with the end", {at(0, 0), at(1, 3), at(2, 2), at(3, 3)}, "1,3 2,2"},
        {"the start 1e-12 away in y", {at(0, 1e-12), at(1, 1), at(3, 3)}, "1,1"},
        {"the start 1e-12 away in x", {at(1e-12, 0), at(1, 1), at(3, 3)}, "1,1"},
    };
    for (Case const& c : cases) {
        std::vector<Point> values = c.values;
        std::vector<Point*> points;
        for (Point& value : values)
            points.push_back(&value);
        std::vector<QorPointPtr> out;
        deleteVector(points, pointAt(at(0, 0)), pointAt(at(3, 3)), out);
        EXPECT_EQ(c.appended, Testing::shapeOf(out)) << c.name;
    }
}

TEST(ConverterCurveCreator, FitsCurvesWithinTheToleranceOfEveryPoint)
{
    // A quarter circle of radius 10 in 1-degree steps: one quadratic cannot hold it within
    // 0.05 cm, so the creator splits it.
    std::vector<Point> arc;
    for (int degree = 0; degree <= 90; ++degree)
        arc.push_back(at(10 * std::cos(degree * M_PI / 180), 10 * std::sin(degree * M_PI / 180)));
    auto const curves = fittedCurves(arc);
    ASSERT_GT(curves.size(), 1u);
    EXPECT_NEAR(10.0, curves.front()->p1()->x(), 1e-12);
    EXPECT_NEAR(10.0, curves.back()->p2()->y(), 1e-12);
    for (std::size_t i = 0; i < curves.size(); ++i) {
        QorCurve const& curve = *curves[i];
        if (i > 0) {
            EXPECT_EQ(curves[i - 1]->p2()->x(), curve.p1()->x()) << "curves follow each other";
        }
        // Each point the curve replaces lies within 0.05 cm of it (the circle's radius at
        // the curve's middle tells).
        GeoPoint2D middle = (*curve.p1() + *curve.p2()) * 0.25 + *curve.control() * 0.5;
        EXPECT_NEAR(10.0, middle.module(), 0.05);
    }
}

TEST(ConverterCurveCreator, TheCurveRunsThroughThePointNearestHalfTheLength)
{
    // Along the stretch from (0, 0) to (10, 0) the points lie at lengths 1, 2 and 3 of 10:
    // the one at 3 is nearest to half the length, so the control is 2 (3, 0) - (5, 0).
    std::vector<Point> run{at(0, 0), at(1, 0), at(2, 0), at(3, 0), at(10, 0)};
    auto const curves = fittedCurves(run);
    ASSERT_EQ(1u, curves.size());
    EXPECT_DOUBLE_EQ(1.0, curves.front()->control()->x());
    EXPECT_DOUBLE_EQ(0.0, curves.front()->control()->y());
}

TEST(ConverterCurveCreator, OfTwoPointsEquallyNearHalfTheLengthTheFirstIsTheMiddle)
{
    // Along (0, 0) to (10, 0) the points at lengths 4 and 6 are both 1 from half the length:
    // the curve runs through the first, so the control is 2 (4, 0) - (5, 0).
    std::vector<Point> run{at(0, 0), at(4, 0), at(6, 0), at(10, 0)};
    auto const curves = fittedCurves(run);
    ASSERT_EQ(1u, curves.size());
    EXPECT_DOUBLE_EQ(3.0, curves.front()->control()->x());
}

TEST(ConverterCurveCreator, TheControlIsGradedSizeBySizeAsItsPosition)
{
    // The stretch of TheCurveRunsThroughThePointNearestHalfTheLength: its control is
    // 2 m - (a + b) / 2 of the middle point m = (3, 0) and the ends, and so is each size's
    // offset of it. A size a point does not carry counts as no offset.
    struct Case
    {
        char const* name;
        std::vector<GeoPoint2D> endGrading;
        std::vector<GeoPoint2D> control;
    };
    std::vector<GeoPoint2D> const startGrading{{1, 0}, {0, 2}, {-1, 1}};
    std::vector<GeoPoint2D> const middleGrading{{2, 2}, {4, 0}, {0, -2}};
    for (Case const& c : {Case{"every size", {{3, -2}, {2, 2}, {1, 1}}, {{2, 5}, {7, -2}, {0, -5}}},
                          Case{"the end without two sizes", {{3, -2}}, {{2, 5}, {8, -1}, {0.5, -4.5}}}}) {
        std::vector<Point> run{at(0, 0), at(1, 0), at(2, 0), at(3, 0), at(10, 0)};
        run[0].grading.assign(startGrading.begin(), startGrading.end());
        run[1].grading.assign(3, GeoPoint2D(9, 9));
        run[2].grading.assign(3, GeoPoint2D(-9, 9));
        run[3].grading.assign(middleGrading.begin(), middleGrading.end());
        run[4].grading.assign(c.endGrading.begin(), c.endGrading.end());
        auto const curves = fittedCurves(run);
        ASSERT_EQ(1u, curves.size()) << c.name;
        std::vector<GeoPoint2D> const& control = curves.front()->control()->grading;
        ASSERT_EQ(c.control.size(), control.size()) << c.name;
        for (std::size_t s = 0; s < control.size(); ++s) {
            EXPECT_DOUBLE_EQ(c.control[s].x(), control[s].x()) << c.name << " size " << s;
            EXPECT_DOUBLE_EQ(c.control[s].y(), control[s].y()) << c.name << " size " << s;
        }
    }
}

TEST(ConverterCurveCreator, OneCurveExactlyWhenEveryPointLiesWithinTheTolerance)
{
    // Through (0, 0), (5, 0) and (10, 0) the curve is the straight stretch; the point at 2.5
    // lies `off` from it, the point at 9.5 `far` from it. Within the tolerance: one curve.
    struct Case
    {
        double off;
        double far;
        bool oneCurve;
    };
    double const t = CurveCreator::kTolerance;
    for (Case const& c : {Case{0.98 * t, 0.0, true}, Case{1.02 * t, 0.0, false}, Case{-0.98 * t, 0.0, true},
                          Case{-1.02 * t, 0.0, false}, Case{0.0, 0.98 * t, true}, Case{0.0, 1.02 * t, false}}) {
        std::vector<Point> run{at(0, 0), at(2.5, c.off), at(5, 0), at(7.5, 0), at(9.5, c.far), at(10, 0)};
        auto const curves = fittedCurves(run);
        EXPECT_EQ(c.oneCurve, curves.size() == 1u) << "off " << c.off << " far " << c.far;
    }
}

} // namespace

namespace {

// The fit worked out by brute force from its rule: a stretch runs through the point nearest
// half its length, and it is split there unless every point it replaces lies within the
// tolerance of one of the 64 steps of the polygon through its quadratic.
struct BruteFit
{
    std::vector<Point> const& points;
    std::vector<CurveCreator::Span> spans;

    static double segment(double px, double py, double ax, double ay, double bx, double by)
    {
        double const dx = bx - ax, dy = by - ay;
        double const length2 = dx * dx + dy * dy;
        double t = length2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0.0;
        t = std::max(0.0, std::min(1.0, t));
        double const x = ax + t * dx - px, y = ay + t * dy - py;
        return std::sqrt(x * x + y * y);
    }

    bool near(Point const& p, Point const& a, double cx, double cy, Point const& b) const
    {
        double sx[65], sy[65];
        for (int i = 0; i <= 64; ++i) {
            double const t = double(i) / 64, u = 1.0 - t;
            double const wa = u * u, wc = 2.0 * u * t, wb = t * t;
            sx[i] = a.x * wa + cx * wc + b.x * wb;
            sy[i] = a.y * wa + cy * wc + b.y * wb;
        }
        for (int s = 0; s < 64; ++s)
            if (segment(p.x, p.y, sx[s], sy[s], sx[s + 1], sy[s + 1]) <= CurveCreator::kTolerance)
                return true;
        return false;
    }

    void fit(std::size_t first, std::size_t last)
    {
        if (last < first + 2)
            return;
        std::vector<double> along{0.0};
        for (std::size_t i = first + 1; i <= last; ++i)
            along.push_back(along.back() + points[i - 1].Distance(&points[i]));
        std::size_t middle = first + 1;
        for (std::size_t i = first + 1; i < last; ++i)
            if (std::fabs(along[i - first] - along.back() / 2) < std::fabs(along[middle - first] - along.back() / 2))
                middle = i;
        Point const &a = points[first], &b = points[last], &m = points[middle];
        double const cx = m.x * 2.0 - (a.x + b.x) * 0.5, cy = m.y * 2.0 - (a.y + b.y) * 0.5;
        for (std::size_t k = first + 1; k < last; ++k) {
            if (!near(points[k], a, cx, cy, b)) {
                fit(first, middle);
                fit(middle, last);
                return;
            }
        }
        spans.push_back(CurveCreator::Span{first, middle, last, GeoPoint2D(cx, cy)});
    }
};

} // namespace

TEST(ConverterCurveCreator, SplitsExactlyWhereAPointLeavesTheToleranceOfEveryStep)
{
    // Arcs of several radii and steps, a wave and a zigzag, each point moved by up to 0.06 cm
    // (a fixed pseudo-random sequence), so that points lie on both sides of the tolerance.
    std::uint32_t seed = 12345;
    auto jitter = [&seed](double amount) {
        seed = seed * 1664525u + 1013904223u;
        return amount * (double(seed >> 8) / double(1u << 24) * 2.0 - 1.0);
    };
    std::vector<std::vector<Point>> runs;
    for (double radius : {3.0, 10.0, 40.0})
        for (double step : {0.5, 2.0, 7.0}) {
            std::vector<Point> arc;
            for (double degree = 0; degree <= 200; degree += step)
                arc.push_back(at(radius * std::cos(degree * M_PI / 180) + jitter(0.06),
                                 radius * std::sin(degree * M_PI / 180) + jitter(0.06)));
            runs.push_back(arc);
        }
    std::vector<Point> wave, zigzag;
    for (int i = 0; i <= 120; ++i) {
        wave.push_back(at(i * 0.25, 2.0 * std::sin(i * 0.15) + jitter(0.03)));
        zigzag.push_back(at(i * 0.1, (i % 2 ? 0.045 : -0.045) + jitter(0.01)));
    }
    runs.push_back(wave);
    runs.push_back(zigzag);
    // Tight turns with points bunched at one end: curves bent hard, points far from where
    // their share of the length puts them.
    for (double radius : {0.3, 1.0}) {
        std::vector<Point> turn;
        for (int i = 0; i <= 40; ++i) {
            double const degree = 340.0 * (i * i) / 1600.0;
            turn.push_back(at(radius * std::cos(degree * M_PI / 180) + jitter(0.04),
                              radius * std::sin(degree * M_PI / 180) + jitter(0.04)));
        }
        runs.push_back(turn);
    }
    std::size_t splits = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        std::vector<Point*> pointers;
        for (Point& point : runs[r])
            pointers.push_back(&point);
        std::vector<CurveCreator::Span> spans;
        ASSERT_TRUE(CurveCreator(Import::ImpExpConvert).fitSpans(pointers, spans));
        BruteFit brute{runs[r], {}};
        brute.fit(0, runs[r].size() - 1);
        ASSERT_EQ(brute.spans.size(), spans.size()) << "run " << r;
        for (std::size_t k = 0; k < spans.size(); ++k) {
            EXPECT_EQ(brute.spans[k].first, spans[k].first) << "run " << r << " span " << k;
            EXPECT_EQ(brute.spans[k].middle, spans[k].middle) << "run " << r << " span " << k;
            EXPECT_EQ(brute.spans[k].last, spans[k].last) << "run " << r << " span " << k;
            EXPECT_EQ(brute.spans[k].control.x(), spans[k].control.x()) << "run " << r << " span " << k;
            EXPECT_EQ(brute.spans[k].control.y(), spans[k].control.y()) << "run " << r << " span " << k;
        }
        splits += spans.size();
    }
    // The runs are split often, so that many points are tried on both sides.
    EXPECT_GT(splits, 10 * runs.size());
}
