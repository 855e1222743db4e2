/*
 * Keeps quadratic curves between two end points, places their inner points, and gives those points
 * an offset for each size. Inner points either follow the curve live, reading offsets worked out
 * from its ends and control on demand, or share a block of values fixed earlier. m_followers marks
 * the live readers by inner index, and a curve with such readers stands in the list of live
 * curves. freeze turns live readers into block readers, so it has to run before the ends, the
 * control offsets or the inner list change.
 */
#include "BlockPool.h"
#include "PackedOffsets.h"

#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CopiedPoints.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorGeo/GeoLine2D.h>
#include <QorGeo/GeoSegment2D.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace QorSystem {

namespace {

GeoPoint2D quadratic(GeoPoint2D const& p0, GeoPoint2D const& c, GeoPoint2D const& p2, double t)
{
    // The weights add up to 1: t=0.25 gives 0.5625, 0.375 and 0.0625. Moving all three points by
    // one offset therefore moves the result by that same offset.
    double const u = 1.0 - t;
    double const w0 = u * u;
    double const w1 = 2.0 * u * t;
    double const w2 = t * t;
    return GeoPoint2D(p0.x() * w0 + c.x() * w1 + p2.x() * w2, p0.y() * w0 + c.y() * w1 + p2.y() * w2);
}

CDbPointQOR* mapped(CopiedPoints const& points, CDbPointQOR const* point)
{
    return points.find(point);
}

// The curves whose inner points read their offsets from them. Lives as long as the program:
// curves may go as late as static documents do.
std::vector<CurveObject*>& liveCurves()
{
    static auto* curves = new std::vector<CurveObject*>;
    return *curves;
}

// Whether two numbers are the same bits (so -0 and +0 differ).
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameBits(GeoPoint2D const& a, GeoPoint2D const& b)
{
    return sameBits(a.x(), b.x()) && sameBits(a.y(), b.y());
}

} // namespace

CurveInnerGrading::CurveInnerGrading(std::vector<double>&& values, std::size_t innerCount)
    : m_values(std::move(values)), m_innerCount(innerCount)
{
}

CurveInnerGrading::CurveInnerGrading(std::vector<GeoPoint2D> const& start, std::vector<GeoPoint2D> const& control,
                                     std::vector<GeoPoint2D> const& end, std::size_t innerCount)
    : m_innerCount(innerCount)
{
    // Sizes missing from one of the three lists are dropped from all, so every stored size has its
    // full six numbers.
    std::size_t const sizes = std::min(start.size(), std::min(control.size(), end.size()));
    m_values.reserve(6 * sizes);
    for (std::size_t s = 0; s < sizes; ++s) {
        for (GeoPoint2D const* d : {&start[s], &control[s], &end[s]}) {
            m_values.push_back(d->x());
            m_values.push_back(d->y());
        }
    }
}

GeoPoint2D CurveInnerGrading::delta(std::size_t k, std::size_t size) const
{
    if (size >= sizeCount())
        return GeoPoint2D();
    // Six numbers per size: start, control and end, x before y. Size 2 thus begins at index 12.
    double const* v = &m_values[6 * size];
    // Inner points sit at even steps strictly between the ends; with three of them, k=0, 1, 2 give
    // t=0.25, 0.5, 0.75.
    double t = double(k + 1) / double(m_innerCount + 1);
    return quadratic(GeoPoint2D(v[0], v[1]), GeoPoint2D(v[2], v[3]), GeoPoint2D(v[4], v[5]), t);
}

void* CurveObject::operator new(std::size_t size)
{
    return PooledBlocks<CurveObject>::take(size);
}

void CurveObject::operator delete(void* memory, std::size_t size)
{
    PooledBlocks<CurveObject>::give(memory, size);
}

CurveObject::CurveObject(CDbPointQOR* start, GeoPoint2D const& control, CDbPointQOR* end)
    : m_start(start), m_end(end), m_innerList(nullptr), m_control(control), m_contour(nullptr), m_generated(false)
{
}

