/*
 * Counts a group's points by feature code in two passes, first over the rings of its contours and
 * then over the points the group holds itself, with one total for both.
 */
#include "PointCodeCount.h"

#include <QorConjoin/CDbGroupObject.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/IteratorGabarit.h>
#include <QorConjoin/IteratorVector.h>
#include <QorCore/AssertionError.h>

namespace QorSystem {

int countPointsOfCode(CDbGroupObject const* group, int code)
{
    if (!group)
        QOR_THROW_ASSERTION(invalidOperationText());
    int found = 0;
    // Both passes share this step; the total is captured by reference, so the second pass adds to
    // the first.
    auto count = [&found, code](IteratorVector& points) {
        CDbPointQOR* point = nullptr;
        while (points.next(point))
            found += point->featureCode() == code ? 1 : 0;
    };
    IteratorGabarit contours(group);
    GabaritObject* contour = nullptr;
    while (contours.next(contour)) {
        IteratorVector ring(contour);
        count(ring);
    }
    IteratorVector own(group);
    count(own);
    return found;
}

} // namespace QorSystem
