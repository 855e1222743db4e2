/*
 * Keeps a point's position, its offset for each size and the transforms that act on both. Offsets
 * come from a followed curve, from a curve's shared grading or from packed values of the point's
 * own, and delta() lets an irregular table override them. What few points need sits in an Extra
 * block, made on demand and dropped once empty. setGrading() and followCurveGrading() call
 * offsetsWillChange(), then let go of a followed curve, then store.
 */
#include "BlockPool.h"
#include "PackedOffsets.h"

#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/GradationData.h>
#include <QorGeo/GeoLine2D.h>
#include <QorGeo/GeoSegment2D.h>

#include <cstddef>
#include <cstring>
#include <new>

namespace QorSystem {

static_assert(sizeof(CDbPointQOR) == 64, "a point's small fields share the room after its features' flags");

// One allocation holds this block and, right behind it, offsetCount offsets packed as form says.
// The room is taken for that count and form, so changing either means a new block through
// extraWithOffsets().
struct CDbPointQOR::Extra : PointFeature::Rare
{
    Extra() : Rare(true) {}
    // Room for the block and `items` items of offsets after it.
    static void* take(std::size_t items);
    // Made in room for its offsets too: let go as it was taken.
    static void operator delete(void* memory) { CountedBlocks::give(memory); }

    // What few points with offsets carry: a curve's shared offsets, an irregular table, a base
    // position of their own.
    struct Seldom
    {
        bool ownBase = false;
        int curveStep = 0;
        std::shared_ptr<CurveInnerGrading const> curveGrading;
        std::unique_ptr<IrregularGradationData> irregular;
        double baseX = 0.0;
        double baseY = 0.0;
    };
    // The seldom part to read: its defaults while there is none.
    Seldom const& get() const
    {
        static Seldom const* const none = new Seldom;
        return seldom ? *seldom : *none;
    }
    // The seldom part to change, made when missing.
    Seldom& set()
    {
        if (!seldom)
            seldom.reset(new Seldom);
        return *seldom;
    }
    // No curve's offsets any more.
    void dropCurveGrading()
    {
        if (seldom) {
            seldom->curveGrading.reset();
            seldom->curveStep = 0;
        }
    }
    // Lets the seldom part go once it holds nothing.
    void trim()
    {
        if (seldom && !seldom->ownBase && !seldom->curveGrading && !seldom->irregular)
            seldom.reset();
    }

