#include <QorConjoin/PointFeature.h>
#include <QorGeo/GeoConstants.h>

#include <cmath>

namespace QorSystem {

PunchFeature::PunchFeature() : m_rotation(0.0)
{
    for (float& v : m_values)
        v = 0.0f;
}

void PunchFeature::setValue(int i, float v)
{
    if (i >= 0 && i < kValueCount)
        m_values[i] = v;
}

boost::shared_ptr<PunchFeature> PunchFeature::drillHole()
{
    boost::shared_ptr<PunchFeature> symbol(new PunchFeature);
    symbol->setValue(PlusCross, 0.6f);
    symbol->setValue(Octagon, 0.3f);
    return symbol;
}

void PunchFeature::rotationPunchHole(PunchFeature const& feature, double* x, double* y)
{
    if (!x || !y)
        return;
    double a = feature.m_rotation * kDegToRad;
    double c = std::cos(a);
    double s = std::sin(a);
    double rx = *x * c - *y * s;
    double ry = *x * s + *y * c;
    *x = rx;
    *y = ry;
}

void NotchInside::turnOver()
{
    for (Stroke& stroke : m_strokes) {
        stroke.first = GeoPoint2D(stroke.first.x(), -stroke.first.y());
        stroke.second = GeoPoint2D(stroke.second.x(), -stroke.second.y());
    }
}

PointFeature::PointFeature()
    : m_featureCode(NoFeature), m_ux(0.0f), m_uy(0.0f), m_uz(0.0f), m_notchValue1(0.0), m_notchValue2(0.0),
      m_marker(false), m_match(false)
{
}

bool PointFeature::isNotch() const
{
    return m_featureCode == SingleNotch || m_featureCode == DoubleNotch || m_featureCode == VNotch
           || m_featureCode == UserNotch;
}

bool PointFeature::isNotchOriented() const
{
    return isNotch() && (m_ux != 0.0f || m_uy != 0.0f);
}

bool PointFeature::vectorIsNotchOrPunchHole(PointFeature const* feature)
{
    return feature && (feature->isNotch() || feature->isPunchHole());
}

} // namespace QorSystem
