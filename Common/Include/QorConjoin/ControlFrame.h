#pragma once

#include <QorGeo/GeoPoint2D.h>

namespace QorSystem {

class CDbPointQOR;
class FrameFrame;
class FrameSet;
class GestFrames;

// A frame skeleton's view of one frame.
class ControlFrame
{
public:
    ControlFrame(FrameFrame const* frame, FrameSet const* set, GestFrames const* frames);

    FrameFrame const* frame() const { return m_frame; }
    // The frame's point 1 or 2 on the piece; null when it is gone, for a frame without sides
    // and for a second point that is not set or is the first one.
    CDbPointQOR* getVectorContour(int which) const;
    // The foot of the first point on the centre's line, at the stored positions; false (and
    // nothing written) without a centre.
    bool calculateIntersectionOfCenter(GeoPoint2D* foot) const;
    // Whether a link of the set holds the frame.
    bool isInFrameLink() const;

private:
    FrameFrame const* m_frame;
    FrameSet const* m_set;
    GestFrames const* m_frames;
};

} // namespace QorSystem
