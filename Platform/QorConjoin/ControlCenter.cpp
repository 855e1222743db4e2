/*
 * Looks up the current positions of a center's two points through the frames manager; without
 * center or manager the outputs stay untouched, and either output may be null.
 */
#include <QorConjoin/ControlCenter.h>
#include <QorConjoin/FrameCenter.h>
#include <QorConjoin/GestFrames.h>

namespace QorSystem {

ControlCenter::ControlCenter(FrameCenter const* center, GestFrames const* frames) : m_center(center), m_frames(frames)
{
}

void ControlCenter::calculatePositionEnd(GeoPoint2D* first, GeoPoint2D* second) const
{
    if (!m_center || !m_frames)
        return;
    if (first)
        *first = m_frames->position(m_center->firstPoint());
    if (second)
        *second = m_frames->position(m_center->secondPoint());
}

} // namespace QorSystem
