#pragma once

#include <QorGeo/GeoPoint2D.h>

namespace QorSystem {

class FrameCenter;
class GestFrames;

// A frame skeleton's view of a centre segment.
class ControlCenter
{
public:
    ControlCenter(FrameCenter const* center = nullptr, GestFrames const* frames = nullptr);

    FrameCenter const* frameCenter() const { return m_center; }
    // The stored (base) positions of the centre's two points.
    void calculatePositionEnd(GeoPoint2D* first, GeoPoint2D* second) const;

private:
    FrameCenter const* m_center;
    GestFrames const* m_frames;
};

} // namespace QorSystem
