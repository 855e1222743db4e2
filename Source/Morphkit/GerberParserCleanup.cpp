// The clean-up of a parsed piece's lines: merging, corners and curve points, close curve
// points and the end dots of open lines.
#include "GerberParser.h"

#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

namespace QorSystem {
namespace Gerber {

namespace {

typedef std::list<tag_ggtpiece_line>::iterator LineIt;
typedef std::list<tag_ggtpiece_dot>::iterator DotIt;

const double kPi = 3.1415926;
const double kCornerAngle = 80.0;
// Dots are close when their distance, truncated to whole file units and divided by the unit
// divisor, is below 0.1: below 394 units (393.75 rounds up to the first whole unit above).
constexpr double kCloseUnits = 394.0;
const int kBsplineDotKind = 65535;

bool mergeable(tag_ggtpiece_line const& line)
{
    return !line.dots.empty() && !line.isClosed() && (line.id & kNeverMergedBit) == 0;
}

// The kind code and joint data of a line's end, as merging compares them.
typedef std::tuple<int, int, int, int, int, int> JointKey;

JointKey jointKey(int kindCode, tag_ggtpiece_dot const& dot)
{
    return JointKey(kindCode, dot.x, dot.y, dot.interpolated, dot.rule, dot.type);
}

// Merging, repeated until no pair continues: the first line A in list order whose last dot
// starts another line B (the first such B in list order) takes B's dots after its first.
// A merge gives no earlier line a partner (first dots only go, and lines only close), so
// each line in turn takes its partners until it has none; the lines waiting as partners are
// filed by their first dot.
void mergeContinuingLines(std::list<tag_ggtpiece_line>& lines)
{
    std::vector<LineIt> byOrder;
    std::map<JointKey, std::set<int>> starts;
    for (LineIt line = std::next(lines.begin()); line != lines.end(); ++line) {
        if (mergeable(*line))
            starts[jointKey(line->kindCode, line->dots.front())].insert(static_cast<int>(byOrder.size()));
        byOrder.push_back(line);
    }
    for (int order = 0; order < static_cast<int>(byOrder.size()); ++order) {
        LineIt const a = byOrder[order];
        if (a == lines.end())
            continue;
        while (mergeable(*a)) {
            auto found = starts.find(jointKey(a->kindCode, a->dots.back()));
            if (found == starts.end())
                break;
            auto partner = found->second.begin();
            if (partner != found->second.end() && *partner == order)
                ++partner;
            if (partner == found->second.end())
                break;
            LineIt const b = byOrder[*partner];
            byOrder[*partner] = lines.end();
            found->second.erase(partner);
            b->dots.pop_front(); // the joint, which A holds already
            a->dots.splice(a->dots.end(), b->dots);
            lines.erase(b);
        }
        if (!mergeable(*a) && !a->dots.empty()) {
            auto filed = starts.find(jointKey(a->kindCode, a->dots.front()));
            if (filed != starts.end())
                filed->second.erase(order);
        }
    }
}

void classifyDots(ggtpiece_piece& piece, tag_ggtpiece_line& line)
{
    if (line.dots.empty())
        return;
    if (line.letter() == 'G' && line.kindCode != 'G' && line.dots.front().kind == kBsplineDotKind)
        piece.bspline = true;
    if (line.dots.front().attribute.empty())
        line.dots.front().markCorner();
    if (line.dots.size() < 3)
        return;
    DotIt previous = line.dots.begin();
    for (DotIt dot = std::next(previous), next = std::next(dot); next != line.dots.end(); previous = dot, dot = next++) {
        if (dot->isCorner())
            continue;
        double const angle = GerberParser::Avoir_Angle(double(dot->x) - previous->x, double(dot->y) - previous->y,
                                                       double(next->x) - dot->x, double(next->y) - dot->y);
        if (angle > kCornerAngle || angle == 0.0 || dot->type == kNotchDot)
            dot->markCorner();
        else
            dot->type = kCurveDot;
    }
    if (line.isClosed() && line.dots.back().type == kNotchDot)
        line.dots.back().markCorner();
}

bool close(tag_ggtpiece_dot const& a, tag_ggtpiece_dot const& b)
{
    double const dx = static_cast<double>(a.x) - b.x;
    double const dy = static_cast<double>(a.y) - b.y;
    return std::sqrt(dx * dx + dy * dy) < kCloseUnits;
}

// The dots of a line filed by grid cells two closenesses wide. A dot's close neighbours lie
// in the two-by-two block of cells around the corner of its cell nearest to it.
class DotGrid
{
public:
    explicit DotGrid(std::size_t expected)
    {
        m_heads.reserve(expected);
        m_entries.reserve(expected);
    }