CDbPointQOR* CurveInnerPoints::runPoint(CDbPointQOR* first, std::size_t i)
{
    return reinterpret_cast<CDbPointQOR*>(reinterpret_cast<unsigned char*>(first) + i * sizeof(CDbPointQOR));
}

// Tells whether the points lie side by side in memory in list order, so that the first pointer and
// the count are enough to find them all. A null entry, a gap or an empty list makes it false.
bool CurveInnerPoints::formRun(CDbPointQOR* const* points, std::size_t count)
{
    // Points of another size never stand a point's size apart without overlapping.
    for (std::size_t i = 0; i < count; ++i) {
        if (!points[i] || points[i] != runPoint(points[0], i))
            return false;
    }
    return count > 0;
}

void CurveObject::ControlData::operator delete(void* memory)
{
    CountedBlocks::give(memory);
}

GeoPoint2D CurveObject::ControlData::delta(std::size_t size) const
{
    return PackedOffsets::read(offsets(), form, size);
}

// Allocates the header and room for the packed offsets as one block. An existing base control is
// copied from the given block, but its offsets are not: the caller has to write those before they
// are read.
std::unique_ptr<CurveObject::ControlData> CurveObject::makeControlData(ControlData const* from, std::size_t offsetCount,
                                                                      std::uint8_t form)
{
    static_assert(sizeof(ControlData) == 16, "a control block heads its offsets with little");
    static_assert(sizeof(ControlData) % alignof(double) == 0, "the offsets follow the block");
    static_assert(alignof(ControlData) <= CountedBlocks::kAlignment && sizeof(ControlData) % CountedBlocks::kAlignment == 0,
                  "blocks of offsets stay aligned");
    // The blocks live as long as the program, since curves may go as late as static documents.
    static CountedBlocks* const blocks = new CountedBlocks(sizeof(ControlData), PackedOffsets::kItemSize);
    void* raw = blocks->take(PackedOffsets::items(offsetCount, form));
    std::unique_ptr<ControlData> made(::new (raw) ControlData);
    made->offsetCount = std::uint32_t(offsetCount);
    made->form = form;
    if (from) {
        // The base is a separate allocation, so each block needs its own copy; sharing it would
        // let one curve's changes reach another.
        made->base.reset(from->base ? new GeoPoint2D(*from->base) : nullptr);
    }
    return made;
}

CurveObject::ControlData& CurveObject::controlData()
{
    if (!m_controlData)
        m_controlData = makeControlData(nullptr, 0, 0);
    return *m_controlData;
}

// No block at all means that the base control equals the current one and there are no offsets, so
// a block saying just that can go.
void CurveObject::dropEmptyControlData()
{
    if (m_controlData && !m_controlData->base && m_controlData->offsetCount == 0)
        m_controlData.reset();
}

CurveObject::~CurveObject()
{
    // Followers must get their fixed offsets while the ends and the inner list are still there,
    // since afterwards they would read from a destroyed curve.
    freeze();
    if (m_contour)
        m_contour->releaseCurve(this);
    storeInner(nullptr, 0);
}

// Replaces the inner list, storing either the first point of a run or an array of its own. It does
// not freeze or touch the contour's index; callers with followers or a contour see to that first.
void CurveObject::storeInner(CDbPointQOR* const* points, std::size_t count)
{
    // While m_innerRun is set there is no array to free, so the flag has to be read before it is
    // overwritten below.
    CDbPointQOR** const old = m_innerRun ? nullptr : m_innerList;
    bool const run = CurveInnerPoints::formRun(points, count);
    if (run) {
        m_innerFirst = points[0];
    } else {
        m_innerList = count > 0 ? new CDbPointQOR*[count] : nullptr;
        std::copy(points, points + count, m_innerList);
    }
    m_innerRun = run;
    m_innerCount = std::uint32_t(count);
    // Freed last, so that the given points may come from the old array itself.
    delete[] old;
}