    // The small fields first: they take the room after the base part's flag.
    std::uint8_t form = 0;
    // Counts only the point's own offsets: 0 while curveGrading is set, since keepCurveGrading()
    // asks for a block without any and storeOffsets() drops the shared ones.
    std::uint32_t offsetCount = 0;
    std::unique_ptr<Seldom> seldom;
};

namespace {

// Whether two numbers are the same bits (so -0 and +0 differ).
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

void* CDbPointQOR::Extra::take(std::size_t items)
{
    static_assert(sizeof(Extra) == 32, "the block's small fields share the room after its flag");
    static_assert(alignof(Extra) <= CountedBlocks::kAlignment && sizeof(Extra) % CountedBlocks::kAlignment == 0,
                  "blocks of offsets stay aligned");
    // The blocks live as long as the program, since points may go as late as static documents.
    static CountedBlocks* const blocks = new CountedBlocks(sizeof(Extra), PackedOffsets::kItemSize);
    return blocks->take(items);
}

// Builds the block in raw room sized by count and form, and copies the seldom part of from. The
// shared curve grading only gains an owner, while the irregular table is duplicated because one
// block owns it alone. The offsets stay unwritten; the caller has to fill them.
std::unique_ptr<CDbPointQOR::Extra> CDbPointQOR::makeExtra(Extra const* from, std::size_t offsetCount, std::uint8_t form)
{
    static_assert(sizeof(Extra) % alignof(double) == 0, "the offsets follow the block");
    void* raw = Extra::take(PackedOffsets::items(offsetCount, form));
    std::unique_ptr<Extra> made(::new (raw) Extra);
    made->offsetCount = std::uint32_t(offsetCount);
    made->form = form;
    if (from && from->seldom) {
        Extra::Seldom const& kept = *from->seldom;
        Extra::Seldom& copy = made->set();
        copy.curveGrading = kept.curveGrading;
        copy.irregular.reset(kept.irregular ? new IrregularGradationData(*kept.irregular) : nullptr);
        copy.baseX = kept.baseX;
        copy.baseY = kept.baseY;
        copy.curveStep = kept.curveStep;
        copy.ownBase = kept.ownBase;
    }
    return made;
}

void* CDbPointQOR::offsetsOf(Extra* extra)
{
    return extra + 1;
}

void const* CDbPointQOR::offsetsOf(Extra const* extra)
{
    return extra + 1;
}

GeoPoint2D CDbPointQOR::ownOffset(Extra const& extra, std::size_t size)
{
    return PackedOffsets::read(offsetsOf(&extra), extra.form, size);
}

CDbPointQOR::Extra* CDbPointQOR::ext() const
{
    Rare* block = rare();
    return block && block->extended ? static_cast<Extra*>(block) : nullptr;
}

CDbPointQOR::Extra& CDbPointQOR::extra()
{
    if (!ext())
        replaceRare(makeExtra(nullptr, 0, 0));
    return *ext();
}

// Keeps the present block if count and form both match, else swaps in a new one, whose offsets the
// caller must write. Pointers taken from ext() before a swap are stale after it. Asking for 0
// offsets drops the old ones but keeps the seldom part.
CDbPointQOR::Extra& CDbPointQOR::extraWithOffsets(std::size_t count, std::uint8_t form)
{
    Extra* current = ext();
    if (!current || current->offsetCount != count || current->form != form) {
        std::unique_ptr<Extra> made = makeExtra(nullptr, count, form);
        // The seldom part moves rather than copies.
        if (current)
            made->seldom = std::move(current->seldom);
        replaceRare(std::move(made));
    }
    return *ext();
}

// trim() goes first, so that a seldom part with nothing in it does not keep the block alive.
// References into the block must not be used after this call.
void CDbPointQOR::dropEmptyExtra()
{
    Extra* kept = ext();
    if (!kept)
        return;
    kept->trim();
    if (!kept->seldom && kept->offsetCount == 0)
        dropExtendedRare();
}

bool CDbPointQOR::hasOwnBase() const
{
    Extra const* kept = ext();
    return kept && kept->seldom && kept->seldom->ownBase;
}

void* CDbPointQOR::operator new(std::size_t size)
{
    return PooledBlocks<CDbPointQOR>::take(size);
}

void CDbPointQOR::operator delete(void* memory, std::size_t size)
{
    PooledBlocks<CDbPointQOR>::give(memory, size);
}

// Builds the points side by side in one stretch of the pool, or singly when takeRun() gives no
// room. Equal sizes let each point fill one pooled block. The caller has to delete the points.
std::vector<CDbPointQOR*> CDbPointPAT::newRun(std::size_t count, int type)
{
    static_assert(sizeof(CDbPointPAT) == sizeof(CDbPointQOR), "a point of the pattern kind takes a pooled block");
    std::vector<CDbPointQOR*> points;
    points.reserve(count);
    unsigned char* room = static_cast<unsigned char*>(PooledBlocks<CDbPointQOR>::pool().takeRun(count));
    for (std::size_t i = 0; i < count; ++i)
        points.push_back(room ? ::new (room + i * sizeof(CDbPointPAT)) CDbPointPAT(0.0, 0.0, type)
                              : new CDbPointPAT(0.0, 0.0, type));
    return points;
}

CDbPointQOR::CDbPointQOR() : CDbPointQOR(0.0, 0.0, NoType) {}

CDbPointQOR::CDbPointQOR(double x, double y, int type)
    : GeoPoint2D(x, y), m_type(static_cast<std::int8_t>(type)), m_selected(false), m_temporary(false),
      m_curveEnd(false), m_curveStep(0), m_indexesCurve(false), m_followsCurve(false), m_number(0), m_ringIndex(0),
      m_contour(nullptr), m_curve(nullptr)
{
}

// The copy joins no contour, so m_contour and m_ringIndex start afresh. Packed offsets are copied
// as raw bytes, which needs the same count and form on both sides.
CDbPointQOR::CDbPointQOR(CDbPointQOR const& other)
    : GeoPoint2D(other), PointFeature(other), m_type(other.m_type), m_selected(other.m_selected),
      m_temporary(other.m_temporary), m_curveEnd(false), m_curveStep(0), m_indexesCurve(false),
      m_followsCurve(false), m_number(other.m_number), m_ringIndex(0), m_contour(nullptr),
      m_curve(nullptr)
{
    if (Extra const* from = other.ext()) {
        replaceRare(makeExtra(from, from->offsetCount, from->form));
        if (from->offsetCount > 0)
            std::memcpy(offsetsOf(ext()), offsetsOf(from),
                        PackedOffsets::items(from->offsetCount, from->form) * PackedOffsets::kItemSize);
    }
    // The copy belongs to no curve: the offsets it read become its own.
    if (other.followedCurve())
        setGrading(other.grading());
    // The punch symbol is the point's own.
    if (other.punchFeature())
        setPunchFeature(boost::shared_ptr<PunchFeature>(new PunchFeature(*other.punchFeature())));
}

CDbPointQOR::~CDbPointQOR()
{
    offsetsWillChange();
    stopFollowingCurve();
}

CDbPointQOR* CDbPointQOR::clone() const
{
    return new CDbPointQOR(*this);
}

void CDbPointQOR::destroyVectorObject(CDbPointQOR** point)
{
    if (!point)
        return;
    delete *point;
    *point = nullptr;
}

void CDbPointQOR::setPosition(GeoPoint2D const& position)
{
    set(position.x(), position.y());
    if (hasOwnBase()) {
        ext()->set().ownBase = false;
        dropEmptyExtra();
    }
}

GeoPoint2D CDbPointQOR::basePosition() const
{
    return hasOwnBase() ? GeoPoint2D(ext()->get().baseX, ext()->get().baseY) : GeoPoint2D(x(), y());
}

// Moves the point but remembers its base. From (10, 0), a call with (12, 0) stores (10, 0) as
// base, one with (14, 0) leaves that base alone, and one with (10, 0) drops it as no longer
// needed.
void CDbPointQOR::setCurrentPosition(GeoPoint2D const& position)
{
    // Bits are compared, not values: going from 0.0 to -0.0 still stores a base, so basePosition()
    // returns the exact old number.
    bool const atBase = hasOwnBase() ? sameBits(position.x(), ext()->get().baseX) && sameBits(position.y(), ext()->get().baseY)
                                     : sameBits(position.x(), x()) && sameBits(position.y(), y());
    if (atBase) {
        if (hasOwnBase()) {
            ext()->set().ownBase = false;
            dropEmptyExtra();
        }
    } else if (!hasOwnBase()) {
        Extra::Seldom& kept = extra().set();
        kept.baseX = x();
        kept.baseY = y();
        kept.ownBase = true;
    }
    set(position.x(), position.y());
}

std::vector<GeoPoint2D> CDbPointQOR::grading() const
{
    std::vector<GeoPoint2D> deltas;
    if (CurveObject const* curve = followedCurve()) {
        std::size_t const sizes = curve->followedSizeCount();
        deltas.reserve(sizes);
        for (std::size_t s = 0; s < sizes; ++s)
            deltas.push_back(curve->followerDelta(m_curveStep, s));
        return deltas;
    }
    if (!ext())
        return deltas;
    if (ext()->get().curveGrading) {
        CurveInnerGrading const& shared = *ext()->get().curveGrading;
        deltas.reserve(shared.sizeCount());
        for (std::size_t s = 0; s < shared.sizeCount(); ++s)
            deltas.push_back(shared.delta(std::size_t(ext()->get().curveStep), s));
        return deltas;
    }
    deltas.reserve(ext()->offsetCount);
    for (std::size_t s = 0; s < ext()->offsetCount; ++s)
        deltas.push_back(ownOffset(*ext(), s));
    return deltas;
}

std::size_t CDbPointQOR::gradingCount() const
{
    if (CurveObject const* curve = followedCurve())
        return curve->followedSizeCount();
    if (!ext())
        return 0;
    return ext()->get().curveGrading ? ext()->get().curveGrading->sizeCount() : ext()->offsetCount;
}

void CDbPointQOR::followCurveGrading(std::shared_ptr<CurveInnerGrading const> const& grading, int step)
{
    offsetsWillChange();
    stopFollowingCurve();
    keepCurveGrading(grading, step);
}

// Stores without any warning; followCurveGrading() does that first. Own offsets go in either case,
// as the block is asked for with 0 of them.
void CDbPointQOR::keepCurveGrading(std::shared_ptr<CurveInnerGrading const> const& grading, int step)
{
    if (!ext() && (!grading || grading->sizeCount() == 0))
        return; // no offsets either way: nothing to keep
    Extra& kept = extraWithOffsets(0, 0);
    // Offsets of no size read as none at all.
    if (grading && grading->sizeCount() > 0) {
        kept.set().curveGrading = grading;
        kept.set().curveStep = step;
    } else {
        kept.dropCurveGrading();
    }
    dropEmptyExtra();
}

// grading() returns plain values before setGrading() lets the curve go, so the point has its
// offsets without needing the curve.
void CDbPointQOR::ownGrading()
{
    if (m_followsCurve || (ext() && ext()->get().curveGrading))
        setGrading(grading());
}

// Makes the point read its offsets from curve at step. It refuses, changing nothing, when the
// point indexes another curve, because m_curve serves both roles. The step is held in eight bits,
// so it must lie within 0 to 255.
bool CDbPointQOR::followCurve(CurveObject* curve, int step)
{
    if (m_indexesCurve && m_curve != curve)
        return false;
    // A fresh point has nothing to let go.
    if (m_followsCurve || rare())
        dropOffsetsForCurve();
    m_curve = curve;
    m_followsCurve = true;
    m_curveStep = std::uint8_t(step);
    return true;
}

// Drops followed, shared and own offsets; an irregular table and a base position of the point's
// own stay.
void CDbPointQOR::dropOffsetsForCurve()
{
    stopFollowingCurve();
    if (Extra const* current = ext()) {
        // The offsets go; a block left with nothing goes at once, not made anew first.
        if (!current->get().irregular && !current->get().ownBase) {
            dropExtendedRare();
        } else {
            Extra& kept = extraWithOffsets(0, 0);
            kept.dropCurveGrading();
        }
    }
}

// forgetFollower() takes the old step, so m_curveStep is cleared last. The local pointer is needed
// because dropFollowedCurve() may null m_curve.
void CDbPointQOR::stopFollowingCurve()
{
    CurveObject* curve = followedCurve();
    if (!curve)
        return;
    dropFollowedCurve();
    curve->forgetFollower(m_curveStep);
    m_curveStep = 0;
}

// m_curve stays while the point still indexes the curve; whichever role ends last clears it, here
// or in dropIndexCurve().
void CDbPointQOR::dropFollowedCurve()
{
    m_followsCurve = false;
    if (!m_indexesCurve)
        m_curve = nullptr;
}

// Fails if the point already indexes a curve, even this one, or follows a different one. Following
// this same curve is no obstacle.
bool CDbPointQOR::takeIndexCurve(CurveObject* curve)
{
    if (m_indexesCurve || (m_followsCurve && m_curve != curve))
        return false;
    m_curve = curve;
    m_indexesCurve = true;
    return true;
}

void CDbPointQOR::dropIndexCurve()
{
    m_indexesCurve = false;
    if (!m_followsCurve)
        m_curve = nullptr;
}

// Call this before offsets change, not after. Only a point with m_curveEnd set freezes the live
// curves; others pay for one test.
void CDbPointQOR::offsetsWillChange()
{
    if (m_curveEnd)
        CurveObject::freezeLiveCurves();
}

void CDbPointQOR::setGrading(std::vector<GeoPoint2D> const& deltas)
{
    offsetsWillChange();
    stopFollowingCurve();
    storeOffsets(deltas);
}

// Encoding comes first because its form decides how much room the block needs. Curves are not
// warned here: setGrading() and turnOffsets() have done so. Empty deltas clear the offsets, and
// the block goes too if nothing else is in it.
void CDbPointQOR::storeOffsets(std::vector<GeoPoint2D> const& deltas)
{
    PackedOffsets::Encoded const encoded(deltas);
    Extra& kept = extraWithOffsets(deltas.size(), encoded.form());
    kept.dropCurveGrading();
    encoded.write(offsetsOf(&kept));
    dropEmptyExtra();
}

// An irregular table wins over the followed curve, then come the shared grading and the point's
// own offsets. With 3 own offsets, index 2 reads the last and index 3 gives a default GeoPoint2D,
// as an invalid index does.
GeoPoint2D CDbPointQOR::delta(t_0_Based index) const
{
    if (!index.ValidIndex())
        return GeoPoint2D();
    if (ext() && ext()->get().irregular)
        return ext()->get().irregular->getGradation(index);
    if (CurveObject const* curve = followedCurve())
        return curve->followerDelta(m_curveStep, std::size_t(index.value));
    if (!ext())
        return GeoPoint2D();
    if (ext()->get().curveGrading)
        return ext()->get().curveGrading->delta(std::size_t(ext()->get().curveStep), std::size_t(index.value));
    if (size_t(index.value) < ext()->offsetCount)
        return ownOffset(*ext(), size_t(index.value));
    return GeoPoint2D();
}

bool CDbPointQOR::isGraded() const
{
    if (CurveObject const* curve = followedCurve()) {
        for (std::size_t s = 0; s < curve->followedSizeCount(); ++s) {
            if (curve->followerDelta(m_curveStep, s) != GeoPoint2D())
                return true;
        }
    }
    if (!ext())
        return false;
    Extra::Seldom const& seldom = ext()->get();
    for (std::size_t s = 0; seldom.curveGrading && s < seldom.curveGrading->sizeCount(); ++s) {
        if (seldom.curveGrading->delta(std::size_t(seldom.curveStep), s) != GeoPoint2D())
            return true;
    }
    for (std::size_t s = 0; s < ext()->offsetCount; ++s) {
        if (ownOffset(*ext(), s) != GeoPoint2D())
            return true;
    }
    return seldom.irregular != nullptr;
}

IrregularGradationData const* CDbPointQOR::irregularGradation() const
{
    return ext() ? ext()->get().irregular.get() : nullptr;
}

// Keeps a copy; null removes the present table. The copy is made before reset() frees the old one,
// so the point's own table may be passed.
void CDbPointQOR::setIrregularGradation(IrregularGradationData const* table)
{
    if (!table && !ext())
        return;
    offsetsWillChange();
    extra().set().irregular.reset(table ? new IrregularGradationData(*table) : nullptr);
    dropEmptyExtra();
}

// Starts from the base, not the current position: base (10, 0), current (12, 0) and offset (1, 0)
// give (11, 0).
void CDbPointQOR::transferGradationInAbsoluteSpeed(NumberBreakIndex const& size, GeoPoint2D* position) const
{
    if (position)
        *position = basePosition() + delta(size.index);
}

void CDbPointQOR::generatesGradationIrregular(GradationData const* grading, IrregularGradationData* table) const
{
    if (!table)
        return;
    short n = grading ? grading->gradationNum() : table->count();
    for (short i = 0; i < n && i < table->count(); ++i)
        table->setGradation(t_0_Based(i), delta(t_0_Based(i)));
}

double CDbPointQOR::vectorToSegmentDistance(GeoPoint2D const* point, GeoPoint2D const* a, GeoPoint2D const* b)
{
    if (!point || !a || !b)
        return 0.0;
    return GeoSegment2D(*a, *b).distance(*point);
}

// m_ringIndex must match the point's place in the ring. Stepping back adds n first because the
// index is unsigned: n = 4 and at = 0 give 3, the last point.
CDbPointQOR* CDbPointQOR::gabaritNeighborContourVector(bool forward) const
{
    if (!m_contour)
        return nullptr;
    std::vector<CDbPointQOR*> const& ring = m_contour->m_ring;
    std::size_t const n = ring.size();
    std::size_t const at = std::size_t(m_ringIndex);
    return ring[forward ? (at + 1) % n : (at + n - 1) % n];
}

// Skips points inside gabarit curves. The walk stops on coming back to this point, so a ring with
// no other suitable point returns this.
CDbPointQOR* CDbPointQOR::gabaritContourVectorNeighborPoint(bool forward) const
{
    CDbPointQOR* point = gabaritNeighborContourVector(forward);
    while (point && point != this && m_contour && m_contour->isIntermediateInGabaritCurve(point))
        point = point->gabaritNeighborContourVector(forward);
    return point;
}

// Strokes use a local frame with x along direction and y along its perpendicular. At (10, 0) with
// direction (0, 2), along is (0, 1) and across (-1, 0), so local (3, 1) lands on (9, 3). A zero
// direction falls back to the x axis, which avoids a division by zero. Without strokes, one
// segment of the notch's depth is returned.
std::vector<std::pair<GeoPoint2D, GeoPoint2D>> CDbPointQOR::getNotchSegments(GeoPoint2D const& at,
                                                                             GeoPoint2D const& direction,
                                                                             NotchInside const& inside)
{
    double const length = direction.module();
    GeoPoint2D const along = length > 0.0 ? direction * (1.0 / length) : GeoPoint2D::xAxis();
    GeoPoint2D const across(-along.y(), along.x());
    auto place = [&](GeoPoint2D const& local) { return at + along * local.x() + across * local.y(); };
    std::vector<std::pair<GeoPoint2D, GeoPoint2D>> segments;
    if (inside.strokes().empty())
        segments.emplace_back(at, place(GeoPoint2D(inside.depth(), 0.0)));
    for (NotchInside::Stroke const& stroke : inside.strokes())
        segments.emplace_back(place(stroke.first), place(stroke.second));
    return segments;
}

void CDbPointQOR::translate(GeoPoint2D const& offset)
{
    set(x() + offset.x(), y() + offset.y());
    if (hasOwnBase()) {
        GeoPoint2D const base = basePosition() + offset;
        ext()->set().baseX = base.x();
        ext()->set().baseY = base.y();
    }
}

// Turns the offsets and the irregular table alike. ownGrading() comes first so that values shared
// with a curve are copied, not altered for others. ext() is read again after storeOffsets(), which
// may have swapped the block.
void CDbPointQOR::turnOffsets(std::function<GeoPoint2D(GeoPoint2D const&)> const& turn)
{
    offsetsWillChange();
    ownGrading();
    if (!ext())
        return;
    if (ext()->offsetCount > 0) {
        std::vector<GeoPoint2D> turned;
        turned.reserve(ext()->offsetCount);
        for (std::size_t s = 0; s < ext()->offsetCount; ++s)
            turned.push_back(turn(ownOffset(*ext(), s)));
        storeOffsets(turned);
    }
    if (IrregularGradationData* table = ext()->seldom ? ext()->seldom->irregular.get() : nullptr) {
        for (short i = 0; i < table->count(); ++i)
            table->setGradation(i, turn(table->getGradation(i)));
    }
}

// Offsets and the notch direction are vectors, so they turn about the origin rather than centre.
// With 180 degrees about (5, 0), point (7, 0) goes to (3, 0) and offset (1, 0) to (-1, 0). A zero
// notch direction is skipped.
void CDbPointQOR::rotate(double degrees, GeoPoint2D const& centre)
{
    if (hasOwnBase()) {
        GeoPoint2D const base = basePosition().rotated(degrees, centre);
        ext()->set().baseX = base.x();
        ext()->set().baseY = base.y();
    }
    GeoPoint2D current = position().rotated(degrees, centre);
    set(current.x(), current.y());
    turnOffsets([degrees](GeoPoint2D const& d) { return d.rotated(degrees, GeoPoint2D::origin()); });
    if (notchDirectionX() != 0.0f || notchDirectionY() != 0.0f) {
        GeoPoint2D u = GeoPoint2D(notchDirectionX(), notchDirectionY()).rotated(degrees, GeoPoint2D::origin());
        setNotchDirection(float(u.x()), float(u.y()));
    }
}

// Positions are mirrored in axis, offsets and the notch direction in the parallel line through the
// origin. With a = (5, 0) and b = (5, 1), point (7, 0) goes to (3, 0) and offset (1, 0) to (-1,
// 0).
void CDbPointQOR::mirror(GeoPoint2D const& a, GeoPoint2D const& b)
{
    GeoLine2D axis(a, b);
    GeoLine2D direction(GeoPoint2D::origin(), b - a);
    if (hasOwnBase()) {
        GeoPoint2D const base = axis.mirror(basePosition());
        ext()->set().baseX = base.x();
        ext()->set().baseY = base.y();
    }
    GeoPoint2D current = axis.mirror(position());
    set(current.x(), current.y());
    turnOffsets([&direction](GeoPoint2D const& d) { return direction.mirror(d); });
    if (notchDirectionX() != 0.0f || notchDirectionY() != 0.0f) {
        GeoPoint2D u = direction.mirror(GeoPoint2D(notchDirectionX(), notchDirectionY()));
        setNotchDirection(float(u.x()), float(u.y()));
    }
    // Only strokes turn over; a point without any keeps no notch data.
    if (!notchInside().strokes().empty()) {
        NotchInside turned = notchInside();
        turned.turnOver();
        setNotchInside(turned);
    }
}

} // namespace QorSystem
