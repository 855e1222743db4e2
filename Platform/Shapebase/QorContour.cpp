#include <Shapebase/QorContour.h>

namespace QorSystem {

namespace {

std::size_t const kFirstRoom = 4;

} // namespace

void QorContour::addPoint(QorPointPtr point, QorPointPtr other)
{
    if (!point)
        return;
    // Room for a small contour at once: short lines and pieces take one block a vector.
    if (m_points.empty()) {
        m_points.reserve(kFirstRoom);
        m_others.reserve(kFirstRoom);
    }
    m_points.push_back(std::move(point));
    m_others.push_back(std::move(other));
}

void QorContour::addCurve(boost::shared_ptr<QorCurve> curve)
{
    if (curve)
        m_curves.push_back(curve);
}

} // namespace QorSystem
