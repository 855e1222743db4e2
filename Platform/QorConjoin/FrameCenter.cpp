/*
 * Keeps an ordered list of shared frames for a centre line and ties each inserted frame to it with
 * a plain back pointer.
 */
#include <QorConjoin/FrameCenter.h>
#include <QorConjoin/FrameFrame.h>

#include <algorithm>

namespace QorSystem {

FrameCenter::FrameCenter(QString const& name, int characteristic, FramePoint const& first, FramePoint const& second)
    : BaseFrame(name), m_characteristic(characteristic), m_first(first), m_second(second)
{
}

// A frame that has since been inserted into another centre points there, and the check leaves that
// pointer alone.
FrameCenter::~FrameCenter()
{
    // Frames held elsewhere (by an undo command) must not point to a dead centre.
    for (boost::shared_ptr<FrameFrame> const& frame : m_frames)
        if (frame->center() == this)
            frame->setCenter(nullptr);
}

QList<FrameFrame*> FrameCenter::frames() const
{
    QList<FrameFrame*> list;
    for (boost::shared_ptr<FrameFrame> const& frame : m_frames)
        list.append(frame.get());
    return list;
}

FrameFrame* FrameCenter::findFrame(QString const& name) const
{
    for (boost::shared_ptr<FrameFrame> const& frame : m_frames)
        if (frame->name() == name)
            return frame.get();
    return nullptr;
}

void FrameCenter::insertFrame(boost::shared_ptr<FrameFrame> const& frame, int index)
{
    if (!frame)
        return;
    // Any index outside the list, such as the -1 takeFrame returns for a frame it did not find,
    // means append.
    if (index < 0 || index > static_cast<int>(m_frames.size()))
        index = static_cast<int>(m_frames.size());
    m_frames.insert(m_frames.begin() + index, frame);
    frame->setCenter(this);
}

int FrameCenter::takeFrame(FrameFrame const* frame)
{
    auto found = std::find_if(m_frames.begin(), m_frames.end(),
                              [frame](boost::shared_ptr<FrameFrame> const& f) { return f.get() == frame; });
    if (found == m_frames.end())
        return -1;
    int index = static_cast<int>(found - m_frames.begin());
    // This drops the list's share of the frame, so a caller that wants to put it back at the
    // returned index must hold its own shared pointer.
    m_frames.erase(found);
    return index;
}

} // namespace QorSystem
