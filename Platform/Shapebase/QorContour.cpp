#include <Shapebase/QorContour.h>

namespace QorSystem {

void QorContour::addPoint(QorPointPtr point, QorPointPtr other)
{
    if (!point)
        return;
    m_points.push_back(std::move(point));
    m_others.push_back(std::move(other));
}

void QorContour::addCurve(boost::shared_ptr<QorCurve> curve)
{
    if (curve)
        m_curves.push_back(curve);
}

} // namespace QorSystem
