#pragma once

#include <QorConjoin/DbTypes.h>
#include <QorCore/AssertionError.h>
#include <QorGeo/GeoPoint2D.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace QorSystem {

class CDbPointQOR;
class CopiedPoints;
class GabaritObject;
class GradationData;

// The offsets of a generated curve's inner points, kept once for the curve: the offsets of
// its start, control and end in each size, from which inner point k of n takes the quadratic's
// at (k + 1) / (n + 1), as the curve computed them.
class CurveInnerGrading
{
public:
    CurveInnerGrading(std::vector<GeoPoint2D> const& start, std::vector<GeoPoint2D> const& control,
                      std::vector<GeoPoint2D> const& end, std::size_t innerCount);
    // From the values themselves, six a size as they are kept.
    CurveInnerGrading(std::vector<double>&& values, std::size_t innerCount);

    std::size_t sizeCount() const { return m_values.size() / 6; }
    // The offset of inner point k (0-based) in the 0-based size.
    GeoPoint2D delta(std::size_t k, std::size_t size) const;

private:
    std::vector<double> m_values; // per size: start x, y, control x, y, end x, y
    std::size_t m_innerCount;
};

// The inner points of a curve, in order: a view of what the curve holds, valid while the curve
// keeps them. The curve holds either a list of pointers or the first of points that stand side
// by side in memory (a run).
class CurveInnerPoints
{
public:
    using value_type = CDbPointQOR*;

    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = CDbPointQOR*;
        using difference_type = std::ptrdiff_t;
        using pointer = CDbPointQOR* const*;
        using reference = CDbPointQOR*;

        const_iterator() = default;
        // Valid while the curve keeps its points, as the view is.
        const_iterator(CurveInnerPoints const& view, std::size_t at) : m_list(view.m_list), m_run(view.m_run), m_at(at) {}
        CDbPointQOR* operator*() const { return at(m_at); }
        CDbPointQOR* operator[](difference_type i) const { return at(std::size_t(difference_type(m_at) + i)); }
        const_iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++m_at;
            return was;
        }
        const_iterator& operator--()
        {
            --m_at;
            return *this;
        }
        const_iterator operator--(int)
        {
            const_iterator was = *this;
            --m_at;
            return was;
        }
        const_iterator& operator+=(difference_type i)
        {
            m_at = std::size_t(difference_type(m_at) + i);
            return *this;
        }
        const_iterator& operator-=(difference_type i) { return *this += -i; }
        const_iterator operator+(difference_type i) const { return const_iterator(*this) += i; }
        const_iterator operator-(difference_type i) const { return const_iterator(*this) -= i; }
        difference_type operator-(const_iterator const& other) const
        {
            return difference_type(m_at) - difference_type(other.m_at);
        }
        bool operator==(const_iterator const& other) const { return m_at == other.m_at; }
        bool operator!=(const_iterator const& other) const { return m_at != other.m_at; }
        bool operator<(const_iterator const& other) const { return m_at < other.m_at; }
        bool operator>(const_iterator const& other) const { return m_at > other.m_at; }
        bool operator<=(const_iterator const& other) const { return m_at <= other.m_at; }
        bool operator>=(const_iterator const& other) const { return m_at >= other.m_at; }

    private:
        CDbPointQOR* at(std::size_t i) const { return m_list ? m_list[i] : runPoint(m_run, i); }

        CDbPointQOR* const* m_list = nullptr;
        CDbPointQOR* m_run = nullptr;
        std::size_t m_at = 0;
    };
    using iterator = const_iterator;

    CurveInnerPoints(CDbPointQOR* const* list, std::size_t count) : m_list(list), m_run(nullptr), m_count(count) {}
    // Points side by side from `first` on.
    CurveInnerPoints(CDbPointQOR* first, std::size_t count) : m_list(nullptr), m_run(first), m_count(count) {}
    const_iterator begin() const { return const_iterator(*this, 0); }
    const_iterator end() const { return const_iterator(*this, m_count); }
    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    CDbPointQOR* operator[](std::size_t i) const { return m_list ? m_list[i] : runPoint(m_run, i); }
    CDbPointQOR* front() const { return (*this)[0]; }
    CDbPointQOR* back() const { return (*this)[m_count - 1]; }
    operator std::vector<CDbPointQOR*>() const { return std::vector<CDbPointQOR*>(begin(), end()); }

    // Point i of a run that begins at `first`.
    static CDbPointQOR* runPoint(CDbPointQOR* first, std::size_t i);
    // Whether the points stand side by side in memory, in order (none of them null).
    static bool formRun(CDbPointQOR* const* points, std::size_t count);

