#include <Shapebase/QorCurve.h>

namespace QorSystem {

QorCurve::QorCurve(QorPointPtr p1, QorPointPtr p2) : m_p1(p1), m_p2(p2)
{
    GeoPoint2D middle;
    if (p1 && p2)
        middle = (*p1 + *p2) * 0.5;
    m_control.reset(new QorPoint(middle.x(), middle.y(), QorPoint::ControlPoint));
}

} // namespace QorSystem
