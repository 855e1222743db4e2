// How the model keeps its points: numbers found in place or apart, the base position kept only
// while it differs, offsets, tables and notch data in a block of their own, each contour's curve
// of a point shared by two contours, a point's contour curve and the curve it reads offsets
// from when they differ, a curve's base control kept only while it differs, a curve's inner
// points however many, and ring neighbours.
#include "../../Platform/QorConjoin/BlockPool.h"

#include <QorConjoin/CDbGroupObject.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CopiedPoints.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/GradationData.h>
#include <QorGeo/GeoLine2D.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

using namespace QorSystem;

namespace {

CDbPointQOR* numbered(int number)
{
    CDbPointQOR* point = new CDbPointPAT(double(number), 0.0);
    point->setNumber(number);
    return point;
}

// Points numbered 1 to `count`, held by `own`; answers them in order.
std::vector<CDbPointQOR*> numberedPoints(int count, std::vector<std::unique_ptr<CDbPointQOR>>& own)
{
    std::vector<CDbPointQOR*> points;
    for (int i = 0; i < count; ++i) {
        own.emplace_back(numbered(i + 1));
        points.push_back(own.back().get());
    }
    return points;
}

void expectSame(GeoPoint2D const& expected, GeoPoint2D const& actual)
{
    EXPECT_NEAR(expected.x(), actual.x(), 1e-12);
    EXPECT_NEAR(expected.y(), actual.y(), 1e-12);
}

// The offsets of a curve's one inner point: a quarter of the start's and the end's and half
// the control's.
GeoPoint2D middleOffset(GeoPoint2D const& start, GeoPoint2D const& control, GeoPoint2D const& end)
{
    return GeoPoint2D(0.25 * start.x() + 0.5 * control.x() + 0.25 * end.x(),
                      0.25 * start.y() + 0.5 * control.y() + 0.25 * end.y());
}

// A generated curve from `start` over `middle` to `end`, its control graded by `control`.
CurveObject* generatedCurve(CDbGroupObject& group, CDbPointQOR* start, CDbPointQOR* middle, CDbPointQOR* end,
                            GeoPoint2D const& control)
{
    CurveObject* made = group.addCurve(new CurveObjectPAT(start, GeoPoint2D(1, 2), end));
    made->setControlGrading({control});
    made->setInnerPoints({middle});
    made->setGenerated(true);
    made->recalculatesCurve(true, nullptr);
    return made;
}

} // namespace

TEST(PointStorage, NumbersFindTheirPointsInAndOutOfPlace)
{
    // Places 0 to 5: numbers 1, 7, 8, 3, 9 (asked for 1, already taken), 6.
    CDbGroupObject group;
    CDbPointQOR* first = group.groupAddVector(new CDbPointPAT(0, 0));
    CDbPointQOR* seventh = group.groupAddVector(numbered(7));
    CDbPointQOR* next = group.groupAddVector(new CDbPointPAT(0, 0));
    CDbPointQOR* third = group.groupAddVector(numbered(3));
    CDbPointQOR* taken = group.groupAddVector(numbered(1));
    CDbPointQOR* sixth = group.groupAddVector(numbered(6));
    EXPECT_EQ(1, first->number());
    EXPECT_EQ(7, seventh->number());
    EXPECT_EQ(8, next->number());
    EXPECT_EQ(3, third->number());
    EXPECT_EQ(9, taken->number()) << "a number in use gives way to the next free one";
    EXPECT_EQ(6, sixth->number()) << "its own number at its own place";

    CDbGroupObject copy(&group, false, DbCopyAll);
    for (CDbGroupObject const* g : std::vector<CDbGroupObject const*>{&group, &copy}) {
        QList<CDbPointQOR*> const points = g->vectors();
        ASSERT_EQ(6, points.size());
        for (int number : {1, 7, 8, 3, 9, 6}) {
            SCOPED_TRACE(number);
            CDbPointQOR* found = g->vectorByNumber(number);
            ASSERT_NE(nullptr, found);
            EXPECT_EQ(number, found->number());
            EXPECT_TRUE(g->isGroupVector(found));
        }
        // Places whose point carries another number, and numbers past the end.
        for (int number : {0, 2, 4, 5, 10, -1})
            EXPECT_EQ(nullptr, g->vectorByNumber(number)) << number;
    }
    EXPECT_NE(group.vectorByNumber(7), copy.vectorByNumber(7)) << "the copy answers with its own points";
    CDbPointPAT stranger(0, 0);
    stranger.setNumber(1);
    EXPECT_FALSE(group.isGroupVector(&stranger));
}

TEST(PointStorage, BasePositionStaysWhileTheCurrentOneMoves)
{
    CDbPointPAT point(1, 2);
    point.setCurrentPosition(GeoPoint2D(5, 6));
    expectSame(GeoPoint2D(5, 6), point.position());
    expectSame(GeoPoint2D(1, 2), point.basePosition());

    point.translate(GeoPoint2D(1, 1));
    expectSame(GeoPoint2D(6, 7), point.position());
    expectSame(GeoPoint2D(2, 3), point.basePosition());
    point.rotate(90.0, GeoPoint2D(0, 0));
    expectSame(GeoPoint2D(-7, 6), point.position());
    expectSame(GeoPoint2D(-3, 2), point.basePosition());
    point.mirror(GeoPoint2D(0, 0), GeoPoint2D(1, 0));
    expectSame(GeoPoint2D(-7, -6), point.position());
    expectSame(GeoPoint2D(-3, -2), point.basePosition());

    std::unique_ptr<CDbPointQOR> copy(point.clone());
    expectSame(GeoPoint2D(-7, -6), copy->position());
    expectSame(GeoPoint2D(-3, -2), copy->basePosition());

    // Back at the base, then moved at the base size: both go together.
    point.setCurrentPosition(point.basePosition());
    expectSame(GeoPoint2D(-3, -2), point.position());
    point.translate(GeoPoint2D(3, 2));
    expectSame(GeoPoint2D(0, 0), point.basePosition());
    point.setPosition(GeoPoint2D(4, 4));
    expectSame(GeoPoint2D(4, 4), point.position());
    expectSame(GeoPoint2D(4, 4), point.basePosition());
    point.setCurrentPosition(GeoPoint2D(4, 5));
    point.setPosition(GeoPoint2D(8, 8));
    expectSame(GeoPoint2D(8, 8), point.basePosition());
    point.setCurrentPosition(GeoPoint2D(8, 9));
    {
        SCOPED_TRACE("setPosition left no stale base behind");
        expectSame(GeoPoint2D(8, 8), point.basePosition());
    }

    // -0 and +0 are two positions: a de-sized +0 keeps the base's -0.
    CDbPointPAT negative(-0.0, 1);
    negative.setCurrentPosition(GeoPoint2D(0.0, 1));
    EXPECT_TRUE(std::signbit(negative.basePosition().x()));
    EXPECT_FALSE(std::signbit(negative.position().x()));
}

