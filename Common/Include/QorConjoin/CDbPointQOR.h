#pragma once

#include <QorConjoin/DbTypes.h>
#include <QorConjoin/PointFeature.h>
#include <QorGeo/GeoPoint2D.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace QorSystem {

class CurveInnerGrading;
class CurveObject;
class GabaritObject;
class GradationData;
class IrregularGradationData;

// A point of the older database. Its GeoPoint2D part is the current position (the base
// size, or the size the group is de-sized to); the base position is kept apart only while it
// differs. Grading is one offset per 0-based size index from the base position, (0, 0) at the
// base size. What few points carry (offsets, a curve's shared offsets, an irregular table, a
// base position of its own) sits in one block made when first needed. An inner point of a
// generated curve of few points reads its offsets from the curve itself (see CurveObject).
class CDbPointQOR : public GeoPoint2D, public PointFeature
{
public:
    // Point types.
    enum Type { NoType = 0, TurnPoint = 1, CurveInnerPoint = 3 };

    CDbPointQOR();
    CDbPointQOR(double x, double y, int type = TurnPoint);
    // Copies the data; the copy belongs to no chain and no contour.
    CDbPointQOR(CDbPointQOR const& other);
    CDbPointQOR& operator=(CDbPointQOR const&) = delete;
    ~CDbPointQOR() override;
    // Points come from a pool of their own: no allocator's header per point.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size);

    virtual CDbPointQOR* clone() const;
    // Deletes a point that belongs to no group and sets the pointer to null.
    static void destroyVectorObject(CDbPointQOR** point);

    int number() const { return m_number; }
    void setNumber(int number) { m_number = number; }
    int type() const { return m_type; }
    void setType(int type) { m_type = static_cast<std::int8_t>(type); }

    // Moves the point at the base size (current and base position together).
    void setPosition(GeoPoint2D const& position);
    GeoPoint2D position() const { return GeoPoint2D(x(), y()); }
    GeoPoint2D basePosition() const;
    // Moves the current position only (de-sizing).
    void setCurrentPosition(GeoPoint2D const& position);

    // The offsets, one per 0-based size (kept as plain pairs of numbers, a third smaller).
    std::vector<GeoPoint2D> grading() const;
    std::size_t gradingCount() const;
    void setGrading(std::vector<GeoPoint2D> const& deltas);
    // An inner point of a generated curve takes its offsets from the curve's, shared by the
    // curve's inner points, until it is given its own.
    void followCurveGrading(std::shared_ptr<CurveInnerGrading const> const& grading, int step);
    // The offset of a 0-based size: the irregular table's when there is one, else the
    // grading's; (0, 0) for a size without offset.
    GeoPoint2D delta(t_0_Based index) const;
    bool isGraded() const;

    // The point's own irregular table, or null.
    IrregularGradationData const* irregularGradation() const;
    void setIrregularGradation(IrregularGradationData const* table);

    // Writes base + offset of the size into `position`.
    void transferGradationInAbsoluteSpeed(NumberBreakIndex const& size, GeoPoint2D* position) const;
    // Fills the table with the point's offsets, one per size of the grading.
    void generatesGradationIrregular(GradationData const* grading, IrregularGradationData* table) const;

    // Distance from a point to the segment a-b.
    static double vectorToSegmentDistance(GeoPoint2D const* point, GeoPoint2D const* a, GeoPoint2D const* b);
    // The strokes of a user notch at `at` pointing along `direction`, as point pairs in
    // document coordinates; a direction of zero length counts as the x axis.
    static std::vector<std::pair<GeoPoint2D, GeoPoint2D>> getNotchSegments(GeoPoint2D const& at,
                                                                           GeoPoint2D const& direction,
                                                                           NotchInside const& inside);

    // Contour ring links: the contour holding the point and its neighbours there.
    GabaritObject* contour() const { return m_contour; }
    CDbPointQOR* previousContourVector() const { return gabaritNeighborContourVector(false); }
    CDbPointQOR* nextContourVector() const { return gabaritNeighborContourVector(true); }
    // The next neighbour on the contour (true) or the previous one (false).
    CDbPointQOR* gabaritNeighborContourVector(bool forward) const;
    // The next (true) or previous neighbour on the contour that is not an inner point of one
    // of its curves; null off a contour.
    CDbPointQOR* gabaritContourVectorNeighborPoint(bool forward) const;

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    // Template points of an import are temporary.
    bool isTemporary() const { return m_temporary; }
    void setTemporary(bool temporary) { m_temporary = temporary; }