private:
    CDbPointQOR* const* m_list;
    CDbPointQOR* m_run;
    std::size_t m_count;
};

// A curve of the older database: a start point, a control point and an end point, with its
// inner points (real database points, type 3) in order between them. The points belong to
// the group; the control point is a plain position with its own per-size offsets.
// A generated curve computes its inner points from the quadratic through the control point.
// Their offsets are those of the quadratic through the offsets of start, control and end.
// While none of these has changed since, a curve of up to kMaxFollowers inner points gives
// them from the three points on demand; before any of them changes, the curve keeps what they
// were in a block its inner points share ("freezes").
class CurveObject
{
public:
    CurveObject(CDbPointQOR* start, GeoPoint2D const& control, CDbPointQOR* end);
    virtual ~CurveObject();
    CurveObject(CurveObject const&) = delete;
    CurveObject& operator=(CurveObject const&) = delete;
    // Curves come from a pool of their own: no allocator's header per curve.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size);

    // A copy whose point pointers are mapped through `points`.
    virtual CurveObject* clone(CopiedPoints const& points) const;

    CDbPointQOR* getStartPoint() const { return m_start; }
    CDbPointQOR* getEndPoint() const { return m_end; }
    void setEnds(CDbPointQOR* start, CDbPointQOR* end);
    CurveInnerPoints innerPoints() const
    {
        return m_innerRun ? CurveInnerPoints(m_innerFirst, m_innerCount) : CurveInnerPoints(m_innerList, m_innerCount);
    }
    // The contour whose curve index holds the curve also follows the new points.
    void setInnerPoints(std::vector<CDbPointQOR*> const& points);
    void setInnerPoints(std::vector<CDbPointQOR*>&& points);
    // The contour the curve runs along, or null.
    GabaritObject* contour() const { return m_contour; }

    // The current control point, its base position and its per-size offsets.
    GeoPoint2D const& control() const { return m_control; }
    GeoPoint2D const& baseControl() const { return m_controlData && m_controlData->base ? *m_controlData->base : m_control; }
    void setControl(GeoPoint2D const& control);
    // (Kept as plain pairs of numbers, a third smaller.)
    std::vector<GeoPoint2D> controlGrading() const;
    std::size_t controlGradingCount() const { return m_controlData ? m_controlData->offsetCount : 0; }
    void setControlGrading(std::vector<GeoPoint2D> const& deltas);
    // The control points of the curve (one).
    virtual std::vector<GeoPoint2D> controlPoints() const { return std::vector<GeoPoint2D>(1, m_control); }

    bool isGenerated() const { return m_generated; }
    void setGenerated(bool generated) { m_generated = generated; }

    // Number of curve points, ends included.
    virtual short pointNumber() const { return static_cast<short>(m_innerCount + 2); }
    // Curve point i, 1-based: 1 is the start, pointNumber() the end.
    CDbPointQOR* getCurvePointByIndex(short i) const
    {
        if (i < 1 || i > pointNumber())
            QOR_THROW_ASSERTION(QString::fromLatin1("i < 1 || i > pointNumber()"));
        return curvePoint(i);
    }
    // The current positions of the curve points, in order.
    std::vector<GeoPoint2D> positions() const;
    double length() const;
    // Distance from a point to the curve's polyline.
    double distance(GeoPoint2D const& point, SizeParam param = SizeParam::k_Ignore_Gradation) const;

    // Recomputes what derives from the points: a generated curve's inner points follow the
    // quadratic through start, control and end (positions and offsets).
    virtual void recalculatesCurve(bool, GradationData const* grading);
    // De-sizing: the control point takes base + offset of the size, or its base again.
    void setControlSize(t_0_Based index);
    void translate(GeoPoint2D const& offset);
    void rotate(double degrees, GeoPoint2D const& centre);
    void mirror(GeoPoint2D const& a, GeoPoint2D const& b);

