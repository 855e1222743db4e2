#include <Shapebase/QorContour.h>

namespace QorSystem {

void QorContour::addPoint(QorPointPtr point, QorPointPtr other)
{
    if (!point)
        return;
    if (other) {
        m_others.resize(m_points.size());
        m_others.push_back(std::move(other));
    }
    m_points.push_back(std::move(point));
}

std::vector<QorPointPtr> QorContour::otherPoints() const
{
    std::vector<QorPointPtr> others(m_others);
    others.resize(m_points.size());
    return others;
}

void QorContour::addCurve(boost::shared_ptr<QorCurve> curve)
{
    if (curve)
        m_curves.push_back(curve);
}

} // namespace QorSystem
