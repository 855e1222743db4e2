#pragma once

#include <QorConjoin/BaseFrame.h>

namespace QorSystem {

// A frame segment: a named segment between two points of a piece, with the constraint that
// the points after it follow (1 X axis, 2 Y axis, 3 segment orientation, 4 contour line)
// and its zone of influence (a fraction, 1.0 = 100 %).
class FrameSegment : public BaseFrame
{
public:
    enum Constraint { XAxis = 1, YAxis = 2, SegmentOrientation = 3, ContourLine = 4 };

    FrameSegment(QString const& name, FramePoint const& first, FramePoint const& second)
        : BaseFrame(name), m_first(first), m_second(second), m_constraint(ContourLine), m_influence(1.0)
    {
    }

    int elementType() const override { return SegmentType; }

    FramePoint const& firstPoint() const { return m_first; }
    FramePoint const& secondPoint() const { return m_second; }
    int constraint() const { return m_constraint; }
    void setConstraint(int constraint) { m_constraint = constraint; }
    double influence() const { return m_influence; }
    void setInfluence(double influence) { m_influence = influence; }

private:
    FramePoint m_first;
    FramePoint m_second;
    int m_constraint;
    double m_influence;
};

} // namespace QorSystem
