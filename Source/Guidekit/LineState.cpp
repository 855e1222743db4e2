#include "LineState.h"
#include "ReportRecord.h"
#include "StateFactory.h"

#include <QorConjoin/CDbGroupObject.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/LineObject.h>
#include <QorGeo/GeoConstants.h>
#include <QorGeo/GeoLine2D.h>

#include <QCoreApplication>

#include <cmath>
#include <utility>
#include <vector>

QOR_REGISTER_STATE(QorSystem::CLineState, "Line")

namespace QorSystem {

namespace {
// Lines this short or shorter never overlap.
const double kShortestLine = 0.04;
// How far the other line's free end may lie from the first line.
const double kLineTolerance = 0.02;
const double kTiny = 1e-12;

AssistantSegment segmentOf(LineObject const* line)
{
    GeoPoint2D const& v1 = *line->getV1();
    GeoPoint2D const& v2 = *line->getV2();
    double dx = std::fabs(v2.x() - v1.x());
    double slope = dx < kTiny ? kInfinity : std::fabs(v2.y() - v1.y()) / dx;
    return AssistantSegment{line->getV1(), line->getV2(), slope};
}

// One way two lines may share an end: the shared end of each and the other end of each.
struct SharedEnd
{
    GeoPoint2D const& sharedA;
    GeoPoint2D const& sharedB;
    GeoPoint2D const& otherA;
    GeoPoint2D const& otherB;
};
} // namespace

bool isSegmentOverlap(AssistantSegment* a, AssistantSegment* b)
{
    GeoPoint2D const& a1 = *a->end1;
    GeoPoint2D const& a2 = *a->end2;
    GeoPoint2D const& b1 = *b->end1;
    GeoPoint2D const& b2 = *b->end2;
    if (a1 == a2 || b1 == b2)
        return false;
    if (a1.distance(a2) <= kShortestLine || b1.distance(b2) <= kShortestLine)
        return false;
    if ((a1 == b1 && a2 == b2) || (a1 == b2 && a2 == b1))
        return true;

    SharedEnd const cases[] = {{a1, b1, a2, b2}, {a1, b2, a2, b1}, {a2, b1, a1, b2}, {a2, b2, a1, b1}};
    for (SharedEnd const& c : cases) {
        if (!(c.sharedA == c.sharedB) || !(c.otherA != c.otherB))
            continue;
        // The free end of b lies on a's line, and both lines leave the shared end the same way.
        bool onLine = std::fabs(GeoLine2D(a1, a2).distance(c.otherB)) <= kLineTolerance;
        bool sameWay = (c.sharedA - c.otherA).dotProduct(c.otherB - c.sharedB) < kTiny;
        return onLine && sameWay;
    }
    return false;
}

bool sortLineSlope(AssistantSegment* a, AssistantSegment* b)
{
    return a->slope < b->slope;
}

bool CLineState::isValid(CDbGroupObject* piece) const
{
    std::vector<AssistantSegment> segments;
    if (piece)
        for (LineObject const* line : piece->lines())
            if (!line->getCurve())
                segments.push_back(segmentOf(line));

    std::vector<std::pair<size_t, size_t>> overlaps;
    for (size_t i = 0; i < segments.size(); ++i)
        for (size_t j = i + 1; j < segments.size(); ++j)
            if (isSegmentOverlap(&segments[i], &segments[j]))
                overlaps.push_back(std::make_pair(i, j));

    QorLocale const locale;
    QString report;
    for (std::pair<size_t, size_t> const& overlap : overlaps) {
        AssistantSegment const& first = segments[overlap.first];
        AssistantSegment const& second = segments[overlap.second];
        QString message = QCoreApplication::translate(
            "CLineState",
            "An overlapped line at (point (%1,%2), point (%3,%4)) and (point (%5,%6) ,point (%7,%8)).");
        for (CDbPointQOR const* end : {first.end1, first.end2, second.end1, second.end2})
            message = message.arg(ReportRecord::length(locale, end->x())).arg(ReportRecord::length(locale, end->y()));
        report += QStringLiteral("Line//") + message
                  + QStringLiteral("//%1,%2,%3,%4\n")
                        .arg(ReportRecord::number(first.end1))
                        .arg(ReportRecord::number(first.end2))
                        .arg(ReportRecord::number(second.end1))
                        .arg(ReportRecord::number(second.end2));
    }
    setReport(report);
    return overlaps.empty();
}

} // namespace QorSystem