    void add(tag_ggtpiece_dot const* dot)
    {
        int& head = m_heads.emplace(key(cell(dot->x), cell(dot->y)), -1).first->second;
        m_entries.push_back(Entry{dot, head});
        head = static_cast<int>(m_entries.size()) - 1;
    }

    bool anyClose(tag_ggtpiece_dot const& dot) const
    {
        long long const cx = cell(dot.x);
        long long const cy = cell(dot.y);
        long long const nx = dot.x - cx * kCellWidth < kCloseUnits ? cx - 1 : cx + 1;
        long long const ny = dot.y - cy * kCellWidth < kCloseUnits ? cy - 1 : cy + 1;
        for (long long i : {cx, nx})
            for (long long j : {cy, ny}) {
                auto found = m_heads.find(key(i, j));
                for (int at = found == m_heads.end() ? -1 : found->second; at >= 0; at = m_entries[at].next)
                    if (m_entries[at].dot != &dot && close(dot, *m_entries[at].dot))
                        return true;
            }
        return false;
    }

private:
    struct Entry
    {
        tag_ggtpiece_dot const* dot;
        int next;
    };

    static constexpr double kCellWidth = 2 * kCloseUnits;

    static long long cell(int value) { return static_cast<long long>(std::floor(value / kCellWidth)); }
    static long long key(long long x, long long y) { return x * 4294967311LL + y; }

    std::unordered_map<long long, int> m_heads; // cell to its last entry
    std::vector<Entry> m_entries;               // each with the entry before it in its cell
};

// A curve point close to an earlier curve point that stays is deleted; then a curve point
// close to any other dot is deleted. Deleting a dot never makes two others close, so one
// pass in line order gives what restarting after every deletion gives.
void deleteCloseCurvePoints(tag_ggtpiece_line& line)
{
    DotGrid kept(line.dots.size());
    for (DotIt dot = line.dots.begin(); dot != line.dots.end();) {
        if (dot->type != kCurveDot) {
            ++dot;
        } else if (kept.anyClose(*dot)) {
            dot = line.dots.erase(dot);
        } else {
            kept.add(&*dot);
            ++dot;
        }
    }
    // The curve points left are apart, so only the other dots can delete them now.
    DotGrid others(line.dots.size());
    for (tag_ggtpiece_dot const& dot : line.dots)
        if (dot.type != kCurveDot)
            others.add(&dot);
    for (DotIt dot = line.dots.begin(); dot != line.dots.end();) {
        if (dot->type == kCurveDot && others.anyClose(*dot))
            dot = line.dots.erase(dot);
        else
            ++dot;
    }
}

void markOpenEnds(tag_ggtpiece_line& line)
{
    if (line.dots.empty() || line.isClosed())
        return;
    for (tag_ggtpiece_dot* end : {&line.dots.front(), &line.dots.back()})
        if (!end->attribute.empty())
            GerberParser::checkAttrEnd(end->attribute);
}

} // namespace

double GerberParser::Avoir_Angle(double x1, double y1, double x2, double y2)
{
    double const lengths = std::sqrt(x1 * x1 + y1 * y1) * std::sqrt(x2 * x2 + y2 * y2);
    if (lengths == 0.0)
        return 0.0;
    double const c = (x1 * x2 + y1 * y2) / lengths;
    return std::fabs(c) <= 1.0 ? std::acos(c) * 180.0 / kPi : 0.0;
}

void GerberParser::cleanUpLines(ggtpiece_piece& piece)
{
    if (piece.lines.empty())
        return;
    mergeContinuingLines(piece.lines);
    for (tag_ggtpiece_line& line : piece.lines)
        classifyDots(piece, line);
    for (tag_ggtpiece_line& line : piece.lines)
        deleteCloseCurvePoints(line);
    for (LineIt line = std::next(piece.lines.begin()); line != piece.lines.end(); ++line)
        markOpenEnds(*line);
}

} // namespace Gerber
} // namespace QorSystem
