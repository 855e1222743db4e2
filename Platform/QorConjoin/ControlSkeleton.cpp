/*
 * Builds the skeleton of a contour's group by searching the document's frame sets for a center or
 * frames that refer to the group's identifier. The search ends at the first set with a match, and
 * an empty pointer means there is none.
 */
#include <QorConjoin/CDbGroupObject.h>
#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/ControlSkeleton.h>
#include <QorConjoin/FrameFrame.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/GestFrames.h>

namespace QorSystem {

ControlSkeleton::ControlSkeleton(FrameSet* set, ControlCenter const& center, bool hasCenter,
                                 QList<ControlFrame> const& frames)
    : m_set(set), m_center(center), m_hasCenter(hasCenter), m_frames(frames)
{
}

boost::shared_ptr<ControlSkeleton> ControlSkeleton::of(GabaritObject const& contour)
{
    CDbGroupObject const* group = contour.group();
    // Just the first contour of a group gets a skeleton, so a group with several contours is not
    // handled once per contour.
    if (!group || group->getFirstGabarit() != &contour || !group->document())
        return boost::shared_ptr<ControlSkeleton>();
    GestFrames const* manager = group->document()->gestFrames();
    long const id = group->identifier();
    for (FrameSet* set : manager->sets()) {
        FrameCenter const* own = nullptr;
        QList<ControlFrame> frames;
        for (FrameCenter const* center : set->centers()) {
            // The first matching center wins, but the loop goes on, since later centers may still
            // carry frames whose first point is in the group.
            if (!own && (center->firstPoint().group == id || center->secondPoint().group == id))
                own = center;
            for (FrameFrame const* frame : center->frames())
                if (frame->firstPoint().group == id)
                    frames.append(ControlFrame(frame, set, manager));
        }
        if (own || !frames.isEmpty())
            return boost::shared_ptr<ControlSkeleton>(
                new ControlSkeleton(set, ControlCenter(own, manager), own != nullptr, frames));
    }
    return boost::shared_ptr<ControlSkeleton>();
}

} // namespace QorSystem
