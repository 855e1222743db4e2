/*
 * Groups frames without owning them, and answers questions that must hold for the whole group.
 */
#include <QorConjoin/FrameFrame.h>
#include <QorConjoin/FrameLink.h>

namespace QorSystem {

FrameLink::FrameLink(QString const& name) : BaseFrame(name)
{
}

FrameLink::~FrameLink()
{
}

QList<FrameFrame*> FrameLink::frames() const
{
    QList<FrameFrame*> list;
    // Frames that have been destroyed are skipped; the raw pointers handed out last only as long
    // as another owner keeps the frames.
    for (boost::weak_ptr<FrameFrame> const& frame : m_frames)
        if (boost::shared_ptr<FrameFrame> alive = frame.lock())
            list.append(alive.get());
    return list;
}

void FrameLink::addFrame(boost::shared_ptr<FrameFrame> const& frame)
{
    if (frame)
        m_frames.push_back(frame);
}

bool FrameLink::frameLevelZero() const
{
    // A link with no living frames counts as level zero.
    for (FrameFrame const* frame : frames())
        if (!frame->isLevelZero())
            return false;
    return true;
}

bool FrameLink::framesMeasureZero() const
{
    for (FrameFrame const* frame : frames())
        if (!frame->isMeasureZero())
            return false;
    return true;
}

} // namespace QorSystem
