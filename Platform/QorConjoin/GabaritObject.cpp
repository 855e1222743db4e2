/*
 * Holds a contour as a closed ring of points, together with the curves, sewings, darts, folds and
 * shirrings on it, and measures the shape the ring encloses. Ring points and curves are not owned
 * and only carry a back pointer to the contour; the other kinds are owned. Each owned kind sits in
 * a vector whose elements also point to their successor, so a change to the vector has to be
 * matched in those links. Curves are indexed by their inner points, which lets the perimeter
 * calculation tell corners from points inside a curve.
 */
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/ControlSkeleton.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/DartContour.h>
#include <QorConjoin/Fold.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/QorShirring.h>
#include <QorConjoin/Sewing.h>
#include <QorGeo/GeoSegment2D.h>

#include <algorithm>
#include <utility>
#include <cmath>

namespace QorSystem {

namespace {

// Shoelace sum: positive for a counter-clockwise ring, negative for a clockwise one. The square
// (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0, which halves to 1.
double ringArea(std::vector<GeoPoint2D> const& ring)
{
    double twice = 0.0;
    for (size_t i = 0; i < ring.size(); ++i) {
        GeoPoint2D const& a = ring[i];
        GeoPoint2D const& b = ring[(i + 1) % ring.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return twice * 0.5;
}

} // namespace

GabaritObject::GabaritObject() : m_next(nullptr), m_group(nullptr), m_selected(false), m_cursor(-1) {}

boost::shared_ptr<ControlSkeleton> GabaritObject::controlSkeleton() const
{
    return ControlSkeleton::of(*this);
}

GabaritObject::~GabaritObject()
{
    // Curves may outlive the contour, so their back pointers have to be cleared.
    letCurvesGo();
}

void GabaritObject::letCurvesGo()
{
    for (CurveObject* curve : m_curves) {
        // A curve that another contour has taken over is left alone, and so is a point whose index
        // names a different curve.
        if (curve && curve->m_contour == this) {
            for (CDbPointQOR* point : curve->innerPoints()) {
                if (point && point->indexCurve() == curve)
                    point->dropIndexCurve();
            }
            curve->m_contour = nullptr;
        }
    }
    m_curveOfPoint.clear();
}

void GabaritObject::addCurve(CurveObject* curve)
{
    m_curves.push_back(curve);
    if (!curve || curve->m_contour == this)
        return;
    // The former contour must let go first, because releaseCurve sets the curve's contour to null.
    if (curve->m_contour)
        curve->m_contour->releaseCurve(curve);
    curve->m_contour = this;
    indexCurve(curve);
}

void GabaritObject::setCurves(std::vector<CurveObject*> const& curves)
{
    // Letting the old curves go first empties the index, so a curve that stays is indexed afresh
    // in the order of the new list.
    letCurvesGo();
    m_curves = curves;
    for (CurveObject* curve : m_curves) {
        if (!curve)
            continue;
        if (curve->m_contour && curve->m_contour != this)
            curve->m_contour->releaseCurve(curve);
        curve->m_contour = this;
        indexCurve(curve);
    }
}

void GabaritObject::indexCurve(CurveObject* curve)
{
    // An earlier curve keeps a point it shares with a later one. A point keeps its curve
    // itself; the contour's table holds only points whose own place another contour's curve
    // has taken.
    for (CDbPointQOR* point : curve->innerPoints()) {
        if (!point || curveOf(point))
            continue;
        if (!point->takeIndexCurve(curve))
            m_curveOfPoint.emplace(point, curve);
    }
}

void GabaritObject::unindexCurve(CurveObject const* curve)
{
    for (CDbPointQOR* point : curve->innerPoints()) {
        if (!point)
            continue;
        if (point->indexCurve() == curve) {
            point->dropIndexCurve();
            continue;
        }
        // An entry naming another curve stays, because the point is shared and that curve was
        // indexed first.
        auto found = m_curveOfPoint.find(point);
        if (found != m_curveOfPoint.end() && found->second == curve)
            m_curveOfPoint.erase(found);
    }
}

void GabaritObject::releaseCurve(CurveObject* curve)
{
    unindexCurve(curve);
    m_curves.erase(std::remove(m_curves.begin(), m_curves.end(), curve), m_curves.end());
    curve->m_contour = nullptr;
}

void GabaritObject::setRing(std::vector<CDbPointQOR*> const& ring)
{
    setRing(std::vector<CDbPointQOR*>(ring));
}

void GabaritObject::setRing(std::vector<CDbPointQOR*>&& ring)
{
    // Old points are let go before new ones are claimed, so a point in both rings ends up
    // belonging here. One that another contour has claimed in the meantime keeps that contour at
    // this step.
    for (CDbPointQOR* p : m_ring) {
        if (p->m_contour == this)
            p->m_contour = nullptr;
    }
    m_ring = std::move(ring);
    size_t n = m_ring.size();
    for (size_t i = 0; i < n; ++i) {
        CDbPointQOR* p = m_ring[i];
        p->m_contour = this;
        p->m_ringIndex = int(i);
    }
    // From -1 the next step of the cursor lands on point 0.
    m_cursor = -1;
}

void GabaritObject::appendToRing(CDbPointQOR* point)
{
    point->m_contour = this;
    point->m_ringIndex = int(m_ring.size());
    m_ring.push_back(point);
}

Sewing* GabaritObject::addSewing(Sewing* sewing)
{
    if (!sewing)
        return sewing;
    // The former last element has to be linked before the new one is stored, while back() still
    // means that former one. The contour then owns the sewing.
    if (!m_sewings.empty())
        m_sewings.back()->m_next = sewing;
    sewing->m_next = nullptr;
    m_sewings.emplace_back(sewing);
    return sewing;
}

DartContour* GabaritObject::addDart(DartContour* dart)
{
    if (!dart)
        return dart;
    if (!m_darts.empty())
        m_darts.back()->m_next = dart;
    dart->m_next = nullptr;
    m_darts.emplace_back(dart);
    return dart;
}

QorShirring* GabaritObject::addShirring(QorShirring* shirring)
{
    if (!shirring)
        return shirring;
    if (!m_shirrings.empty())
        m_shirrings.back()->m_next = shirring;
    shirring->m_next = nullptr;
    m_shirrings.emplace_back(shirring);
    return shirring;
}

QorShirring* GabaritObject::replaceShirring(QorShirring* old, QorShirring* replacement)
{
    auto found = std::find_if(m_shirrings.begin(), m_shirrings.end(),
                              [old](std::unique_ptr<QorShirring> const& s) { return s.get() == old; });
    // With nothing to replace, the new shirring goes to the end; a null replacement leaves the old
    // one in place.
    if (!replacement || found == m_shirrings.end())
        return addShirring(replacement);
    // This destroys the old shirring, to which the one before it may still point, so the links are
    // rebuilt from the vector.
    found->reset(replacement);
    for (size_t i = 0; i < m_shirrings.size(); ++i)
        m_shirrings[i]->m_next = i + 1 < m_shirrings.size() ? m_shirrings[i + 1].get() : nullptr;
    return replacement;
}

QorShirring* GabaritObject::SHR_gabBeFirstShirring() const
{
    return m_shirrings.empty() ? nullptr : m_shirrings.front().get();
}

std::vector<QorShirring*> GabaritObject::shirrings() const
{
    std::vector<QorShirring*> all;
    for (auto const& shirring : m_shirrings)
        all.push_back(shirring.get());
    return all;
}

void GabaritObject::removeDart(DartContour* dart)
{
    auto found = std::find_if(m_darts.begin(), m_darts.end(),
                              [dart](std::unique_ptr<DartContour> const& d) { return d.get() == dart; });
    if (found == m_darts.end())
        return;
    m_darts.erase(found);
    for (size_t i = 0; i < m_darts.size(); ++i)
        m_darts[i]->m_next = i + 1 < m_darts.size() ? m_darts[i + 1].get() : nullptr;
}

Fold* GabaritObject::addFold(Fold* fold)
{
    if (!fold)
        return fold;
    if (!m_folds.empty())
        m_folds.back()->m_next = fold;
    fold->m_next = nullptr;
    fold->m_contour = this;
    m_folds.emplace_back(fold);
    return fold;
}

Fold* GabaritObject::PLI_havingFirstFoldGab() const
{
    return m_folds.empty() ? nullptr : m_folds.front().get();
}

Fold* GabaritObject::PLI_havingGabEndNext(Fold const* fold) const
{
    return fold ? fold->PLI_next() : nullptr;
}

std::vector<Fold*> GabaritObject::folds() const
{
    std::vector<Fold*> result;
    for (auto const& fold : m_folds)
        result.push_back(fold.get());
    return result;
}

Fold* GabaritObject::foldById(long identifier) const
{
    for (auto const& fold : m_folds) {
        if (fold->identifier() == identifier)
            return fold.get();
    }
    return nullptr;
}

Fold* GabaritObject::foldOf(CDbPointQOR const* point) const
{
    for (auto const& fold : m_folds) {
        if (fold->holds(point))
            return fold.get();
    }
    return nullptr;
}

DartContour* GabaritObject::pICGabGetPremiereDart() const
{
    return m_darts.empty() ? nullptr : m_darts.front().get();
}

std::vector<DartContour*> GabaritObject::darts() const
{
    std::vector<DartContour*> result;
    for (auto const& dart : m_darts)
        result.push_back(dart.get());
    return result;
}

DartContour* GabaritObject::dartById(long identifier) const
{
    for (auto const& dart : m_darts) {
        if (dart->identifier() == identifier)
            return dart.get();
    }
    return nullptr;
}

DartContour* GabaritObject::dartOf(CDbPointQOR const* point) const
{
    for (auto const& dart : m_darts) {
        if (dart->holds(point))
            return dart.get();
    }
    return nullptr;
}

Sewing* GabaritObject::firstSewing() const
{
    return m_sewings.empty() ? nullptr : m_sewings.front().get();
}

std::vector<Sewing*> GabaritObject::sewings() const
{
    std::vector<Sewing*> result;
    for (auto const& sewing : m_sewings)
        result.push_back(sewing.get());
    return result;
}

CDbPointQOR* GabaritObject::gabaritFirstContourVector() const
{
    if (m_ring.empty())
        return nullptr;
    // The cursor is shared by all walks over this contour, even through const access, so one walk
    // must end before another starts.
    m_cursor = 0;
    return m_ring.front();
}

CDbPointQOR* GabaritObject::gabaritNextContourVector() const
{
    if (m_ring.empty())
        return nullptr;
    // After the last point comes the first again, so a walk over a filled ring gets no null at its
    // end and must stop by itself.
    m_cursor = (m_cursor + 1) % int(m_ring.size());
    return m_ring[size_t(m_cursor)];
}

void GabaritObject::gabaritAddCurrentContourVector(CDbPointQOR const* point) const
{
    auto it = std::find(m_ring.begin(), m_ring.end(), point);
    if (it != m_ring.end())
        m_cursor = int(it - m_ring.begin());
}

double GabaritObject::signedArea() const
{
    return ringArea(polygon());
}

bool GabaritObject::isPolygon() const
{
    // The area is signed, so a figure of eight whose loops cancel out fails here as well as a flat
    // ring.
    return m_ring.size() >= 3 && std::fabs(signedArea()) > 1e-12;
}

bool GabaritObject::isClockwiseRotation() const
{
    // A ring without area counts as counter-clockwise.
    return signedArea() < 0.0;
}

CurveObject* GabaritObject::curveOf(CDbPointQOR const* point) const
{
    if (!point)
        return nullptr;
    // The table comes first: it holds points whose own index names a curve of another contour, and
    // that index would give no answer here.
    if (!m_curveOfPoint.empty()) {
        auto found = m_curveOfPoint.find(point);
        if (found != m_curveOfPoint.end())
            return found->second;
    }
    CurveObject const* own = point->indexCurve();
    return own && own->m_contour == this ? const_cast<CurveObject*>(own) : nullptr;
}

bool GabaritObject::isIntermediateInGabaritCurve(CDbPointQOR const* point) const
{
    return curveOf(point) != nullptr;
}

bool GabaritObject::isInPolygon(GeoPoint2D const* point, bool* onEdge) const
{
    // Set before any return, so the caller can read it whatever happens.
    if (onEdge)
        *onEdge = false;
    std::vector<GeoPoint2D> ring = polygon();
    if (!point || ring.size() < 3)
        return false;
    for (size_t i = 0; i < ring.size(); ++i) {
        // The border is settled before the crossing count, which is unreliable for points lying on
        // an edge.
        if (GeoSegment2D(ring[i], ring[(i + 1) % ring.size()]).distance(*point) <= kEpsilonMinus6) {
            if (onEdge)
                *onEdge = true;
            return true;
        }
    }
    bool inside = false;
    double px = point->x();
    double py = point->y();
    // Counts the edges crossed by a ray towards greater x; an odd number means inside. Comparing
    // with > on both ends keeps the parity right where the ray meets a corner, and skips level
    // edges, so yj - yi is not zero in the division. In the square from (0,0) to (4,4), the ray
    // from (1,2) crosses only the edge x = 4.
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        double xi = ring[i].x(), yi = ring[i].y();
        double xj = ring[j].x(), yj = ring[j].y();
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

namespace {
// The unit normal at ring point i, into a ring that turns as `clockwise` says.
GeoPoint2D normalAt(std::vector<CDbPointQOR*> const& ring, std::size_t i, bool clockwise)
{
    std::size_t const n = ring.size();
    // The chord between both neighbours stands for the direction at the point; adding n - 1
    // instead of subtracting 1 keeps the unsigned index from wrapping below zero.
    GeoPoint2D along = ring[(i + 1) % n]->position() - ring[(i + n - 1) % n]->position();
    double length = along.module();
    if (length == 0.0)
        return GeoPoint2D();
    // Left of the walking direction is inside for a counter-clockwise ring.
    GeoPoint2D left(-along.y() / length, along.x() / length);
    return clockwise ? -left : left;
}
} // namespace

GeoPoint2D GabaritObject::inwardNormal(CDbPointQOR const* point) const
{
    auto it = std::find(m_ring.begin(), m_ring.end(), point);
    if (it == m_ring.end() || m_ring.size() < 3)
        return GeoPoint2D();
    return normalAt(m_ring, std::size_t(it - m_ring.begin()), isClockwiseRotation());
}

std::vector<GeoPoint2D> GabaritObject::inwardNormals() const
{
    std::vector<GeoPoint2D> normals(m_ring.size());
    if (m_ring.size() < 3)
        return normals;
    // The turning direction needs the area of the whole ring, so it is worked out once instead of
    // for each point, as repeated calls of inwardNormal would do.
    bool const clockwise = isClockwiseRotation();
    for (std::size_t i = 0; i < m_ring.size(); ++i)
        normals[i] = normalAt(m_ring, i, clockwise);
    return normals;
}

void GabaritObject::areaAndPerimeterOfGabaritGrade(NumberBreakIndex const& size, double* area, double* straight,
                                                   double* curved, double* unused) const
{
    std::vector<GeoPoint2D> ring = polygon(size);
    double curvedLength = 0.0;
    double straightLength = 0.0;
    std::vector<GeoPoint2D> turns;
    for (size_t i = 0; i < ring.size(); ++i) {
        curvedLength += ring[i].distance(ring[(i + 1) % ring.size()]);
        // Points inside a curve are left out here, so the straight length joins the rest by chords
        // while the curved one follows every ring point. For (0,0), a curve point (3,4) and (6,0),
        // curved is 5 + 5 + 6 = 16 and straight is 6 + 6 = 12.
        if (!curveOf(m_ring[i]))
            turns.push_back(ring[i]);
    }
    for (size_t i = 0; i < turns.size() && turns.size() > 1; ++i)
        straightLength += turns[i].distance(turns[(i + 1) % turns.size()]);
    if (area)
        *area = std::fabs(ringArea(ring));
    if (straight)
        *straight = straightLength;
    if (curved)
        *curved = curvedLength;
    if (unused)
        *unused = 0.0;
}

std::vector<GeoPoint2D> GabaritObject::polygon() const
{
    std::vector<GeoPoint2D> ring;
    for (CDbPointQOR* p : m_ring)
        ring.push_back(p->position());
    return ring;
}

std::vector<GeoPoint2D> GabaritObject::polygon(NumberBreakIndex const& size) const
{
    std::vector<GeoPoint2D> ring;
    for (CDbPointQOR* p : m_ring) {
        GeoPoint2D at;
        p->transferGradationInAbsoluteSpeed(size, &at);
        ring.push_back(at);
    }
    return ring;
}

} // namespace QorSystem