void CurveObject::setInnerPoints(std::vector<CDbPointQOR*> const& points)
{
    setInnerPoints(std::vector<CDbPointQOR*>(points));
}

void CurveObject::setInnerPoints(std::vector<CDbPointQOR*>&& points)
{
    freeze();
    // The contour drops the curve while the old points are still listed and takes it up again
    // under the new ones; the other way round, entries for the old points could stay behind.
    if (m_contour)
        m_contour->unindexCurve(this);
    storeInner(points.data(), points.size());
    if (m_contour)
        m_contour->indexCurve(this);
}

CurveObject* CurveObject::clone(CopiedPoints const& points) const
{
    CurveObject* copy = new CurveObject(mapped(points, m_start), m_control, mapped(points, m_end));
    copyDataTo(*copy, points);
    return copy;
}

CurveObject* CurveObjectPAT::clone(CopiedPoints const& points) const
{
    CurveObjectPAT* copy = new CurveObjectPAT(mapped(points, getStartPoint()), control(), mapped(points, getEndPoint()));
    copyDataTo(*copy, points);
    return copy;
}

// Fills a fresh copy with the control, its offsets and the mapped inner points, then lets copied
// points follow the copy wherever the originals followed this curve. Points without a copy in the
// table become null.
void CurveObject::copyDataTo(CurveObject& copy, CopiedPoints const& points) const
{
    copy.m_control = m_control;
    copy.m_controlData.reset();
    if (m_controlData) {
        copy.m_controlData = makeControlData(m_controlData.get(), m_controlData->offsetCount, m_controlData->form);
        // The form is the same in both blocks, so the packed bytes can be copied without decoding
        // them.
        std::memcpy(copy.m_controlData->offsets(), m_controlData->offsets(),
                    PackedOffsets::items(m_controlData->offsetCount, m_controlData->form) * PackedOffsets::kItemSize);
    }
    copy.m_generated = m_generated;
    std::vector<CDbPointQOR*> copies(m_innerCount);
    for (std::size_t k = 0; k < m_innerCount; ++k)
        copies[k] = mapped(points, inner(k));
    copy.storeInner(copies.data(), copies.size());
    // The copies of the points reading from this curve read from the copy: their offsets are
    // the same, from ends with the same offsets.
    CDbPointQOR* start = mapped(points, m_start);
    CDbPointQOR* end = mapped(points, m_end);
    // Live offsets need both ends of the copy; without them its points keep the offsets they were
    // copied with.
    if (m_followers == 0 || !start || !end || copy.m_followers != 0)
        return;
    // All followers are checked before the first is switched, so a missing copy leaves none of
    // them half moved.
    for (int k = 0; k < kMaxFollowers; ++k) {
        if ((m_followers & (std::uint32_t(1) << k)) && !copy.inner(size_t(k)))
            return;
    }
    // A copy whose index names another curve keeps the offsets it was copied with.
    for (int k = 0; k < kMaxFollowers; ++k) {
        if ((m_followers & (std::uint32_t(1) << k)) && copy.inner(size_t(k))->followCurve(&copy, k))
            copy.m_followers |= std::uint32_t(1) << k;
    }
    if (copy.m_followers == 0)
        return;
    // Taken over rather than counted anew, because followerDelta derives each point's t from this
    // number.
    copy.m_followedCount = m_followedCount;
    start->m_curveEnd = true;
    end->m_curveEnd = true;
    copy.enterLive();
}

void CurveObject::setEnds(CDbPointQOR* start, CDbPointQOR* end)
{
    freeze();
    m_start = start;
    m_end = end;
}

void CurveObject::setControl(GeoPoint2D const& control)
{
    m_control = control;
    // The new control is current and base at once, so a separate base would be stale. The offsets
    // per size are kept.
    if (m_controlData && m_controlData->base) {
        m_controlData->base.reset();
        dropEmptyControlData();
    }
}

CDbPointQOR* CurveObject::curvePoint(short i) const
{
    if (i == 1)
        return m_start;
    if (i == pointNumber())
        return m_end;
    // Numbering is from 1 with the start point first, so number 2 is inner point 0.
    return inner(size_t(i - 2));
}

