// Curves between converted points: the curve creator's curves rebuilt as one chain.
#include "ConverterMaths.h"

#include <QorImpExp/CurveCreator.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace QorSystem {
namespace Converter {

namespace {

const double kSamePosition = 1e-12;

bool samePosition(double x1, double y1, double x2, double y2)
{
    return std::fabs(x1 - x2) <= kSamePosition && std::fabs(y1 - y2) <= kSamePosition;
}

bool samePosition(Point const& point, QorPoint const& other)
{
    return samePosition(point.x, point.y, other.x(), other.y());
}

QorPointPtr plainPoint(Point const& point)
{
    QorPointPtr made = boost::make_shared<QorPoint>(point.x, point.y, QorPoint::PlainPoint);
    made->grading.assign(point.grading.begin(), point.grading.end());
    return made;
}

// The position in `points` of the first element at the position; the last element when
// none is there.
int startIndex(std::vector<Point*> const& points, GeoPoint2D const& position)
{
    for (std::size_t i = 0; i < points.size(); ++i)
        if (samePosition(points[i]->x, points[i]->y, position.x(), position.y()))
            return int(i);
    return int(points.size()) - 1;
}

// The curve creator's curves, deleted when the call ends whichever way it ends.
struct FittedCurves
{
    std::vector<QorCurve*> curves;
    ~FittedCurves()
    {
        for (QorCurve* curve : curves)
            delete curve;
    }
};

// One fitted curve as the chain takes it: a curve the curve creator's script made, or a
// stretch of the points, whose end points are made only when the chain keeps them.
class Fitted
{
public:
    Fitted(QorCurve* curve, std::vector<Point*> const& points) : m_curve(curve), m_span(), m_points(points) {}
    Fitted(CurveCreator::Span const& span, std::vector<Point*> const& points)
        : m_curve(nullptr), m_span(span), m_points(points)
    {
    }

    GeoPoint2D start() const { return m_curve ? GeoPoint2D(*m_curve->p1()) : position(m_span.first); }
    GeoPoint2D end() const { return m_curve ? GeoPoint2D(*m_curve->p2()) : position(m_span.last); }

    QorPointPtr startPoint() const { return m_curve ? m_curve->p1() : plainPoint(*m_points[m_span.first]); }
    QorPointPtr endPoint() const { return m_curve ? m_curve->p2() : plainPoint(*m_points[m_span.last]); }

    // The start's offsets go to `point`, which stands for the start.
    void giveStartGrading(QorPoint& point) const
    {
        if (m_curve)
            point.grading.swap(m_curve->p1()->grading);
        else
            point.grading.assign(m_points[m_span.first]->grading.begin(), m_points[m_span.first]->grading.end());
    }

    void giveEndGrading(QorPoint& point) const
    {
        if (m_curve)
            point.grading.swap(m_curve->p2()->grading);
        else
            point.grading.assign(m_points[m_span.last]->grading.begin(), m_points[m_span.last]->grading.end());
    }

    // The control's position and offsets go to `control`.
    void giveControl(QorPoint& control) const
    {
        if (m_curve) {
            control.set(m_curve->control()->x(), m_curve->control()->y());
            control.grading.swap(m_curve->control()->grading);
        } else {
            control.set(m_span.control.x(), m_span.control.y());
            CurveCreator::controlGrading(m_points, m_span, control.grading);
        }
    }

private:
    GeoPoint2D position(std::size_t i) const { return GeoPoint2D(m_points[i]->x, m_points[i]->y); }

