#pragma once

#include <Shapebase/QorCurve.h>

#include <vector>

namespace QorSystem {

// A chain of points handed to the piece editor, with the curves that run between its
// points: the points strictly between a curve's two ends are the curve's inner points.
class QorContour
{
public:
    QorContour() {}

    // Appends a point; `other`, a companion point, is kept beside it.
    void addPoint(QorPointPtr point, QorPointPtr other = QorPointPtr());
    void addCurve(boost::shared_ptr<QorCurve> curve);

    std::vector<QorPointPtr> const& points() const { return m_points; }
    // The companion points, one for each point (null where none was given).
    std::vector<QorPointPtr> otherPoints() const;
    std::vector<boost::shared_ptr<QorCurve>> const& curves() const { return m_curves; }
    // Lets the point at `index` go, for a builder done with it: its place holds null.
    void releasePoint(std::size_t index) { m_points[index].reset(); }

private:
    std::vector<QorPointPtr> m_points;
    // Up to the last companion given: most contours have none.
    std::vector<QorPointPtr> m_others;
    std::vector<boost::shared_ptr<QorCurve>> m_curves;
};

typedef boost::shared_ptr<QorContour> QorContourPtr;

} // namespace QorSystem