    // The control point of the quadratic through p0, p1 and p2 (p1 at the middle):
    // 2·p1 − (p0 + p2)/2.
    static GeoPoint2D getOldCurveCtrlFromNurbs(GeoPoint2D const& p0, GeoPoint2D const& p1, GeoPoint2D const& p2);
    // The same for a list: first, middle and last point (two points give their middle).
    static GeoPoint2D getOldCurveCtrlFromNurbs(std::vector<GeoPoint2D> const& points);
    // The quadratic from first through ctrl to last in `steps` steps: steps + 1 points.
    static void getOldCurvePointsForNurbs(GeoPoint2D const& first, GeoPoint2D const& ctrl, GeoPoint2D const& last,
                                          std::vector<GeoPoint2D>& out, int steps);
    // The contour curve that `point` lies in: its first and end points and the curve.
    static bool findFirstAndEndPointsOfCurve(GabaritObject* contour, CDbPointQOR* point, CDbPointQOR** first,
                                             CDbPointQOR** end, CurveObject** curve);

    // Inner points of a generated curve.
    static constexpr int kGeneratedSteps = 8;
    // Inner points that can read their offsets from the curve.
    static constexpr int kMaxFollowers = 32;

    // Every curve whose inner points read offsets from it keeps them in a shared block instead.
    static void freezeLiveCurves();
    // Whether the curve's inner points read their offsets from it.
    bool givesInnerOffsets() const { return m_followers != 0; }

protected:
    CDbPointQOR* curvePoint(short i) const;
    // Copies everything but the two ends into `copy`, mapping the inner points.
    void copyDataTo(CurveObject& copy, CopiedPoints const& points) const;

private:
    friend class CDbPointQOR;
    friend class CDbGroupObject;
    friend class GabaritObject;

    // The offsets of start, control and end, six a size, and the number of sizes.
    std::vector<double> endOffsets() const;
    std::size_t followedSizeCount() const;
    // The offset of inner point `step` in the 0-based size, while the curve gives them.
    GeoPoint2D followerDelta(int step, std::size_t size) const;
    // The inner points that read offsets from the curve keep them in a shared block.
    void freeze();
    // The inner points that read offsets from the curve lose them (they go with it).
    void letFollowersGo();
    void forgetFollower(int step);
    void enterLive();
    void leaveLive();

    // What few curves carry: a base control of its own (while de-sized to another size) and
    // the control's offsets, stored right after it in one block (see PackedOffsets).
    struct ControlData
    {
        // Made in room for its offsets too: let go as it was taken.
        static void operator delete(void* memory);
        void* offsets() { return this + 1; }
        void const* offsets() const { return this + 1; }
        // The offset of a 0-based size below offsetCount.
        GeoPoint2D delta(std::size_t size) const;

        // The base control while it differs from the current one, else null.
        std::unique_ptr<GeoPoint2D> base;
        std::uint32_t offsetCount = 0;
        std::uint8_t form = 0;
    };
    // A block with room for `offsetCount` offsets (left unset) in the given form, the base taken
    // from `from`.
    static std::unique_ptr<ControlData> makeControlData(ControlData const* from, std::size_t offsetCount, std::uint8_t form);
    GeoPoint2D controlDelta(std::size_t size) const;
    // The list becomes the control's offsets.
    void storeControlOffsets(std::vector<GeoPoint2D> const& deltas);
    ControlData& controlData();
    void dropEmptyControlData();

    CDbPointQOR* inner(std::size_t k) const
    {
        return m_innerRun ? CurveInnerPoints::runPoint(m_innerFirst, k) : m_innerList[k];
    }
    // Takes `count` points from `points`, letting the old ones' room go.
    void storeInner(CDbPointQOR* const* points, std::size_t count);

    CDbPointQOR* m_start;
    CDbPointQOR* m_end;
    // The inner points: the first of a run (see CurveInnerPoints), else a list of their own.
    union {
        CDbPointQOR* m_innerFirst;
        CDbPointQOR** m_innerList;
    };
    GeoPoint2D m_control;
    std::unique_ptr<ControlData> m_controlData;
    GabaritObject* m_contour;
    // The inner points reading offsets from the curve, one bit a step.
    std::uint32_t m_followers = 0;
    // The curve's place in the list of curves whose points read from them.
    std::uint32_t m_liveSlot = 0;
    // How many inner points there were when they began to read from the curve.
    std::uint8_t m_followedCount = 0;
    bool m_generated;
    bool m_innerRun = false;
    std::uint32_t m_innerCount = 0;
};

// The pattern flavour of a curve: every curve the model makes is one.
class CurveObjectPAT : public CurveObject
{
public:
    CurveObjectPAT(CDbPointQOR* start, GeoPoint2D const& control, CDbPointQOR* end) : CurveObject(start, control, end) {}
    CurveObject* clone(CopiedPoints const& points) const override;
};

} // namespace QorSystem
