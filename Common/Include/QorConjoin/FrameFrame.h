#pragma once

#include <QorConjoin/BaseFrame.h>

#include <boost/weak_ptr.hpp>

namespace QorSystem {

class FrameCenter;

// A frame: a measure taken across its centre segment at one point (without sides) or
// between two points, one on each side, shared between the sides in proportion or in a
// fixed proportion.
class FrameFrame : public BaseFrame
{
public:
    FrameFrame(QString const& name, FramePoint const& first, FramePoint const& second);
    ~FrameFrame() override;

    int elementType() const override { return FrameType; }

    // The centre segment, null while the frame is in none.
    FrameCenter* center() const { return m_center; }
    void setCenter(FrameCenter* center) { m_center = center; }

    FramePoint const& firstPoint() const { return m_first; }
    FramePoint const& secondPoint() const { return m_second; }

    bool withoutSides() const { return m_withoutSides; }
    void setWithoutSides(bool withoutSides) { m_withoutSides = withoutSides; }
    // The share of side 1, from 0 to 1; negative: proportionately on each side.
    double proportion() const { return m_proportion; }
    void setProportion(double proportion) { m_proportion = proportion; }
    bool onPerimeter() const { return m_onPerimeter; }
    void setOnPerimeter(bool onPerimeter) { m_onPerimeter = onPerimeter; }
    bool isInternal() const { return m_internal; }
    void setInternal(bool internal) { m_internal = internal; }
    // While set, the characteristic of the frame's centre segment may not change.
    bool lockCharacteristic() const { return m_lockCharacteristic; }
    void setLockCharacteristic(bool locked) { m_lockCharacteristic = locked; }

    // An element this frame is written with (the exporters skip the frame when both are
    // selected); null when there is none.
    BaseFrame* associatedElement() const { return m_associated.lock().get(); }
    void setAssociatedElement(BaseFramePtr const& element) { m_associated = element; }

private:
    FrameCenter* m_center;
    FramePoint m_first;
    FramePoint m_second;
    bool m_withoutSides;
    double m_proportion;
    bool m_onPerimeter;
    bool m_internal;
    bool m_lockCharacteristic;
    boost::weak_ptr<BaseFrame> m_associated;
};

typedef boost::shared_ptr<FrameFrame> FrameFramePtr;

} // namespace QorSystem
