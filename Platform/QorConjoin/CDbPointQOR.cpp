#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/GradationData.h>
#include <QorGeo/GeoLine2D.h>
#include <QorGeo/GeoSegment2D.h>

namespace QorSystem {

CDbPointQOR::CDbPointQOR() : CDbPointQOR(0.0, 0.0, NoType) {}

CDbPointQOR::CDbPointQOR(double x, double y, int type)
    : GeoPoint2D(x, y), m_base{x, y}, m_number(0), m_type(type), m_curveStep(0), m_selected(false), m_temporary(false),
      m_nextVector(nullptr), m_contour(nullptr), m_previousContour(nullptr), m_nextContour(nullptr)
{
}

CDbPointQOR::CDbPointQOR(CDbPointQOR const& other)
    : GeoPoint2D(other), PointFeature(other), m_base(other.m_base), m_number(other.m_number), m_type(other.m_type),
      m_grading(other.m_grading), m_curveGrading(other.m_curveGrading),
      m_irregular(other.m_irregular ? new IrregularGradationData(*other.m_irregular) : nullptr),
      m_curveStep(other.m_curveStep), m_selected(other.m_selected), m_temporary(other.m_temporary), m_nextVector(nullptr), m_contour(nullptr),
      m_previousContour(nullptr), m_nextContour(nullptr)
{
    // The punch symbol is the point's own.
    if (other.punchFeature())
        setPunchFeature(boost::shared_ptr<PunchFeature>(new PunchFeature(*other.punchFeature())));
}

CDbPointQOR::~CDbPointQOR() {}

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
    setBase(position);
}

std::vector<GeoPoint2D> CDbPointQOR::grading() const
{
    std::vector<GeoPoint2D> deltas;
    if (m_curveGrading) {
        deltas.reserve(m_curveGrading->sizeCount());
        for (std::size_t s = 0; s < m_curveGrading->sizeCount(); ++s)
            deltas.push_back(m_curveGrading->delta(std::size_t(m_curveStep), s));
        return deltas;
    }
    deltas.reserve(m_grading.size());
    for (Offset const& d : m_grading)
        deltas.emplace_back(d.x, d.y);
    return deltas;
}

std::size_t CDbPointQOR::gradingCount() const
{
    return m_curveGrading ? m_curveGrading->sizeCount() : m_grading.size();
}

void CDbPointQOR::followCurveGrading(std::shared_ptr<CurveInnerGrading const> const& grading, int step)
{
    m_curveGrading = grading;
    m_curveStep = step;
    std::vector<Offset>().swap(m_grading);
}

void CDbPointQOR::ownGrading()
{
    if (m_curveGrading)
        setGrading(grading());
}

void CDbPointQOR::setGrading(std::vector<GeoPoint2D> const& deltas)
{
    m_curveGrading.reset();
    std::vector<Offset> offsets;
    offsets.reserve(deltas.size());
    for (GeoPoint2D const& d : deltas)
        offsets.push_back(Offset{d.x(), d.y()});
    m_grading.swap(offsets);
}

GeoPoint2D CDbPointQOR::delta(t_0_Based index) const
{
    if (!index.ValidIndex())
        return GeoPoint2D();
    if (m_irregular)
        return m_irregular->getGradation(index);
    if (m_curveGrading)
        return m_curveGrading->delta(std::size_t(m_curveStep), std::size_t(index.value));
    if (size_t(index.value) < m_grading.size())
        return GeoPoint2D(m_grading[size_t(index.value)].x, m_grading[size_t(index.value)].y);
    return GeoPoint2D();
}

bool CDbPointQOR::isGraded() const
{
    for (std::size_t s = 0; m_curveGrading && s < m_curveGrading->sizeCount(); ++s) {
        if (m_curveGrading->delta(std::size_t(m_curveStep), s) != GeoPoint2D())
            return true;
    }
    for (Offset const& d : m_grading) {
        if (GeoPoint2D(d.x, d.y) != GeoPoint2D())
            return true;
    }
    return m_irregular != nullptr;
}

void CDbPointQOR::setIrregularGradation(IrregularGradationData const* table)
{
    m_irregular.reset(table ? new IrregularGradationData(*table) : nullptr);
}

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

CDbPointQOR* CDbPointQOR::gabaritNeighborContourVector(bool forward) const
{
    return forward ? m_nextContour : m_previousContour;
}

CDbPointQOR* CDbPointQOR::gabaritContourVectorNeighborPoint(bool forward) const
{
    CDbPointQOR* point = gabaritNeighborContourVector(forward);
    while (point && point != this && m_contour && m_contour->isIntermediateInGabaritCurve(point))
        point = point->gabaritNeighborContourVector(forward);
    return point;
}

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
    setBase(basePosition() + offset);
}

void CDbPointQOR::rotate(double degrees, GeoPoint2D const& centre)
{
    GeoPoint2D current = position().rotated(degrees, centre);
    set(current.x(), current.y());
    setBase(basePosition().rotated(degrees, centre));
    ownGrading();
    for (Offset& d : m_grading) {
        GeoPoint2D const turned = GeoPoint2D(d.x, d.y).rotated(degrees, GeoPoint2D::origin());
        d = Offset{turned.x(), turned.y()};
    }
    if (m_irregular) {
        for (short i = 0; i < m_irregular->count(); ++i)
            m_irregular->setGradation(i, m_irregular->getGradation(i).rotated(degrees, GeoPoint2D::origin()));
    }
    if (notchDirectionX() != 0.0f || notchDirectionY() != 0.0f) {
        GeoPoint2D u = GeoPoint2D(notchDirectionX(), notchDirectionY()).rotated(degrees, GeoPoint2D::origin());
        setNotchDirection(float(u.x()), float(u.y()));
    }
}

void CDbPointQOR::mirror(GeoPoint2D const& a, GeoPoint2D const& b)
{
    GeoLine2D axis(a, b);
    GeoLine2D direction(GeoPoint2D::origin(), b - a);
    GeoPoint2D current = axis.mirror(position());
    set(current.x(), current.y());
    setBase(axis.mirror(basePosition()));
    ownGrading();
    for (Offset& d : m_grading) {
        GeoPoint2D const mirrored = direction.mirror(GeoPoint2D(d.x, d.y));
        d = Offset{mirrored.x(), mirrored.y()};
    }
    if (m_irregular) {
        for (short i = 0; i < m_irregular->count(); ++i)
            m_irregular->setGradation(i, direction.mirror(m_irregular->getGradation(i)));
    }
    if (notchDirectionX() != 0.0f || notchDirectionY() != 0.0f) {
        GeoPoint2D u = direction.mirror(GeoPoint2D(notchDirectionX(), notchDirectionY()));
        setNotchDirection(float(u.x()), float(u.y()));
    }
    NotchInside turned = notchInside();
    turned.turnOver();
    setNotchInside(turned);
}

} // namespace QorSystem
