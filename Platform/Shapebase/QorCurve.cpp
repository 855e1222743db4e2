/*
 * Places a new curve's control point midway between its ends: (0, 0) and (4, 2) give (2, 1). With
 * an end missing, the default position is used.
 */
#include <Shapebase/QorCurve.h>

#include <boost/make_shared.hpp>

#include <utility>

namespace QorSystem {

QorCurve::QorCurve(QorPointPtr p1, QorPointPtr p2) : m_p1(std::move(p1)), m_p2(std::move(p2))
{
    GeoPoint2D middle;
    if (m_p1 && m_p2)
        middle = (*m_p1 + *m_p2) * 0.5;
    m_control = boost::make_shared<QorPoint>(middle.x(), middle.y(), QorPoint::ControlPoint);
}

} // namespace QorSystem
