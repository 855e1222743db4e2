/*
 * Measures a curve as the sum of its straight segments; fewer than two points give zero.
 */
#include <QorGeo/GeoCurve.h>

namespace QorSystem {

double GeoCurve::length() const
{
    double total = 0.0;
    for (size_t i = 1; i < m_points.size(); ++i)
        total += m_points[i - 1].distance(m_points[i]);
    return total;
}

} // namespace QorSystem
