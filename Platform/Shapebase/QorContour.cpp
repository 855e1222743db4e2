#include <Shapebase/QorContour.h>

namespace QorSystem {

namespace {

std::size_t const kFirstRoom = 4;

} // namespace

void QorContour::addPoint(QorPointPtr point, QorPointPtr other)
{
    if (!point)
        return;
    // Room for a small contour at once: short lines and pieces take one block.
    if (m_points.empty())
        m_points.reserve(kFirstRoom);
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
