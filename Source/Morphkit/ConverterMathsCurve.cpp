// Curves between converted points: the curve creator's curves rebuilt as one chain.
#include "ConverterMaths.h"

#include <QorImpExp/CurveCreator.h>

#include <cmath>
#include <map>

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

bool samePosition(QorPoint const& point, QorPoint const& other)
{
    return samePosition(point.x(), point.y(), other.x(), other.y());
}

QorPointPtr plainPoint(Point const& point)
{
    QorPointPtr made(new QorPoint(point.x, point.y, QorPoint::PlainPoint));
    made->grading = point.grading;
    return made;
}

// The position in `points` of the first element at the curve's start; the last element
// when none is there.
int startIndex(std::vector<Point*> const& points, QorCurve const& curve)
{
    for (std::size_t i = 0; i < points.size(); ++i)
        if (samePosition(*points[i], *curve.p1()))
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

} // namespace

void ConvertMath::createCurve(QorPointPtr p1, QorPointPtr p2, std::vector<Point*> points, GradingNest& nest,
                              std::vector<Point> const& values, std::vector<QorPointPtr>& outPoints,
                              std::vector<QorCurvePtr>& outCurves)
{
    FittedCurves owned;
    std::vector<QorCurve*>& fitted = owned.curves;
    CurveCreator(type()).TreatPointInflection(points, fitted, nest);
    if (fitted.empty()) {
        for (Point const& value : values)
            outPoints.push_back(plainPoint(value));
        return;
    }

    // The fitted curves are let go at the end, so their offsets move over instead of being
    // copied.
    // A later curve on the same start element takes the place of the earlier one.
    std::map<int, QorCurve*> ordered;
    for (QorCurve* curve : fitted)
        ordered[startIndex(points, *curve)] = curve;
    // Only the curves that take part count, so that the last of them reaches p2.
    std::size_t const count = ordered.size();
    std::size_t walked = 0;
    QorPointPtr chainEnd = p1;
    for (auto const& entry : ordered) {
        QorCurve const& curve = *entry.second;
        QorPointPtr start = curve.p1();
        if (samePosition(*start, *chainEnd)) {
            if (chainEnd == p1)
                p1->grading.swap(start->grading);
            start = chainEnd;
        } else {
            deleteVector(points, chainEnd, start, outPoints);
            outPoints.push_back(start);
        }
        QorPointPtr end = curve.p2();
        bool const last = walked + 1 == count;
        if (last && samePosition(*end, *p2)) {
            p2->grading.swap(end->grading);
            end = p2;
        } else {
            outPoints.push_back(end);
            if (last)
                deleteVector(points, end, p2, outPoints);
        }
        QorCurvePtr made(new QorCurve(start, end));
        QorPoint& control = *made->control();
        control.setCategory(QorPoint::ControlPoint);
        control.set(curve.control()->x(), curve.control()->y());
        control.grading.swap(curve.control()->grading);
        outCurves.push_back(made);
        chainEnd = end;
        ++walked;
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