std::vector<GeoPoint2D> CurveObject::positions() const
{
    std::vector<GeoPoint2D> result;
    for (short i = 1; i <= pointNumber(); ++i) {
        if (CDbPointQOR* p = curvePoint(i))
            result.push_back(p->position());
    }
    return result;
}

// Measures the polyline through the points, not the quadratic itself, so the result depends on how
// many inner points there are. Null points are left out, and fewer than two points give 0.
double CurveObject::length() const
{
    std::vector<GeoPoint2D> points = positions();
    double total = 0.0;
    for (size_t i = 1; i < points.size(); ++i)
        total += points[i - 1].distance(points[i]);
    return total;
}

double CurveObject::distance(GeoPoint2D const& point, SizeParam) const
{
    std::vector<GeoPoint2D> points = positions();
    if (points.empty())
        return kInfinity;
    // Starting from the first point covers a curve with a single point, which has no segment to
    // measure.
    double best = points.front().distance(point);
    for (size_t i = 1; i < points.size(); ++i)
        best = std::min(best, GeoSegment2D(points[i - 1], points[i]).distance(point));
    return best;
}

// The largest count among the two ends and the control, so a size known to just one of them still
// counts. Both ends must be set.
std::size_t CurveObject::followedSizeCount() const
{
    return std::max(m_start->gradingCount(), std::max(m_end->gradingCount(), controlGradingCount()));
}

// Takes a snapshot of the three points' offsets in the layout CurveInnerGrading reads, six numbers
// per size.
std::vector<double> CurveObject::endOffsets() const
{
    size_t const sizes = followedSizeCount();
    std::vector<double> values(6 * sizes);
    for (size_t s = 0; s < sizes; ++s) {
        GeoPoint2D const start = m_start->delta(t_0_Based(int(s)));
        GeoPoint2D const end = m_end->delta(t_0_Based(int(s)));
        double* v = &values[6 * s];
        v[0] = start.x();
        v[1] = start.y();
        // Sizes the control has no offset for keep the zeros the vector was filled with.
        if (s < controlGradingCount())
            PackedOffsets::read(m_controlData->offsets(), m_controlData->form, s, &v[2], &v[3]);
        v[4] = end.x();
        v[5] = end.y();
    }
    return values;
}

// Works out on demand what CurveInnerGrading::delta gives from stored values; both must use the
// same t and weights, or freezing would shift the points.
GeoPoint2D CurveObject::followerDelta(int step, std::size_t size) const
{
    if (size >= followedSizeCount())
        return GeoPoint2D();
    GeoPoint2D const start = m_start->delta(t_0_Based(int(size)));
    GeoPoint2D const end = m_end->delta(t_0_Based(int(size)));
    GeoPoint2D const control = size < controlGradingCount() ? m_controlData->delta(size) : GeoPoint2D(0.0, 0.0);
    double const t = double(step + 1) / double(m_followedCount + 1);
    return quadratic(start, control, end, t);
}

void CurveObject::enterLive()
{
    std::vector<CurveObject*>& live = liveCurves();
    m_liveSlot = std::uint32_t(live.size());
    live.push_back(this);
}

// Takes the curve out in constant time by moving the last entry into its slot, which is why each
// curve remembers its slot. The order of the list is not kept.
void CurveObject::leaveLive()
{
    std::vector<CurveObject*>& live = liveCurves();
    // A curve that is not listed also has slot 0, so the entry has to be compared with this before
    // anything is removed.
    if (m_liveSlot < live.size() && live[m_liveSlot] == this) {
        live[m_liveSlot] = live.back();
        live[m_liveSlot]->m_liveSlot = m_liveSlot;
        live.pop_back();
    }
    m_liveSlot = 0;
    m_followers = 0;
    m_followedCount = 0;
}

