/*
 * Walks the contours of a group by following each contour's own link to the next, starting at the
 * group's first; a null group or contour gives null.
 */
#include <QorConjoin/CDbGroupObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/IteratorGabarit.h>

namespace QorSystem {

IteratorGabarit::IteratorGabarit(CDbGroupObject const* group)
{
    mCurrent = group ? group->getFirstGabarit() : nullptr;
}

GabaritObject* IteratorGabarit::nextAfter(GabaritObject* contour)
{
    return contour ? contour->nextGabarit() : nullptr;
}

GabaritObject* IteratorGabarit::nextByState()
{
    return nextAfter(mCurrent);
}

} // namespace QorSystem