TEST(PointStorage, OffsetsTablesAndSharedOffsetsKeepTheirOwnPlaces)
{
    CDbPointPAT point(1, 1);
    EXPECT_EQ(0u, point.gradingCount());
    EXPECT_FALSE(point.isGraded());
    point.setCurrentPosition(GeoPoint2D(2, 2));
    point.setGrading({GeoPoint2D(0.1, 0.2), GeoPoint2D(0, 0), GeoPoint2D(-0.3, 0.4)});
    ASSERT_EQ(3u, point.gradingCount());
    expectSame(GeoPoint2D(-0.3, 0.4), point.delta(t_0_Based(2)));
    expectSame(GeoPoint2D(0, 0), point.delta(t_0_Based(3)));
    {
        SCOPED_TRACE("offsets leave the base where it was");
        expectSame(GeoPoint2D(1, 1), point.basePosition());
    }

    IrregularGradationData table(2);
    table.setGradation(t_0_Based(0), GeoPoint2D(5, 5));
    table.setGradation(t_0_Based(1), GeoPoint2D(6, 6));
    point.setIrregularGradation(&table);
    {
        SCOPED_TRACE("the table goes first");
        expectSame(GeoPoint2D(5, 5), point.delta(t_0_Based(0)));
    }

    // More sizes: the table and the base stay.
    point.setGrading({GeoPoint2D(1, 0), GeoPoint2D(2, 0), GeoPoint2D(3, 0), GeoPoint2D(4, 0), GeoPoint2D(5, 0)});
    EXPECT_EQ(5u, point.gradingCount());
    ASSERT_NE(nullptr, point.irregularGradation());
    expectSame(GeoPoint2D(6, 6), point.delta(t_0_Based(1)));
    expectSame(GeoPoint2D(1, 1), point.basePosition());

    std::unique_ptr<CDbPointQOR> copy(point.clone());
    point.setIrregularGradation(nullptr);
    expectSame(GeoPoint2D(2, 0), point.delta(t_0_Based(1)));
    ASSERT_NE(nullptr, copy->irregularGradation()) << "the copy has a table of its own";
    expectSame(GeoPoint2D(6, 6), copy->delta(t_0_Based(1)));
    copy->setIrregularGradation(nullptr);
    std::vector<GeoPoint2D> const copied = copy->grading();
    ASSERT_EQ(5u, copied.size());
    expectSame(GeoPoint2D(5, 0), copied[4]);
    expectSame(GeoPoint2D(2, 2), copy->position());
    expectSame(GeoPoint2D(1, 1), copy->basePosition());

    // Offsets of a curve, shared: step 0 of one inner point lies halfway.
    std::vector<GeoPoint2D> const starts = {GeoPoint2D(0, 0), GeoPoint2D(2, 0)};
    std::vector<GeoPoint2D> const controls = {GeoPoint2D(0, 0), GeoPoint2D(2, 2)};
    std::vector<GeoPoint2D> const ends = {GeoPoint2D(0, 0), GeoPoint2D(2, 0)};
    auto shared = std::make_shared<CurveInnerGrading const>(starts, controls, ends, 1);
    point.followCurveGrading(shared, 0);
    ASSERT_EQ(2u, point.gradingCount());
    expectSame(GeoPoint2D(2, 1), point.delta(t_0_Based(1)));
    expectSame(GeoPoint2D(1, 1), point.basePosition());
    EXPECT_TRUE(point.isGraded());
    point.rotate(180.0, GeoPoint2D(1, 1));
    {
        SCOPED_TRACE("turned offsets are the point's own");
        expectSame(GeoPoint2D(-2, -1), point.delta(t_0_Based(1)));
    }
    expectSame(GeoPoint2D(2, 1), shared->delta(0, 1));
    expectSame(GeoPoint2D(1, 1), point.basePosition());
    expectSame(GeoPoint2D(0, 0), point.position());

    // Offsets of no size read as none, the base still kept.
    auto none = std::make_shared<CurveInnerGrading const>(std::vector<GeoPoint2D>(), std::vector<GeoPoint2D>(),
                                                          std::vector<GeoPoint2D>(), 1);
    point.followCurveGrading(none, 0);
    EXPECT_EQ(0u, point.gradingCount());
    EXPECT_FALSE(point.isGraded());
    expectSame(GeoPoint2D(1, 1), point.basePosition());
    point.setGrading({});
    point.setCurrentPosition(point.basePosition());
    EXPECT_FALSE(point.isGraded());
    expectSame(GeoPoint2D(1, 1), point.position());
}