    QorCurve* m_curve;
    CurveCreator::Span m_span;
    std::vector<Point*> const& m_points;
};

// Room a conversion's curves reuse from one stretch to the next; a stretch worked out from
// inside another's takes room of its own.
struct CurveRoom
{
    std::vector<CurveCreator::Span> spans;
    std::vector<std::pair<int, std::size_t>> ordered;
    std::vector<std::size_t> taking;
    bool busy = false;
};

class TakenRoom
{
public:
    TakenRoom() : m_room(reused().busy ? m_own : reused()) { m_room.busy = true; }
    ~TakenRoom() { m_room.busy = false; }
    TakenRoom(TakenRoom const&) = delete;
    TakenRoom& operator=(TakenRoom const&) = delete;
    CurveRoom& room() { return m_room; }

private:
    static CurveRoom& reused()
    {
        thread_local CurveRoom room;
        return room;
    }
    CurveRoom m_own;
    CurveRoom& m_room;
};

} // namespace

void ConvertMath::createCurve(QorPointPtr p1, QorPointPtr p2, std::vector<Point*> const& points, GradingNest& nest,
                              std::vector<Point> const& values, std::vector<QorPointPtr>& outPoints,
                              std::vector<QorCurvePtr>& outCurves)
{
    CurveCreator creator(type());
    FittedCurves owned;
    TakenRoom taken;
    CurveRoom& room = taken.room();
    std::vector<CurveCreator::Span>& spans = room.spans;
    spans.clear();
    bool const fittedSpans = creator.fitSpans(points, spans);
    if (!fittedSpans)
        creator.TreatPointInflection(points, owned.curves, nest);
    std::size_t const fittedCount = fittedSpans ? spans.size() : owned.curves.size();
    auto fitted = [&](std::size_t k) {
        return fittedSpans ? Fitted(spans[k], points) : Fitted(owned.curves[k], points);
    };
    if (fittedCount == 0) {
        for (Point const& value : values)
            outPoints.push_back(plainPoint(value));
        return;
    }

    // A later curve on the same start element takes the place of the earlier one: ordered
    // by start, and by place among those of one start.
    std::vector<std::pair<int, std::size_t>>& ordered = room.ordered;
    ordered.clear();
    for (std::size_t k = 0; k < fittedCount; ++k)
        ordered.emplace_back(startIndex(points, fitted(k).start()), k);
    std::sort(ordered.begin(), ordered.end());
    std::vector<std::size_t>& taking = room.taking;
    taking.clear();
    for (std::size_t k = 0; k < ordered.size(); ++k)
        if (k + 1 == ordered.size() || ordered[k + 1].first != ordered[k].first)
            taking.push_back(ordered[k].second);
    // Only the curves that take part count, so that the last of them reaches p2.
    QorPointPtr chainEnd = p1;
    for (std::size_t walked = 0; walked < taking.size(); ++walked) {
        Fitted const curve = fitted(taking[walked]);
        QorPointPtr start;
        GeoPoint2D const startAt = curve.start();
        if (samePosition(startAt.x(), startAt.y(), chainEnd->x(), chainEnd->y())) {
            if (chainEnd == p1)
                curve.giveStartGrading(*p1);
            start = chainEnd;
        } else {
            start = curve.startPoint();
            deleteVector(points, chainEnd, start, outPoints);
            outPoints.push_back(start);
        }
        QorPointPtr end;
        GeoPoint2D const endAt = curve.end();
        bool const last = walked + 1 == taking.size();
        if (last && samePosition(endAt.x(), endAt.y(), p2->x(), p2->y())) {
            curve.giveEndGrading(*p2);
            end = p2;
        } else {
            end = curve.endPoint();
            outPoints.push_back(end);
            if (last)
                deleteVector(points, end, p2, outPoints);
        }
        QorCurvePtr made = boost::make_shared<QorCurve>(std::move(start), end);
        QorPoint& control = *made->control();
        control.setCategory(QorPoint::ControlPoint);
        curve.giveControl(control);
        outCurves.push_back(std::move(made));
        chainEnd = std::move(end);
    }
}

void deleteVector(std::vector<Point*> const& points, QorPointPtr start, QorPointPtr end, std::vector<QorPointPtr>& out)
{
    bool started = false;
    for (Point const* point : points) {
        if (samePosition(*point, *end))
            return;
        if (started)
            out.push_back(plainPoint(*point));
        if (samePosition(*point, *start))
            started = true;
    }
}

} // namespace Converter
} // namespace QorSystem
