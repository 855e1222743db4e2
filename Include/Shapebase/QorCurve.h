#pragma once

#include <Shapebase/QorPoint.h>

namespace QorSystem {

// A curve handed to the piece editor between two points of a contour, with its control
// point (made at the middle of the two, category 3).
class QorCurve
{
public:
    QorCurve(QorPointPtr p1, QorPointPtr p2);

    QorPointPtr const& p1() const { return m_p1; }
    QorPointPtr const& p2() const { return m_p2; }
    QorPointPtr const& control() const { return m_control; }

private:
    QorPointPtr m_p1;
    QorPointPtr m_p2;
    QorPointPtr m_control;
};

typedef boost::shared_ptr<QorCurve> QorCurvePtr;

} // namespace QorSystem