    // Moves the base and current positions by a vector.
    void translate(GeoPoint2D const& offset);
    // Turns positions and offsets about a centre.
    void rotate(double degrees, GeoPoint2D const& centre);
    // Mirrors positions and offsets about the line through a and b.
    void mirror(GeoPoint2D const& a, GeoPoint2D const& b);

private:
    friend class CDbGroupObject;
    friend class CurveObject;
    friend class GabaritObject;

    // The rare data, its offsets stored right after it (see PackedOffsets): the features'
    // block, of the point's own kind.
    struct Extra;
    static std::unique_ptr<Extra> makeExtra(Extra const* from, std::size_t offsetCount, std::uint8_t form);
    // The block, or null while the point has none of it.
    Extra* ext() const;
    static void* offsetsOf(Extra* extra);
    static void const* offsetsOf(Extra const* extra);
    // The block's own offset of a 0-based size below its count.
    static GeoPoint2D ownOffset(Extra const& extra, std::size_t size);
    // The block, made (empty) when missing.
    Extra& extra();
    // The block with room for exactly `count` offsets in the given form (see PackedOffsets), the rest kept.
    Extra& extraWithOffsets(std::size_t count, std::uint8_t form);
    // The list becomes the point's own offsets (no curve's any more).
    void storeOffsets(std::vector<GeoPoint2D> const& deltas);
    // Lets the block go once it holds nothing.
    void dropEmptyExtra();
    bool hasOwnBase() const;

    // The shared offsets become the point's own.
    void ownGrading();
    // The shared offsets, without a word to the curves reading this point's offsets.
    void keepCurveGrading(std::shared_ptr<CurveInnerGrading const> const& grading, int step);
    // Takes its offsets from the curve, inner point `step` of it, from now on; false (and
    // nothing changed) when the point's index names another curve.
    bool followCurve(CurveObject* curve, int step);
    // What followCurve lets go first: the curve followed before and the point's own offsets.
    void dropOffsetsForCurve();
    // The curve whose offsets the point takes, or null.
    CurveObject* followedCurve() const { return m_followsCurve ? m_curve : nullptr; }
    // The curve of the point in its contour's index, or null.
    CurveObject const* indexCurve() const { return m_indexesCurve ? m_curve : nullptr; }
    // Takes `curve` as its index curve; false when the point's one curve is another.
    bool takeIndexCurve(CurveObject* curve);
    void dropIndexCurve();
    // No longer takes offsets from its curve, without a word to the curve.
    void dropFollowedCurve();
    // No longer takes its offsets from a curve (and has none of them).
    void stopFollowingCurve();
    // Before the offsets change: the curves that read this point's offsets keep theirs.
    void offsetsWillChange();
    // Turns every offset and the irregular table's by a linear map.
    void turnOffsets(std::function<GeoPoint2D(GeoPoint2D const&)> const& turn);

    // The small fields first, in the room PointFeature leaves after its flags.
    std::int8_t m_type;
    std::uint8_t m_selected : 1;
    std::uint8_t m_temporary : 1;
    // An end of a curve whose inner points may read this point's offsets.
    std::uint8_t m_curveEnd : 1;
    // The place among the inner points of the followed curve.
    std::uint8_t m_curveStep : 5;
    // What m_curve is to the point: its curve in its contour's curve index (see
    // GabaritObject), the curve whose offsets it takes, or both.
    std::uint8_t m_indexesCurve : 1;
    std::uint8_t m_followsCurve : 1;
    int m_number;
    // The place in its contour's ring.
    int m_ringIndex;
    GabaritObject* m_contour;
    // One curve for both roles: where a point's index curve and followed curve would
    // differ, the index goes to the contour's table and the offsets to the point's block.
    CurveObject* m_curve;
};

// The pattern flavour of a point: every point the model makes is one.
class CDbPointPAT : public CDbPointQOR
{
public:
    CDbPointPAT() {}
    CDbPointPAT(double x, double y, int type = TurnPoint) : CDbPointQOR(x, y, type) {}
    CDbPointPAT(CDbPointPAT const& other) = default;
    CDbPointQOR* clone() const override { return new CDbPointPAT(*this); }
    // `count` new points at the origin of that type, side by side in memory, where a curve
    // keeps them in less room (see CurveInnerPoints); each one is deleted as any other.
    static std::vector<CDbPointQOR*> newRun(std::size_t count, int type);
};

} // namespace QorSystem
