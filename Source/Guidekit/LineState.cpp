#include "LineState.h"
#include "ReportRecord.h"
#include "StateFactory.h"

#include <QorConjoin/CDbGroupObject.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/LineObject.h>
#include <QorGeo/GeoConstants.h>
#include <QorGeo/GeoLine2D.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <map>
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

typedef std::pair<size_t, size_t> SegmentPair;
typedef std::pair<long long, long long> Cell;

// Ends are filed in cells wider than the points' equality tolerance (6e-05), so two equal
// ends lie in the same or in neighbouring cells.
const double kCellSize = 1e-4;
// Cell indices stay well inside a long long whatever the coordinates.
const double kLargestIndex = 1e15;

long long cellIndex(double value)
{
    return static_cast<long long>(std::max(-kLargestIndex, std::min(kLargestIndex, std::floor(value / kCellSize))));
}

Cell cellOf(GeoPoint2D const& end)
{
    return Cell(cellIndex(end.x()), cellIndex(end.y()));
}

bool isFinite(GeoPoint2D const& end)
{
    return std::isfinite(end.x()) && std::isfinite(end.y());
}

// The pairs (i, j), i < j, of lines with an end each in neighbouring cells, in the order of
// i, then j. Lines overlap only from an end they share, so no other pair can overlap and the
// check need not compare every line with every other.
std::vector<SegmentPair> linesWithNearEnds(std::vector<AssistantSegment> const& segments)
{
    std::map<Cell, std::vector<size_t>> cells;
    for (size_t i = 0; i < segments.size(); ++i)
        for (GeoPoint2D const* end : {segments[i].end1, segments[i].end2})
            if (isFinite(*end))
                cells[cellOf(*end)].push_back(i);

    std::vector<SegmentPair> pairs;
    std::vector<size_t> later;
    for (size_t i = 0; i < segments.size(); ++i) {
        later.clear();
        for (GeoPoint2D const* end : {segments[i].end1, segments[i].end2}) {
            if (!isFinite(*end))
                continue;
            Cell const cell = cellOf(*end);
            for (long long dx = -1; dx <= 1; ++dx)
                for (long long dy = -1; dy <= 1; ++dy) {
                    auto near = cells.find(Cell(cell.first + dx, cell.second + dy));
                    if (near != cells.end())
                        for (size_t j : near->second)
                            if (j > i)
                                later.push_back(j);
                }
        }
        std::sort(later.begin(), later.end());
        later.erase(std::unique(later.begin(), later.end()), later.end());
        for (size_t j : later)
            pairs.push_back(SegmentPair(i, j));
    }
    return pairs;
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

    // In the order of the first line, then of the second.
    std::vector<SegmentPair> overlaps;
    for (SegmentPair const& pair : linesWithNearEnds(segments))
        if (isSegmentOverlap(&segments[pair.first], &segments[pair.second]))
            overlaps.push_back(pair);

    QorLocale const locale;
    QString report;
    for (SegmentPair const& overlap : overlaps) {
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