TEST(PointStorage, EachContourAnswersWithItsOwnCurveOfASharedPoint)
{
    CDbGroupObject group;
    CDbPointQOR* start = group.groupAddVector(new CDbPointPAT(0, 0));
    CDbPointQOR* middle = group.groupAddVector(new CDbPointPAT(1, 1, CDbPointQOR::CurveInnerPoint));
    CDbPointQOR* end = group.groupAddVector(new CDbPointPAT(2, 0));
    auto curve = [&]() {
        CurveObject* made = group.addCurve(new CurveObjectPAT(start, GeoPoint2D(1, 2), end));
        made->setInnerPoints({middle});
        return made;
    };
    GabaritObject* first = group.addGabarit(new GabaritObject);
    GabaritObject* second = group.addGabarit(new GabaritObject);
    first->setRing({start, middle, end});
    second->setRing({end, middle, start});
    CurveObject* ofFirst = curve();
    CurveObject* ofSecond = curve();
    first->addCurve(ofFirst);
    second->addCurve(ofSecond);
    EXPECT_EQ(ofFirst, first->curveOf(middle));
    EXPECT_EQ(ofSecond, second->curveOf(middle));
    EXPECT_EQ(nullptr, first->curveOf(start));

    // The first contour's curve goes: the second keeps its own.
    ofFirst->setInnerPoints({});
    EXPECT_EQ(nullptr, first->curveOf(middle));
    EXPECT_EQ(ofSecond, second->curveOf(middle));
    CurveObject* again = curve();
    first->addCurve(again);
    EXPECT_EQ(again, first->curveOf(middle));
    EXPECT_EQ(ofSecond, second->curveOf(middle));
    EXPECT_TRUE(first->isIntermediateInGabaritCurve(middle));

    // Curves let go all at once, and a curve moved from one contour to the other.
    second->setCurves({});
    EXPECT_EQ(nullptr, second->curveOf(middle));
    EXPECT_EQ(again, first->curveOf(middle));
    second->addCurve(again);
    EXPECT_EQ(nullptr, first->curveOf(middle));
    EXPECT_EQ(again, second->curveOf(middle));
    first->addCurve(ofSecond);
    EXPECT_EQ(ofSecond, first->curveOf(middle));
    EXPECT_EQ(again, second->curveOf(middle));

    // A copy answers with its own curves, the original unchanged.
    CDbGroupObject copy(&group, false, DbCopyAll);
    QList<GabaritObject*> const contours = copy.gabarits();
    ASSERT_EQ(2, contours.size());
    CDbPointQOR* copiedMiddle = copy.vectorByNumber(middle->number());
    ASSERT_NE(nullptr, copiedMiddle);
    ASSERT_EQ(2u, contours[0]->curves().size());
    ASSERT_EQ(1u, contours[1]->curves().size());
    EXPECT_EQ(contours[0]->curves()[1], contours[0]->curveOf(copiedMiddle));
    EXPECT_EQ(contours[1]->curves().front(), contours[1]->curveOf(copiedMiddle));
    EXPECT_NE(contours[0]->curveOf(copiedMiddle), contours[1]->curveOf(copiedMiddle));
    EXPECT_EQ(nullptr, contours[0]->curveOf(middle));
    EXPECT_EQ(ofSecond, first->curveOf(middle));
}

TEST(PointStorage, APointsContourCurveAndTheCurveItReadsFromMayDiffer)
{
    CDbGroupObject group;
    CDbPointQOR* start = group.groupAddVector(new CDbPointPAT(0, 0));
    CDbPointQOR* middle = group.groupAddVector(new CDbPointPAT(1, 1, CDbPointQOR::CurveInnerPoint));
    CDbPointQOR* end = group.groupAddVector(new CDbPointPAT(2, 0));
    start->setGrading({GeoPoint2D(4, 0)});
    end->setGrading({GeoPoint2D(0, 8)});
    GabaritObject* contour = group.addGabarit(new GabaritObject);
    contour->setRing({start, middle, end});

    // One curve for both: the contour's, and the one whose offsets the point reads.
    CurveObject* first = generatedCurve(group, start, middle, end, GeoPoint2D(2, 2));
    contour->addCurve(first);
    EXPECT_TRUE(first->givesInnerOffsets());
    EXPECT_EQ(first, contour->curveOf(middle));
    expectSame(GeoPoint2D(2, 3), middle->delta(t_0_Based(0)));
    // The curve leaves the contour and comes back: the point reads from it all along.
    contour->setCurves({});
    EXPECT_EQ(nullptr, contour->curveOf(middle));
    EXPECT_TRUE(first->givesInnerOffsets());
    expectSame(GeoPoint2D(2, 3), middle->delta(t_0_Based(0)));
    contour->addCurve(first);
    EXPECT_EQ(first, contour->curveOf(middle));

    // Another curve off the contour over the same point: the point takes its offsets and
    // keeps its contour curve.
    CurveObject* second = generatedCurve(group, start, middle, end, GeoPoint2D(-4, 0));
    expectSame(GeoPoint2D(-1, 2), middle->delta(t_0_Based(0)));
    EXPECT_EQ(first, contour->curveOf(middle));
    EXPECT_FALSE(first->givesInnerOffsets());
    // The ends' offsets change: the point's stay, and so does its contour curve.
    end->setGrading({GeoPoint2D(0, 4)});
    expectSame(GeoPoint2D(-1, 2), middle->delta(t_0_Based(0)));
    EXPECT_EQ(first, contour->curveOf(middle));
    second->recalculatesCurve(true, nullptr);
    expectSame(middleOffset(GeoPoint2D(4, 0), GeoPoint2D(-4, 0), GeoPoint2D(0, 4)), middle->delta(t_0_Based(0)));
    EXPECT_EQ(first, contour->curveOf(middle));

    // A copy of a curve reading its point's offsets, onto a point whose contour curve is
    // another: the point keeps its own offsets and its curve.
    second->recalculatesCurve(true, nullptr);
    first->recalculatesCurve(true, nullptr);
    ASSERT_TRUE(first->givesInnerOffsets());
    CDbPointQOR* otherStart = group.groupAddVector(new CDbPointPAT(0, 0));
    CDbPointQOR* otherMiddle = group.groupAddVector(middle->clone());
    CDbPointQOR* otherEnd = group.groupAddVector(new CDbPointPAT(2, 0));
    GabaritObject* other = group.addGabarit(new GabaritObject);
    other->setRing({otherStart, otherMiddle, otherEnd});
    CurveObject* otherCurve = group.addCurve(new CurveObjectPAT(otherStart, GeoPoint2D(1, 2), otherEnd));
    otherCurve->setInnerPoints({otherMiddle});
    other->addCurve(otherCurve);
    CopiedPoints mapped;
    mapped.add(start, otherStart);
    mapped.add(middle, otherMiddle);
    mapped.add(end, otherEnd);
    mapped.seal();
    std::unique_ptr<CurveObject> copied(first->clone(mapped));
    EXPECT_FALSE(copied->givesInnerOffsets());
    EXPECT_EQ(otherCurve, other->curveOf(otherMiddle));
    expectSame(middle->delta(t_0_Based(0)), otherMiddle->delta(t_0_Based(0)));
    otherStart->setGrading({GeoPoint2D(40, 0)});
    expectSame(middle->delta(t_0_Based(0)), otherMiddle->delta(t_0_Based(0)));
    copied.reset();
    first->setInnerPoints({middle});

    // The other way round: the point reads from a curve off the contour, then the contour
    // takes a curve over it.
    first->setInnerPoints({});
    EXPECT_EQ(nullptr, contour->curveOf(middle));
    second->recalculatesCurve(true, nullptr);
    EXPECT_TRUE(second->givesInnerOffsets());
    CurveObject* third = group.addCurve(new CurveObjectPAT(start, GeoPoint2D(1, 2), end));
    third->setInnerPoints({middle});
    contour->addCurve(third);
    EXPECT_EQ(third, contour->curveOf(middle));
    EXPECT_TRUE(second->givesInnerOffsets());
    expectSame(GeoPoint2D(-1, 1), middle->delta(t_0_Based(0)));
    start->setGrading({GeoPoint2D(8, 0)});
    expectSame(GeoPoint2D(-1, 1), middle->delta(t_0_Based(0)));
    EXPECT_EQ(third, contour->curveOf(middle));
    third->setInnerPoints({});
    EXPECT_EQ(nullptr, contour->curveOf(middle));
    expectSame(GeoPoint2D(-1, 1), middle->delta(t_0_Based(0)));

    // A copy of the group: its contour answers with its own curve.
    third->setInnerPoints({middle});
    second->recalculatesCurve(true, nullptr);
    CDbGroupObject copy(&group, false, DbCopyAll);
    CDbPointQOR* copiedMiddle = copy.vectorByNumber(middle->number());
    ASSERT_NE(nullptr, copiedMiddle);
    GabaritObject* copiedContour = copy.getFirstGabarit();
    ASSERT_NE(nullptr, copiedContour);
    // The first curve (with no inner point now), then the third.
    ASSERT_EQ(2u, copiedContour->curves().size());
    EXPECT_EQ(copiedContour->curves()[1], copiedContour->curveOf(copiedMiddle));
    expectSame(middleOffset(GeoPoint2D(8, 0), GeoPoint2D(-4, 0), GeoPoint2D(0, 4)), copiedMiddle->delta(t_0_Based(0)));
}

