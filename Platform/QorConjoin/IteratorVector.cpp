#include <QorConjoin/CDbGroupObject.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/IteratorVector.h>

namespace QorSystem {

IteratorVector::IteratorVector(GabaritObject const* contour) : m_ownPoints(false)
{
    if (contour && !contour->points().empty()) {
        mCurrent = contour->points().front();
        mLast = contour->points().back();
    }
}

// The chain ends in null and never closes, so neither a stop nor a last point is needed.
IteratorVector::IteratorVector(CDbGroupObject const* group) : m_ownPoints(true)
{
    if (group)
        mCurrent = ownPointFrom(group->firstVector());
}

CDbPointQOR* IteratorVector::ownPointFrom(CDbPointQOR* point)
{
    while (point && point->contour())
        point = point->nextVector();
    return point;
}

CDbPointQOR* IteratorVector::nextAfter(CDbPointQOR* point)
{
    if (!point)
        return nullptr;
    return m_ownPoints ? ownPointFrom(point->nextVector()) : point->nextContourVector();
}

CDbPointQOR* IteratorVector::nextByState()
{
    return nextAfter(mCurrent);
}

} // namespace QorSystem