// Clears one follower's bit. When the last one goes the curve must leave the list, since
// freezeLiveCurves counts on every listed curve having followers.
void CurveObject::forgetFollower(int step)
{
    m_followers &= ~(std::uint32_t(1) << step);
    if (m_followers == 0)
        leaveLive();
}

void CurveObject::freeze()
{
    if (m_followers == 0)
        return;
    // leaveLive clears both the mask and the count, so the mask is saved and the offsets are taken
    // before it is called.
    std::uint32_t const followers = m_followers;
    auto grading = std::make_shared<CurveInnerGrading const>(endOffsets(), m_followedCount);
    leaveLive();
    // The offsets stay what they were, so nothing reading them needs to know.
    for (int k = 0; k < kMaxFollowers; ++k) {
        if (followers & (std::uint32_t(1) << k)) {
            CDbPointQOR* p = inner(size_t(k));
            // The point lets go of the curve before it takes the block, so it has one source of
            // offsets at a time.
            p->dropFollowedCurve();
            p->keepCurveGrading(grading, k);
        }
    }
}

// Unlike freeze, this leaves the points without offsets from the curve, so the caller has to give
// them new ones.
void CurveObject::letFollowersGo()
{
    // Each round clears the lowest set bit: a mask of binary 101 visits inner points 0 and 2.
    for (std::uint32_t left = m_followers; left != 0; left &= left - 1)
        inner(size_t(__builtin_ctz(left)))->dropFollowedCurve();
    leaveLive();
}

void CurveObject::freezeLiveCurves()
{
    // Each freeze removes its curve from the list, so the loop ends once the list is empty. It
    // would not end if a curve without followers were listed, because freeze returns early for it.
    std::vector<CurveObject*>& live = liveCurves();
    while (!live.empty())
        live.back()->freeze();
}

// Places the inner points of a generated curve evenly in t, at base and current position, and
// makes them take their offsets from the curve, live if possible and from a shared block
// otherwise. Curves that are not generated, lack an end or have no inner points are left alone.
void CurveObject::recalculatesCurve(bool, GradationData const*)
{
    if (!m_generated || !m_start || !m_end || m_innerCount == 0)
        return;
    size_t n = m_innerCount + 1;
    // The inner points take new offsets: curves reading theirs keep what they were. A curve
    // that holds one of its own ends, or the end of another, keeps the offsets in a block.
    bool readElsewhere = false;
    bool holdsEnd = false;
    for (CDbPointQOR* p : innerPoints()) {
        holdsEnd = holdsEnd || p == m_start || p == m_end;
        readElsewhere = readElsewhere || p->m_curveEnd;
    }
    readElsewhere = readElsewhere || holdsEnd;
    // Any live curve could have one of these points as an end, so all of them are fixed before the
    // points change.
    if (readElsewhere)
        freezeLiveCurves();
    // Runs before the new offsets are attached, so that no point still follows the curve under an
    // old index.
    letFollowersGo();
    size_t const sizes = followedSizeCount();
    // Following live needs at least one size, inner points that are nobody's end, and an index
    // that fits the mask.
    bool const live = sizes > 0 && !readElsewhere && m_innerCount <= std::uint32_t(kMaxFollowers);
    // Without sizes there are no offsets to share.
    std::shared_ptr<CurveInnerGrading const> grading =
        sizes == 0 || live ? nullptr : std::make_shared<CurveInnerGrading const>(endOffsets(), m_innerCount);
    // The ends stay where they are, unless the curve holds one of them among its inner points.
    GeoPoint2D startBase = m_start->basePosition();
    GeoPoint2D endBase = m_end->basePosition();
    GeoPoint2D startAt = m_start->position();
    GeoPoint2D endAt = m_end->position();
    GeoPoint2D const controlBase = baseControl();
    bool const controlAtBase = sameBits(m_control, controlBase);
    // Bits are compared rather than values, so a sign of zero is not lost when the base stands in
    // for the current position.
    bool atBase = sameBits(startAt, startBase) && sameBits(endAt, endBase) && controlAtBase;
    for (size_t k = 0; k < m_innerCount; ++k) {
        double t = double(k + 1) / double(n);
        CDbPointQOR* p = inner(k);
        // setPosition on an earlier inner point may have moved an end, so the ends are read again
        // for each point.
        if (holdsEnd) {
            startBase = m_start->basePosition();
            endBase = m_end->basePosition();
        }
        GeoPoint2D const base = quadratic(startBase, controlBase, endBase, t);
        p->setPosition(base);
        if (holdsEnd) {
            startAt = m_start->position();
            endAt = m_end->position();
        }
        // Where the three points stand at their bases, the point does too.
        if (holdsEnd)
            atBase = sameBits(startAt, startBase) && sameBits(endAt, endBase) && controlAtBase;
        // setPosition has put the point at its base already.
        if (!atBase)
            p->setCurrentPosition(quadratic(startAt, m_control, endAt, t));
        // The quadratic is linear in its three points, so offsets follow the same weights:
        // the points take the three points' offsets.
        if (live && p->followCurve(this, int(k))) {
            m_followers |= std::uint32_t(1) << k;
        } else {
            // A point whose index names another curve keeps the offsets in a block.
            if (!grading && sizes > 0)
                grading = std::make_shared<CurveInnerGrading const>(endOffsets(), m_innerCount);
            // The block is made once, at the first point that needs it, and shared by the rest.
            // With no sizes it stays null.
            p->followCurveGrading(grading, int(k));
        }
    }
    // The count is stored and the ends are marked as soon as one point follows; the marks make a
    // later recalculation that moves these ends freeze the live curves first.
    if (m_followers != 0) {
        m_followedCount = std::uint8_t(m_innerCount);
        m_start->m_curveEnd = true;
        m_end->m_curveEnd = true;
        enterLive();
    }
}