TEST(PointStorage, ACurvesBaseControlStaysWhileTheCurrentOneMoves)
{
    CDbPointPAT start(0, 0), end(10, 0);
    CurveObjectPAT curve(&start, GeoPoint2D(5, 5), &end);
    curve.setControlGrading({GeoPoint2D(1, 2), GeoPoint2D(-1, 0)});
    curve.setControlSize(t_0_Based(0));
    expectSame(GeoPoint2D(6, 7), curve.control());
    expectSame(GeoPoint2D(5, 5), curve.baseControl());
    curve.translate(GeoPoint2D(1, 1));
    expectSame(GeoPoint2D(7, 8), curve.control());
    expectSame(GeoPoint2D(6, 6), curve.baseControl());
    // A quarter turn about the origin: (x, y) to (-y, x), offsets too.
    curve.rotate(90.0, GeoPoint2D(0, 0));
    expectSame(GeoPoint2D(-8, 7), curve.control());
    expectSame(GeoPoint2D(-6, 6), curve.baseControl());
    curve.setControlSize(t_0_Based(1));
    expectSame(GeoPoint2D(-6, 5), curve.control());
    expectSame(GeoPoint2D(-6, 6), curve.baseControl());
    // Mirrored about the y axis.
    curve.mirror(GeoPoint2D(0, 0), GeoPoint2D(0, 1));
    expectSame(GeoPoint2D(6, 5), curve.control());
    expectSame(GeoPoint2D(6, 6), curve.baseControl());

    CopiedPoints none;
    std::unique_ptr<CurveObject> copy(curve.clone(none));
    expectSame(GeoPoint2D(6, 5), copy->control());
    expectSame(GeoPoint2D(6, 6), copy->baseControl());
    ASSERT_EQ(2u, copy->controlGradingCount());
    expectSame(GeoPoint2D(0, -1), copy->controlGrading()[1]);

    // Back at the base size, then placed anew: both go together.
    curve.setControlSize(t_0_Based(-1));
    expectSame(GeoPoint2D(6, 6), curve.control());
    curve.translate(GeoPoint2D(1, 0));
    expectSame(GeoPoint2D(7, 6), curve.baseControl());
    copy->setControl(GeoPoint2D(3, 3));
    expectSame(GeoPoint2D(3, 3), copy->baseControl());
    copy->setControlGrading({});
    EXPECT_EQ(0u, copy->controlGradingCount());
    copy->setControlSize(t_0_Based(0));
    expectSame(GeoPoint2D(3, 3), copy->control());
    // -0 and +0 are two positions: a de-sized +0 keeps the base's -0.
    copy->setControl(GeoPoint2D(-0.0, 1));
    copy->setControlGrading({GeoPoint2D(0, 0)});
    copy->setControlSize(t_0_Based(0));
    EXPECT_FALSE(std::signbit(copy->control().x()));
    EXPECT_TRUE(std::signbit(copy->baseControl().x()));
}

TEST(PointStorage, ACurveKeepsAnyNumberOfInnerPointsInOrder)
{
    CDbPointPAT start(0, 0), end(100, 0);
    std::vector<std::unique_ptr<CDbPointQOR>> own;
    std::vector<CDbPointQOR*> const points = numberedPoints(12, own);
    CurveObjectPAT curve(&start, GeoPoint2D(50, 50), &end);
    // Fewer, as many as a generated curve has, more, and back: each list as it was given.
    for (std::size_t count : {3u, 7u, 8u, 12u, 7u, 2u, 9u, 0u}) {
        SCOPED_TRACE(count);
        std::vector<CDbPointQOR*> const given(points.end() - std::ptrdiff_t(count), points.end());
        curve.setInnerPoints(given);
        EXPECT_EQ(given, std::vector<CDbPointQOR*>(curve.innerPoints()));
        ASSERT_EQ(short(count + 2), curve.pointNumber());
        EXPECT_EQ(&start, curve.getCurvePointByIndex(1));
        EXPECT_EQ(&end, curve.getCurvePointByIndex(curve.pointNumber()));
        for (std::size_t k = 0; k < count; ++k)
            EXPECT_EQ(given[k], curve.getCurvePointByIndex(short(k + 2)));
    }

    // A copy maps every inner point, in place or apart.
    for (std::size_t count : {5u, 11u}) {
        SCOPED_TRACE(count);
        curve.setInnerPoints(std::vector<CDbPointQOR*>(points.begin(), points.begin() + std::ptrdiff_t(count)));
        std::vector<std::unique_ptr<CDbPointQOR>> copies;
        CopiedPoints mapped;
        for (std::size_t k = 0; k < count; ++k) {
            copies.emplace_back(numbered(100 + int(k)));
            mapped.add(points[k], copies.back().get());
        }
        mapped.seal();
        std::unique_ptr<CurveObject> copy(curve.clone(mapped));
        ASSERT_EQ(count, copy->innerPoints().size());
        for (std::size_t k = 0; k < count; ++k)
            EXPECT_EQ(100 + int(k), copy->innerPoints()[k]->number());
        EXPECT_EQ(count, curve.innerPoints().size()) << "the original keeps its own";
        EXPECT_EQ(points[count - 1], curve.innerPoints().back());
    }
}

