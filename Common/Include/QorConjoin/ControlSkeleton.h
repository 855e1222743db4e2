#pragma once

#include <QorConjoin/ControlCenter.h>
#include <QorConjoin/ControlFrame.h>

#include <QList>

#include <boost/shared_ptr.hpp>

namespace QorSystem {

class FrameSet;
class GabaritObject;

// The frame skeleton of a main contour: the first frame set of the document with a centre or
// a frame on the contour's group, that set's centre on the group and its frames on the group.
// Derived from the frame model whenever it is asked, so nothing is held twice.
class ControlSkeleton
{
public:
    // The skeleton of a contour, or null (see GabaritObject::controlSkeleton).
    static boost::shared_ptr<ControlSkeleton> of(GabaritObject const& contour);

    FrameSet* getFrameSet() const { return m_set; }
    // The centre on the group, null when the set's frames on the group hang on another piece's.
    ControlCenter const* center() const { return m_hasCenter ? &m_center : nullptr; }
    QList<ControlFrame> const& frames() const { return m_frames; }

private:
    ControlSkeleton(FrameSet* set, ControlCenter const& center, bool hasCenter, QList<ControlFrame> const& frames);

    FrameSet* m_set;
    ControlCenter m_center;
    bool m_hasCenter;
    QList<ControlFrame> m_frames;
};

} // namespace QorSystem
