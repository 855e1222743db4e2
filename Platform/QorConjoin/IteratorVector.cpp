#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/IteratorVector.h>

namespace QorSystem {

IteratorVector::IteratorVector(GabaritObject const* contour)
{
    if (contour && !contour->points().empty()) {
        mCurrent = contour->points().front();
        mLast = contour->points().back();
    }
}

CDbPointQOR* IteratorVector::nextAfter(CDbPointQOR* point)
{
    return point ? point->nextContourVector() : nullptr;
}

CDbPointQOR* IteratorVector::nextByState()
{
    return nextAfter(mCurrent);
}

} // namespace QorSystem