// Points made side by side, and lists of them that are side by side, in part, out of order,
// with a gap or a hole: each curve answers what it was given, and so does its copy.
TEST(PointStorage, ACurveKeepsPointsMadeSideBySideAsGivenInAnyOrder)
{
    std::vector<CDbPointQOR*> const run = CDbPointPAT::newRun(7, CDbPointQOR::CurveInnerPoint);
    std::vector<std::unique_ptr<CDbPointQOR>> own;
    for (std::size_t k = 0; k < run.size(); ++k) {
        own.emplace_back(run[k]);
        run[k]->setNumber(int(k) + 1);
        EXPECT_EQ(CDbPointQOR::CurveInnerPoint, run[k]->type());
        EXPECT_EQ(0.0, run[k]->x());
        EXPECT_EQ(0.0, run[k]->y());
        EXPECT_EQ(reinterpret_cast<unsigned char*>(run[0]) + k * sizeof(CDbPointQOR),
                  reinterpret_cast<unsigned char*>(run[k]))
            << "side by side";
    }
    std::vector<CDbPointQOR*> const apart = numberedPoints(3, own);
    using List = std::vector<CDbPointQOR*>;
    struct Case
    {
        char const* name;
        List given;
    };
    Case const cases[] = {
        {"whole", run},
        {"one", {run[3]}},
        {"middle part", {run[2], run[3], run[4], run[5]}},
        {"backwards", List(run.rbegin(), run.rend())},
        {"two swapped", {run[0], run[2], run[1], run[3]}},
        {"a gap", {run[0], run[1], run[3], run[4]}},
        {"twice the same", {run[1], run[1]}},
        {"a hole", {run[0], nullptr, run[2]}},
        {"ends apart", {run[0], run[1], apart[0]}},
        {"apart", apart},
        {"none", {}},
    };
    CDbPointPAT start(0, 0), end(100, 0);
    CurveObjectPAT curve(&start, GeoPoint2D(50, 50), &end);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        curve.setInnerPoints(c.given);
        CurveInnerPoints const inner = curve.innerPoints();
        EXPECT_EQ(c.given, List(inner));
        ASSERT_EQ(c.given.size(), inner.size());
        EXPECT_EQ(std::ptrdiff_t(c.given.size()), std::distance(inner.begin(), inner.end()));
        EXPECT_EQ(c.given, List(inner.begin(), inner.end()));
        ASSERT_EQ(short(c.given.size() + 2), curve.pointNumber());
        for (std::size_t k = 0; k < c.given.size(); ++k) {
            EXPECT_EQ(c.given[k], inner[k]);
            EXPECT_EQ(c.given[k], inner.begin()[std::ptrdiff_t(k)]);
            EXPECT_EQ(c.given[k], curve.getCurvePointByIndex(short(k + 2)));
        }
        if (!c.given.empty()) {
            EXPECT_EQ(c.given.front(), inner.front());
            EXPECT_EQ(c.given.back(), inner.back());
        }
        // An iterator outlives the view it came from, as long as the curve keeps the points.
        CurveInnerPoints::const_iterator const kept = curve.innerPoints().begin();
        for (std::size_t k = 0; k < c.given.size(); ++k)
            EXPECT_EQ(c.given[k], kept[std::ptrdiff_t(k)]);

        // Copies made side by side and copies made apart, mapped in order.
        for (bool sideBySide : {true, false}) {
            SCOPED_TRACE(sideBySide ? "copies side by side" : "copies apart");
            std::vector<std::unique_ptr<CDbPointQOR>> copies;
            List made = sideBySide ? CDbPointPAT::newRun(run.size() + apart.size(), CDbPointQOR::TurnPoint) : List();
            CopiedPoints mapped;
            List originals = run;
            originals.insert(originals.end(), apart.begin(), apart.end());
            for (std::size_t k = 0; k < originals.size(); ++k) {
                copies.emplace_back(sideBySide ? made[k] : numbered(0));
                mapped.add(originals[k], copies.back().get());
            }
            mapped.seal();
            List expected;
            for (CDbPointQOR* point : c.given)
                expected.push_back(point ? copies[std::size_t(std::find(originals.begin(), originals.end(), point) -
                                                              originals.begin())]
                                               .get()
                                         : nullptr);
            std::unique_ptr<CurveObject> copy(curve.clone(mapped));
            EXPECT_EQ(expected, List(copy->innerPoints()));
            EXPECT_EQ(c.given, List(curve.innerPoints())) << "the original keeps its own";
        }
    }
}

// More points than a block of the pool holds side by side still come, each its own.
TEST(PointStorage, ALongRunOfPointsComesWhole)
{
    std::vector<CDbPointQOR*> const points = CDbPointPAT::newRun(2000, CDbPointQOR::CurveInnerPoint);
    std::vector<std::unique_ptr<CDbPointQOR>> own(points.begin(), points.end());
    ASSERT_EQ(2000u, points.size());
    for (CDbPointQOR* point : points)
        ASSERT_EQ(CDbPointQOR::CurveInnerPoint, point->type());
    for (std::size_t k = 0; k < points.size(); ++k)
        points[k]->setNumber(int(k) + 1);
    for (std::size_t k = 0; k < points.size(); ++k)
        ASSERT_EQ(int(k) + 1, points[k]->number());
    std::vector<CDbPointQOR*> sorted = points;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t k = 1; k < sorted.size(); ++k)
        ASSERT_LE(reinterpret_cast<unsigned char*>(sorted[k - 1]) + sizeof(CDbPointQOR),
                  reinterpret_cast<unsigned char*>(sorted[k]))
            << "every point its own room";
}