std::vector<GeoPoint2D> CurveObject::controlGrading() const
{
    std::vector<GeoPoint2D> deltas;
    deltas.reserve(controlGradingCount());
    for (std::size_t s = 0; s < controlGradingCount(); ++s)
        deltas.push_back(m_controlData->delta(s));
    return deltas;
}

void CurveObject::setControlGrading(std::vector<GeoPoint2D> const& deltas)
{
    // Followers work out their offsets from the control's, so they are fixed at the old values
    // before those change.
    freeze();
    storeControlOffsets(deltas);
}

// Packs the offsets into a new block that keeps the base control, then swaps it in; an empty list
// drops the block unless it still holds a base. Freezing is left to the callers.
void CurveObject::storeControlOffsets(std::vector<GeoPoint2D> const& deltas)
{
    if (deltas.empty() && !m_controlData)
        return;
    PackedOffsets::Encoded const encoded(deltas);
    std::unique_ptr<ControlData> made = makeControlData(m_controlData.get(), deltas.size(), encoded.form());
    encoded.write(made->offsets());
    m_controlData = std::move(made);
    dropEmptyControlData();
}

GeoPoint2D CurveObject::controlDelta(std::size_t size) const
{
    return size < controlGradingCount() ? m_controlData->delta(size) : GeoPoint2D();
}

// Moves the current control to its base plus the offset of the given size. An index that is not
// valid, or has no offset, brings it back to the base.
void CurveObject::setControlSize(t_0_Based index)
{
    GeoPoint2D delta;
    if (index.ValidIndex())
        delta = controlDelta(size_t(index.value));
    GeoPoint2D const base = baseControl();
    GeoPoint2D const current = base + delta;
    // The base is stored just while it differs from the current control. With base (10,0) and
    // offset (2,0) the current one becomes (12,0) and (10,0) is kept; an offset of zero later
    // drops it again.
    if (sameBits(current.x(), base.x()) && sameBits(current.y(), base.y())) {
        if (m_controlData && m_controlData->base) {
            m_controlData->base.reset();
            dropEmptyControlData();
        }
    } else if (!m_controlData || !m_controlData->base) {
        controlData().base.reset(new GeoPoint2D(base));
    }
    m_control = current;
}

