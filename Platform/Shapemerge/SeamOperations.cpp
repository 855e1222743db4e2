#include <Shapemerge/SeamOperations.h>

#include <QorConjoin/CDbGroupObject.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorConjoin/Sewing.h>
#include <QorCore/Logger.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace QorSystem {

namespace {

// The ring point nearest to a position: ring indices sorted by x, searched outward from the
// position's x until no closer point can follow.
class NearestRingPoint
{
public:
    explicit NearestRingPoint(std::vector<CDbPointQOR*> const& ring) : m_ring(ring), m_byX(ring.size())
    {
        for (std::size_t i = 0; i < ring.size(); ++i)
            m_byX[i] = int(i);
        std::sort(m_byX.begin(), m_byX.end(), [&](int a, int b) { return x(a) < x(b); });
    }

    int operator()(GeoPoint2D const& p) const
    {
        auto from = std::lower_bound(m_byX.begin(), m_byX.end(), p.x(), [&](int i, double v) { return x(i) < v; });
        int best = -1;
        double bestDistance = 0.0;
        auto consider = [&](int i) {
            double d = m_ring[std::size_t(i)]->position().distance(p);
            if (best < 0 || d < bestDistance || (d == bestDistance && i < best)) {
                best = i;
                bestDistance = d;
            }
        };
        for (auto it = from; it != m_byX.end() && (best < 0 || x(*it) - p.x() <= bestDistance); ++it)
            consider(*it);
        for (auto it = from; it != m_byX.begin() && (best < 0 || p.x() - x(*(it - 1)) <= bestDistance); --it)
            consider(*(it - 1));
        return best;
    }

private:
    double x(int i) const { return m_ring[std::size_t(i)]->position().x(); }

    std::vector<CDbPointQOR*> const& m_ring;
    std::vector<int> m_byX;
};

// The seam line's ring: the cut ring with each seam line in place of the stretch between the
// ring points nearest its two ends (a sewing made on a run uses the run's ends), walked from
// the start of the first seam line. Stretches are taken forward along the ring; a stretch
// that begins inside an earlier one is skipped.
std::vector<CDbPointQOR*> seamRing(std::vector<CDbPointQOR*> const& cut, std::vector<Sewing*> const& sewings)
{
    const int n = int(cut.size());
    if (n == 0)
        return cut;
    std::unordered_map<CDbPointQOR const*, int> indexOf;
    for (int i = 0; i < n; ++i)
        indexOf.emplace(cut[std::size_t(i)], i);
    NearestRingPoint nearest(cut);
    auto ringIndex = [&](CDbPointQOR const* runEnd, CDbPointQOR const* lineEnd) {
        auto found = runEnd ? indexOf.find(runEnd) : indexOf.end();
        return found != indexOf.end() ? found->second : nearest(lineEnd->position());
    };
    // The seam line starting at each ring index, and the index its stretch ends at.
    std::vector<LineObject const*> lineAt(std::size_t(n), nullptr);
    std::vector<int> endAt(std::size_t(n), -1);
    int start = -1;
    for (Sewing const* sewing : sewings) {
        LineObject const* line = sewing->line();
        if (!line || !line->getV1() || !line->getV2())
            continue;
        int from = ringIndex(sewing->runStart(), line->getV1());
        if (lineAt[std::size_t(from)])
            continue;
        lineAt[std::size_t(from)] = line;
        endAt[std::size_t(from)] = ringIndex(sewing->runEnd(), line->getV2());
        if (start < 0)
            start = from;
    }
    if (start < 0)
        return cut;
    std::vector<CDbPointQOR*> ring;
    auto append = [&](CDbPointQOR* point) {
        if (ring.empty() || ring.back() != point)
            ring.push_back(point);
    };
    for (int walked = 0, i = start; walked < n;) {
        LineObject const* line = lineAt[std::size_t(i)];
        if (!line) {
            append(cut[std::size_t(i)]);
            ++walked;
            i = (i + 1) % n;
            continue;
        }
        append(line->getV1());
        append(line->getV2());
        int length = (endAt[std::size_t(i)] - i + n) % n;
        walked += std::max(length, 1);
        i = (i + std::max(length, 1)) % n;
        // The stretch's end point was replaced by the line's end; skip it unless a seam
        // line starts there.
        if (length > 0 && !lineAt[std::size_t(i)] && walked < n) {
            ++walked;
            i = (i + 1) % n;
        }
    }
    if (ring.size() > 1 && ring.front() == ring.back())
        ring.pop_back();
    return ring;
}

} // namespace

void sewingGabaritBuildSewingsState(CDbGroupObject* group, GradationData const*, int state)
{
    LogLine(LogLevel3) << "sewingGabaritBuildSewingsState" << state;
    if (!group)
        return;
    // Status 1 puts the cut line back in the contour's ring, status 2 the seam line.
    for (GabaritObject* contour = group->getFirstGabarit(); contour; contour = contour->nextGabarit()) {
        if (state == 1 && !contour->cutRing().empty()) {
            contour->setRing(contour->cutRing());
            contour->setCutRing(std::vector<CDbPointQOR*>());
        } else if (state == 2 && !contour->sewings().empty()) {
            std::vector<CDbPointQOR*> cut = contour->cutRing().empty() ? contour->points() : contour->cutRing();
            contour->setRing(seamRing(cut, contour->sewings()));
            contour->setCutRing(cut);
        }
    }
    group->setSewingState(state);
}

void convertDoubleNotchToTwoSimpleNotch(DocumentPat const*, PiecePatPtr const&, GradationData const*,
                                        CDbGroupObject* group)
{
    LogLine(LogLevel3) << "convertDoubleNotchToTwoSimpleNotch" << (group ? group->identifier() : 0L);
}

void constructUserNotchOnGroupWithoutSyncSewing(GradationData const*, CDbGroupObject* group)
{
    LogLine(LogLevel3) << "constructUserNotchOnGroupWithoutSyncSewing" << (group ? group->identifier() : 0L);
}

} // namespace QorSystem