// A run too long for what is left of a slab comes from a new one; the blocks left over are
// handed out next, and blocks given back are handed out again.
TEST(PointStorage, BlocksSideBySideLeaveNoRoomUnused)
{
    BlockPool pool(32, 10);
    std::vector<unsigned char*> singles;
    for (int i = 0; i < 7; ++i)
        singles.push_back(static_cast<unsigned char*>(pool.take()));
    auto* const first = singles.front();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(first + 32 * i, singles[std::size_t(i)]);
    auto* const run = static_cast<unsigned char*>(pool.takeRun(4));
    ASSERT_NE(nullptr, run);
    EXPECT_TRUE(run + 4 * 32 <= first || run >= first + 10 * 32) << "a slab of its own";
    std::vector<unsigned char*> next;
    for (int i = 0; i < 3; ++i)
        next.push_back(static_cast<unsigned char*>(pool.take()));
    std::sort(next.begin(), next.end());
    EXPECT_EQ((std::vector<unsigned char*>{first + 7 * 32, first + 8 * 32, first + 9 * 32}), next)
        << "the rest of the first slab";
    EXPECT_EQ(run + 4 * 32, pool.take()) << "then the run's slab";
    auto* const fits = static_cast<unsigned char*>(pool.takeRun(5));
    EXPECT_EQ(run + 5 * 32, fits) << "a run that fits follows";
    EXPECT_EQ(nullptr, pool.takeRun(11)) << "longer than a slab";
    EXPECT_EQ(nullptr, pool.takeRun(0));
    pool.give(singles[3]);
    EXPECT_EQ(singles[3], pool.take()) << "given back, handed out again";
}

TEST(PointStorage, NewControlOffsetsKeepTheBaseOfADesizedCurve)
{
    CDbPointPAT start(0, 0), end(10, 0);
    CurveObjectPAT curve(&start, GeoPoint2D(5, 5), &end);
    curve.setControlGrading({GeoPoint2D(1, 2)});
    curve.setControlSize(t_0_Based(0));
    curve.setControlGrading({GeoPoint2D(3, 0), GeoPoint2D(0, 4), GeoPoint2D(-2, -2)});
    expectSame(GeoPoint2D(6, 7), curve.control());
    expectSame(GeoPoint2D(5, 5), curve.baseControl());
    ASSERT_EQ(3u, curve.controlGradingCount());
    expectSame(GeoPoint2D(-2, -2), curve.controlGrading()[2]);
    curve.setControlSize(t_0_Based(1));
    expectSame(GeoPoint2D(5, 9), curve.control());
    curve.setControlGrading({});
    expectSame(GeoPoint2D(5, 5), curve.baseControl());
    curve.setControlSize(t_0_Based(-1));
    expectSame(GeoPoint2D(5, 5), curve.control());
}

TEST(PointStorage, NotchDataStaysBesideOffsetsAndBase)
{
    CDbPointPAT point(1, 1);
    point.setFeatureCode(PointFeature::UserNotch);
    point.setNotchDirection(0.0f, -1.0f);
    point.setNotchValues(0.5, 0.25);
    point.setGrading({GeoPoint2D(1, 0), GeoPoint2D(2, 0)});
    point.setCurrentPosition(GeoPoint2D(3, 1));
    point.setPunchFeature(PunchFeature::drillHole());
    auto expectNotch = [](CDbPointQOR const& p) {
        EXPECT_EQ(-1.0f, p.notchDirectionY());
        EXPECT_EQ(0.25, p.notchValue2());
        ASSERT_TRUE(p.punchFeature());
        EXPECT_EQ(0.6f, p.punchFeature()->value(PunchFeature::PlusCross));
    };
    expectNotch(point);
    expectSame(GeoPoint2D(2, 0), point.delta(t_0_Based(1)));
    expectSame(GeoPoint2D(1, 1), point.basePosition());

    std::unique_ptr<CDbPointQOR> copy(point.clone());
    expectNotch(*copy);
    expectSame(GeoPoint2D(2, 0), copy->delta(t_0_Based(1)));
    expectSame(GeoPoint2D(1, 1), copy->basePosition());

    // Offsets and base go: the notch stays.
    point.setGrading({});
    point.setCurrentPosition(point.basePosition());
    EXPECT_FALSE(point.isGraded());
    expectNotch(point);

    // The features given anew keep the offsets and base; features without notch data drop it.
    PointFeature& features = *copy;
    features = PointFeature();
    EXPECT_EQ(0.0f, copy->notchDirectionY());
    EXPECT_FALSE(copy->punchFeature());
    expectSame(GeoPoint2D(2, 0), copy->delta(t_0_Based(1)));
    expectSame(GeoPoint2D(1, 1), copy->basePosition());
    features = point;
    expectNotch(*copy);
    expectSame(GeoPoint2D(2, 0), copy->delta(t_0_Based(1)));
}

TEST(PointStorage, ContourDestroyedBeforeItsCurvesLeavesThemFree)
{
    CDbPointPAT start(0, 0), middle(1, 1, CDbPointQOR::CurveInnerPoint), end(2, 0);
    std::unique_ptr<CurveObject> curve(new CurveObjectPAT(&start, GeoPoint2D(1, 2), &end));
    curve->setInnerPoints({&middle});
    {
        GabaritObject gone;
        gone.setRing({&start, &middle, &end});
        gone.addCurve(curve.get());
        ASSERT_EQ(&gone, curve->contour());
    }
    EXPECT_EQ(nullptr, curve->contour());
    // The curve gives its point up while on no contour, then joins another one.
    curve->setInnerPoints({});
    GabaritObject kept;
    kept.setRing({&start, &middle, &end});
    kept.addCurve(curve.get());
    EXPECT_EQ(nullptr, kept.curveOf(&middle)) << "the first contour left nothing behind in the point";
    curve->setInnerPoints({&middle});
    EXPECT_EQ(curve.get(), kept.curveOf(&middle));
    curve.reset();
    EXPECT_EQ(nullptr, kept.curveOf(&middle));
    EXPECT_TRUE(kept.curves().empty());
}

