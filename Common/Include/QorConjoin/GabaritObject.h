#pragma once

#include <QorConjoin/DbTypes.h>
#include <QorGeo/GeoPoint2D.h>

#include <boost/shared_ptr.hpp>

#include <memory>
#include <unordered_map>
#include <vector>

namespace QorSystem {

class CDbGroupObject;
class CDbPointQOR;
class ControlSkeleton;
class CurveObject;
class DartContour;
class QorShirring;
class Fold;
class Sewing;

// A contour: a closed ring of every vertex, inner curve points included, with the curve
// spans that run along it. The points and curves belong to the group; the contour sets the
// points' ring links and keeps an index from each inner point to its curve, which follows
// every change of the curves' inner points. A curve runs along one contour at a time.
class GabaritObject
{
public:
    GabaritObject();
    virtual ~GabaritObject();
    GabaritObject(GabaritObject const&) = delete;
    GabaritObject& operator=(GabaritObject const&) = delete;

    // The ring, in order, without repeating the first point.
    std::vector<CDbPointQOR*> const& points() const { return m_ring; }
    void setRing(std::vector<CDbPointQOR*> const& ring);
    void setRing(std::vector<CDbPointQOR*>&& ring);
    // Builds the ring a point at a time: room for `count` more points; a point appended
    // takes its place at the ring's end.
    void reserveRing(std::size_t count) { m_ring.reserve(m_ring.size() + count); }
    void appendToRing(CDbPointQOR* point);
    // The cut line's ring while the ring holds the seam line (empty otherwise).
    std::vector<CDbPointQOR*> const& cutRing() const { return m_cutRing; }
    void setCutRing(std::vector<CDbPointQOR*> const& ring) { m_cutRing = ring; }
    int pointCount() const { return static_cast<int>(m_ring.size()); }
    std::vector<CurveObject*> const& curves() const { return m_curves; }
    void addCurve(CurveObject* curve);
    void setCurves(std::vector<CurveObject*> const& curves);
    // The group that holds the contour, null before it is added to one.
    CDbGroupObject* group() const { return m_group; }
    // The frame skeleton of the contour, derived from the frame sets of the group's document:
    // null when no frame of a set names the group or the contour is not its main one.
    virtual boost::shared_ptr<ControlSkeleton> controlSkeleton() const;
    // The next contour of the group.
    GabaritObject* nextGabarit() const { return m_next; }
    // Seam lines: the contour takes the sewing and appends it to its chain.
    Sewing* addSewing(Sewing* sewing);
    Sewing* firstSewing() const;
    std::vector<Sewing*> sewings() const;
    // Darts: the contour takes the dart and appends it to its chain.
    DartContour* addDart(DartContour* dart);
    // Takes the dart out of the chain and deletes it.
    void removeDart(DartContour* dart);
    DartContour* pICGabGetPremiereDart() const;
    std::vector<DartContour*> darts() const;
    // Shirrings: the contour takes the shirring and appends it to its chain.
    QorShirring* addShirring(QorShirring* shirring);
    // Puts the replacement in the old shirring's place in the chain and deletes the old one;
    // without the old one in the chain the replacement is appended.
    QorShirring* replaceShirring(QorShirring* old, QorShirring* replacement);
    QorShirring* SHR_gabBeFirstShirring() const;
    std::vector<QorShirring*> shirrings() const;
    // The dart with that identifier, or the one holding the point; null when none.
    DartContour* dartById(long identifier) const;
    DartContour* dartOf(CDbPointQOR const* point) const;
    // Pleats: the contour takes the fold and appends it to its chain.
    Fold* addFold(Fold* fold);
    Fold* PLI_havingFirstFoldGab() const;
    Fold* PLI_havingGabEndNext(Fold const* fold) const;
    std::vector<Fold*> folds() const;
    // The fold with that identifier, or the one holding the point; null when none.
    Fold* foldById(long identifier) const;
    Fold* foldOf(CDbPointQOR const* point) const;

    // Point walk: the first point, then the next one (back to the first after the last).
    CDbPointQOR* gabaritFirstContourVector() const;
    CDbPointQOR* gabaritNextContourVector() const;
    // Makes `point` the current point of the walk.
    void gabaritAddCurrentContourVector(CDbPointQOR const* point) const;

    // Whether the ring turns clockwise (x right, y up).
    bool isClockwiseRotation() const;
    double signedArea() const;
    // Whether the ring is a polygon: at least three points enclosing an area.
    bool isPolygon() const;
    // Whether the point is an inner point of one of the contour's curves.
    bool isIntermediateInGabaritCurve(CDbPointQOR const* point) const;
    // The curve that has `point` as an inner point, or null.
    CurveObject* curveOf(CDbPointQOR const* point) const;
    // Whether a position lies inside the ring; `onEdge`, when given, tells whether it lies
    // on an edge within 1e-6 (such a point counts as inside).
    bool isInPolygon(GeoPoint2D const* point, bool* onEdge = nullptr) const;
    // The unit normal at a ring point, pointing into the contour.
    GeoPoint2D inwardNormal(CDbPointQOR const* point) const;
    // The inward normals of every ring point, in ring order, in one pass over the ring.
    std::vector<GeoPoint2D> inwardNormals() const;
    // Area, perimeter through the turn points, perimeter through every point, and 0.
    void areaAndPerimeterOfGabaritGrade(NumberBreakIndex const& size, double* area, double* straight, double* curved,
                                        double* unused) const;
    // Current positions of the ring.
    std::vector<GeoPoint2D> polygon() const;
    // Positions of the ring in one size.
    std::vector<GeoPoint2D> polygon(NumberBreakIndex const& size) const;

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }

private:
    friend class CDbGroupObject;
    friend class CDbPointQOR;
    friend class CurveObject;

    // The index: a curve's inner points in, out; a curve leaving the contour (destroyed, or
    // taken by another contour).
    void indexCurve(CurveObject* curve);
    void unindexCurve(CurveObject const* curve);
    void releaseCurve(CurveObject* curve);
    // Every curve leaves the contour and the index (the curves stay in m_curves).
    void letCurvesGo();

    std::vector<CDbPointQOR*> m_ring;
    std::vector<CDbPointQOR*> m_cutRing;
    std::vector<CurveObject*> m_curves;
    // Each inner point of the curves goes to the first curve of m_curves that holds it: kept in
    // the point itself (CDbPointQOR::indexCurve), here only when the point's one curve is
    // another (another contour's, or one whose offsets it takes).
    std::unordered_map<CDbPointQOR const*, CurveObject*> m_curveOfPoint;
    std::vector<std::unique_ptr<Sewing>> m_sewings;
    std::vector<std::unique_ptr<DartContour>> m_darts;
    std::vector<std::unique_ptr<QorShirring>> m_shirrings;
    std::vector<std::unique_ptr<Fold>> m_folds;
    GabaritObject* m_next;
    CDbGroupObject* m_group;
    bool m_selected;
    mutable int m_cursor;
};

} // namespace QorSystem