// A base control of its own moves with the current one; else the one is both.
void CurveObject::translate(GeoPoint2D const& offset)
{
    m_control = m_control + offset;
    if (m_controlData && m_controlData->base)
        *m_controlData->base = *m_controlData->base + offset;
}

void CurveObject::rotate(double degrees, GeoPoint2D const& centre)
{
    // Rotation changes the control's offsets, which followers read. A translation does not, so
    // translate needs no freeze.
    freeze();
    m_control = m_control.rotated(degrees, centre);
    if (m_controlData && m_controlData->base)
        *m_controlData->base = m_controlData->base->rotated(degrees, centre);
    std::vector<GeoPoint2D> turned = controlGrading();
    // Offsets are differences, not places, so they turn about the origin; turning them about a
    // distant centre would add a shift to each size.
    for (GeoPoint2D& d : turned)
        d = d.rotated(degrees, GeoPoint2D::origin());
    if (!turned.empty())
        storeControlOffsets(turned);
}

void CurveObject::mirror(GeoPoint2D const& a, GeoPoint2D const& b)
{
    freeze();
    GeoLine2D axis(a, b);
    // The axis moved to pass through the origin, for mirroring offsets. For the axis x=5, an
    // offset (2,0) has to become (-2,0), where the axis itself would give (8,0).
    GeoLine2D direction(GeoPoint2D::origin(), b - a);
    m_control = axis.mirror(m_control);
    if (m_controlData && m_controlData->base)
        *m_controlData->base = axis.mirror(*m_controlData->base);
    std::vector<GeoPoint2D> mirrored = controlGrading();
    for (GeoPoint2D& d : mirrored)
        d = direction.mirror(d);
    if (!mirrored.empty())
        storeControlOffsets(mirrored);
}

// Gives the control for which the quadratic passes through p1 at t=0.5, by solving 0.25*p0 + 0.5*c
// + 0.25*p2 = p1 for c. For (0,0), (1,1), (2,0) it is (1,2).
GeoPoint2D CurveObject::getOldCurveCtrlFromNurbs(GeoPoint2D const& p0, GeoPoint2D const& p1, GeoPoint2D const& p2)
{
    return p1 * 2.0 - (p0 + p2) * 0.5;
}

GeoPoint2D CurveObject::getOldCurveCtrlFromNurbs(std::vector<GeoPoint2D> const& points)
{
    if (points.empty())
        return GeoPoint2D();
    // Too few points to have a middle one: the control lies halfway between the first and last,
    // which makes the curve a straight line.
    if (points.size() < 3)
        return (points.front() + points.back()) * 0.5;
    return getOldCurveCtrlFromNurbs(points.front(), points[points.size() / 2], points.back());
}

// Fills out with steps + 1 points, both ends included, after clearing what it held. A step count
// below 1 is taken as 1 and gives just the two ends.
void CurveObject::getOldCurvePointsForNurbs(GeoPoint2D const& first, GeoPoint2D const& ctrl, GeoPoint2D const& last,
                                            std::vector<GeoPoint2D>& out, int steps)
{
    out.clear();
    if (steps < 1)
        steps = 1;
    for (int i = 0; i <= steps; ++i)
        out.push_back(quadratic(first, ctrl, last, double(i) / steps));
}

// Looks up the curve the contour has for a point and reports it with its ends. Each output may be
// null; those given are set to null when there is no contour or no curve, so old values do not
// linger.
bool CurveObject::findFirstAndEndPointsOfCurve(GabaritObject* contour, CDbPointQOR* point, CDbPointQOR** first,
                                               CDbPointQOR** end, CurveObject** curve)
{
    CurveObject* found = contour ? contour->curveOf(point) : nullptr;
    if (first)
        *first = found ? found->getStartPoint() : nullptr;
    if (end)
        *end = found ? found->getEndPoint() : nullptr;
    if (curve)
        *curve = found;
    return found != nullptr;
}

} // namespace QorSystem