TEST(PointStorage, RingNeighboursFollowTheRing)
{
    CDbPointPAT a(0, 0), b(1, 0), c(1, 1), d(0, 1), e(5, 5);
    GabaritObject contour;
    contour.setRing({&a, &b, &c, &d});
    EXPECT_EQ(&b, a.nextContourVector());
    EXPECT_EQ(&d, a.previousContourVector());
    EXPECT_EQ(&a, d.nextContourVector());
    EXPECT_EQ(&b, c.gabaritNeighborContourVector(false));

    GabaritObject other;
    other.setRing({&e, &d, &b});
    EXPECT_EQ(&other, d.contour());
    EXPECT_EQ(&b, d.nextContourVector());
    EXPECT_EQ(&e, d.previousContourVector());

    contour.setRing({&c, &a});
    EXPECT_EQ(&c, a.nextContourVector());
    EXPECT_EQ(&c, a.previousContourVector());
    EXPECT_EQ(&a, c.nextContourVector());
    EXPECT_EQ(&other, b.contour()) << "a point another contour took stays there";
    EXPECT_EQ(&e, b.nextContourVector());
    EXPECT_EQ(&d, b.previousContourVector());
    contour.setRing({});
    EXPECT_EQ(nullptr, a.contour());
    EXPECT_EQ(nullptr, a.nextContourVector());
    EXPECT_EQ(nullptr, c.previousContourVector());
}

// Offsets of any number of sizes, on many points at once: each point reads back its own
// values, whatever its count and however the others come and go.
TEST(PointStorage, OffsetsOfAnyNumberOfSizesStayThePointsOwn)
{
    auto offsets = [](int point, std::size_t count) {
        std::vector<GeoPoint2D> made;
        for (std::size_t s = 0; s < count; ++s)
            made.emplace_back(point + 0.5 * double(s), -0.25 * double(s) - point);
        return made;
    };
    auto expectOffsets = [&offsets](int number, std::size_t count, CDbPointQOR const& point) {
        std::vector<GeoPoint2D> const read = point.grading();
        ASSERT_EQ(count, read.size()) << "point " << number;
        std::vector<GeoPoint2D> const expected = offsets(number, count);
        for (std::size_t s = 0; s < count; ++s) {
            EXPECT_EQ(expected[s].x(), read[s].x()) << "point " << number << " size " << s;
            EXPECT_EQ(expected[s].y(), read[s].y()) << "point " << number << " size " << s;
        }
    };
    std::vector<std::size_t> const counts = {1, 12, 64, 65, 300, 12, 0, 2};
    std::vector<std::unique_ptr<CDbPointQOR>> points;
    for (int i = 0; i < 1200; ++i) {
        points.emplace_back(new CDbPointPAT(i, 0));
        points.back()->setGrading(offsets(i, counts[std::size_t(i) % counts.size()]));
    }
    // Every third point goes, every fifth takes another count, and copies join.
    for (int i = 0; i < 1200; i += 3)
        points[std::size_t(i)].reset();
    for (int i = 1; i < 1200; i += 5)
        if (points[std::size_t(i)])
            points[std::size_t(i)]->setGrading(offsets(i, counts[std::size_t(i + 3) % counts.size()]));
    std::vector<std::unique_ptr<CDbPointQOR>> copies;
    for (int i = 2; i < 1200; i += 9)
        if (points[std::size_t(i)])
            copies.emplace_back(points[std::size_t(i)]->clone());
    for (int i = 0; i < 1200; ++i) {
        if (!points[std::size_t(i)])
            continue;
        std::size_t const count = i % 5 == 1 ? counts[std::size_t(i + 3) % counts.size()]
                                             : counts[std::size_t(i) % counts.size()];
        expectOffsets(i, count, *points[std::size_t(i)]);
    }
    points.clear();
    std::size_t next = 0;
    for (int i = 2; i < 1200; i += 9) {
        if (i % 3 == 0)
            continue;
        std::size_t const count = i % 5 == 1 ? counts[std::size_t(i + 3) % counts.size()]
                                             : counts[std::size_t(i) % counts.size()];
        expectOffsets(i, count, *copies[next++]);
    }
    EXPECT_EQ(copies.size(), next);
}

// A generated curve's inner points: their bases on the quadratic through the ends' bases, their
// current positions on the one through the ends where they stand (worked by hand: at t = 1/4,
// 1/2 and 3/4 the weights are 9/16, 6/16, 1/16; 1/4, 1/2, 1/4; 1/16, 6/16, 9/16).
TEST(PointStorage, AGeneratedCurvesInnerPointsFollowTheEndsWhereTheyStand)
{
    CDbPointPAT start(0, 0), end(100, 0);
    std::vector<std::unique_ptr<CDbPointQOR>> own;
    std::vector<CDbPointQOR*> const inner = numberedPoints(3, own);
    // Graded ends: the inner points read their offsets from the curve.
    start.setGrading({GeoPoint2D(1, 0), GeoPoint2D(2, 0)});
    end.setGrading({GeoPoint2D(0, 1), GeoPoint2D(0, 2)});
    CurveObjectPAT curve(&start, GeoPoint2D(48, 64), &end);
    curve.setGenerated(true);
    curve.setInnerPoints(inner);
    curve.recalculatesCurve(false, nullptr);
    ASSERT_EQ(2u, inner[1]->gradingCount());
    expectSame(GeoPoint2D(0.5, 0.5), inner[1]->grading()[1]);
    expectSame(GeoPoint2D(24.25, 24), inner[0]->position());
    expectSame(GeoPoint2D(49, 32), inner[1]->position());
    expectSame(GeoPoint2D(24.25, 24), inner[0]->basePosition());

    // The start stands elsewhere (another size): only the current positions move.
    start.setCurrentPosition(GeoPoint2D(16, 8));
    curve.recalculatesCurve(false, nullptr);
    expectSame(GeoPoint2D(33.25, 28.5), inner[0]->position());
    expectSame(GeoPoint2D(53, 34), inner[1]->position());
    expectSame(GeoPoint2D(75.25, 24.5), inner[2]->position());
    expectSame(GeoPoint2D(24.25, 24), inner[0]->basePosition());
    expectSame(GeoPoint2D(49, 32), inner[1]->basePosition());
    expectSame(GeoPoint2D(74.25, 24), inner[2]->basePosition());

    // Back at its base: so are the inner points.
    start.setCurrentPosition(start.basePosition());
    curve.recalculatesCurve(false, nullptr);
    expectSame(GeoPoint2D(49, 32), inner[1]->position());
    expectSame(GeoPoint2D(74.25, 24), inner[2]->position());
}

