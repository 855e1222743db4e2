/*
 * Answers questions about one frame by resolving its stored point references through the frames
 * manager: which points it joins, where its first point falls on the center line, and whether a
 * link of the set holds it.
 */
#include <QorConjoin/ControlFrame.h>
#include <QorConjoin/FrameCenter.h>
#include <QorConjoin/FrameFrame.h>
#include <QorConjoin/FrameLink.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GestFrames.h>

namespace QorSystem {

ControlFrame::ControlFrame(FrameFrame const* frame, FrameSet const* set, GestFrames const* frames)
    : m_frame(frame), m_set(set), m_frames(frames)
{
}

CDbPointQOR* ControlFrame::getVectorContour(int which) const
{
    if (which == 1)
        return m_frames->findPoint(m_frame->firstPoint());
    FramePoint const& second = m_frame->secondPoint();
    // A second point that is unset or equals the first counts as none, as does a frame without
    // sides.
    if (which != 2 || m_frame->withoutSides() || !second.isSet() || second.samePoint(m_frame->firstPoint()))
        return nullptr;
    return m_frames->findPoint(second);
}

bool ControlFrame::calculateIntersectionOfCenter(GeoPoint2D* foot) const
{
    FrameCenter const* center = m_frame->center();
    if (!center || !foot)
        return false;
    GeoPoint2D const a = m_frames->position(center->firstPoint());
    GeoPoint2D const b = m_frames->position(center->secondPoint());
    GeoPoint2D const p = m_frames->position(m_frame->firstPoint());
    double const dx = b.x() - a.x(), dy = b.y() - a.y();
    double const length2 = dx * dx + dy * dy;
    // The parameter is not clamped, so the foot may lie beyond both points: for a=(0,0), b=(10,0),
    // p=(15,4), t is 1.5 and the foot (15,0). Coinciding center points give a.
    double const t = length2 > 0.0 ? ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / length2 : 0.0;
    *foot = GeoPoint2D(a.x() + t * dx, a.y() + t * dy);
    return true;
}

bool ControlFrame::isInFrameLink() const
{
    for (FrameLink const* link : m_set->links())
        if (link->frames().contains(const_cast<FrameFrame*>(m_frame)))
            return true;
    return false;
}

} // namespace QorSystem
