#pragma once

#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>

namespace QorSystem {

// Walks a contour's ring from its first point along the next-point links, calling `take` for
// every point; the walk ends after the first point is taken a second time or at a null link.
// A ring whose links never come back stops after one more point than the contour holds.
template <class Visit>
void walkContourRing(GabaritObject const* contour, Visit take)
{
    if (contour->points().empty())
        return;
    CDbPointQOR* first = contour->points().front();
    const int limit = contour->pointCount() + 1;
    int taken = 0;
    for (CDbPointQOR* point = first; point != nullptr && taken < limit; point = point->nextContourVector()) {
        take(point);
        ++taken;
        if (taken > 1 && point == first)
            break;
    }
}

} // namespace QorSystem