// Points and their offset blocks made and let go on several threads at once: each point
// keeps what it was given.
TEST(PointStorage, PointsMadeOnSeveralThreadsAtOnceKeepTheirOwnOffsets)
{
    std::atomic<int> wrong{0};
    auto work = [&wrong](int thread) {
        for (int round = 0; round < 400; ++round) {
            std::vector<std::unique_ptr<CDbPointQOR>> points;
            for (int i = 0; i < 32; ++i) {
                points.emplace_back(new CDbPointPAT(thread, i));
                std::vector<GeoPoint2D> offsets;
                for (int s = 0; s < 12; ++s)
                    offsets.emplace_back(thread, i * 12 + s);
                points.back()->setGrading(offsets);
            }
            for (int i = 0; i < 32; ++i) {
                CDbPointQOR const& point = *points[std::size_t(i)];
                std::vector<GeoPoint2D> const read = point.grading();
                bool same = point.x() == thread && point.y() == i && read.size() == 12;
                for (int s = 0; same && s < 12; ++s)
                    same = read[std::size_t(s)].x() == thread && read[std::size_t(s)].y() == i * 12 + s;
                if (!same)
                    ++wrong;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(work, t);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, wrong.load());
}

// Offsets of every kind read back to the very bits they were given as: a point's own, its
// copy's, a curve's control's and its copy's, and after the point is mirrored.
TEST(PointStorage, OffsetsReadBackToTheBitsTheyWereGiven)
{
    auto bits = [](double value) {
        std::uint64_t b;
        std::memcpy(&b, &value, sizeof b);
        return b;
    };
    auto ulpsOff = [&bits](double value, std::int64_t ulps) {
        std::uint64_t b = bits(value) + std::uint64_t(ulps);
        double off;
        std::memcpy(&off, &b, sizeof off);
        return off;
    };
    double const tiny = std::numeric_limits<double>::denorm_min();
    // Whole and half hundredths, nearby values a few units in the last place off, the ends of
    // what fits in little room and what lies just past them, signed zeros, tiny, huge and
    // non-finite values.
    std::vector<double> const values = {
        0.0, -0.0, 0.01, -0.02, 0.005, -0.045, 7 * 0.01, 0.1 + 0.2, -0.3, 61 / 100.0, 2.5,
        ulpsOff(0.045, 1), ulpsOff(-0.045, 1), ulpsOff(0.015, -3), ulpsOff(-0.035, -11),
        ulpsOff(0.25, 7), ulpsOff(0.25, 8), ulpsOff(-0.25, -8), ulpsOff(-0.25, -9), ulpsOff(0.25, 127),
        ulpsOff(0.25, 128), ulpsOff(0.25, -128), ulpsOff(0.25, -129), 2047 / 200.0, -2047 / 200.0, 2048 / 200.0,
        -2049 / 200.0, 8388607 / 200.0, -8388607 / 200.0, 8388608 / 200.0, -8388609 / 200.0, 1e300, -1e-300,
        tiny, -tiny, 127 * tiny, 128 * tiny, 1.0 / 3.0, std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    std::vector<std::vector<GeoPoint2D>> lists;
    for (double value : values) {
        // Alone beside plain hundredths, and as every component of twelve sizes.
        lists.push_back({GeoPoint2D(0.01, -0.02), GeoPoint2D(value, 0.03), GeoPoint2D(-0.04, value)});
        lists.push_back(std::vector<GeoPoint2D>(12, GeoPoint2D(value, value)));
    }
    auto expectBits = [&bits](std::vector<GeoPoint2D> const& given, std::vector<GeoPoint2D> const& read,
                              char const* what) {
        ASSERT_EQ(given.size(), read.size()) << what;
        for (std::size_t s = 0; s < given.size(); ++s) {
            EXPECT_EQ(bits(given[s].x()), bits(read[s].x())) << what << " size " << s << " x " << given[s].x();
            EXPECT_EQ(bits(given[s].y()), bits(read[s].y())) << what << " size " << s << " y " << given[s].y();
        }
    };
    for (std::vector<GeoPoint2D> const& list : lists) {
        CDbPointPAT point(1.0, 2.0);
        point.setGrading(list);
        expectBits(list, point.grading(), "point");
        std::vector<GeoPoint2D> one;
        for (std::size_t s = 0; s < list.size(); ++s)
            one.push_back(point.delta(t_0_Based(int(s))));
        expectBits(list, one, "point by size");
        std::unique_ptr<CDbPointQOR> copy(point.clone());
        expectBits(list, copy->grading(), "copied point");

        CDbGroupObject group;
        CDbPointQOR* start = group.groupAddVector(new CDbPointPAT(0.0, 0.0));
        CDbPointQOR* end = group.groupAddVector(new CDbPointPAT(4.0, 0.0));
        CurveObject* curve = group.addCurve(new CurveObjectPAT(start, GeoPoint2D(2.0, 1.0), end));
        curve->setControlGrading(list);
        expectBits(list, curve->controlGrading(), "control");
        CopiedPoints mapped;
        std::unique_ptr<CurveObject> curveCopy(curve->clone(mapped));
        expectBits(list, curveCopy->controlGrading(), "copied control");

        // Mirrored twice, the offsets are those the two mirrors give.
        GeoLine2D const xAxis(GeoPoint2D(0.0, 0.0), GeoPoint2D(1.0, 0.0));
        GeoLine2D const yAxis(GeoPoint2D(0.0, 0.0), GeoPoint2D(0.0, 1.0));
        point.mirror(GeoPoint2D(0.0, 0.0), GeoPoint2D(1.0, 0.0));
        point.mirror(GeoPoint2D(0.0, 0.0), GeoPoint2D(0.0, 1.0));
        std::vector<GeoPoint2D> expected;
        for (GeoPoint2D const& d : list)
            expected.push_back(yAxis.mirror(xAxis.mirror(d)));
        expectBits(expected, point.grading(), "mirrored point");
    }
}
