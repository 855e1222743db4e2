#include <QorConjoin/CDbGroupObject.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/IteratorVector.h>

namespace QorSystem {

IteratorVector::IteratorVector(GabaritObject const* contour) : m_group(nullptr), m_at(0)
{
    if (contour && !contour->points().empty()) {
        mCurrent = contour->points().front();
        mLast = contour->points().back();
    }
}

// The chain ends in null and never closes, so neither a stop nor a last point is needed.
IteratorVector::IteratorVector(CDbGroupObject const* group) : m_group(group), m_at(0)
{
    if (group)
        mCurrent = ownPointFrom(0);
}

CDbPointQOR* IteratorVector::ownPointFrom(std::size_t at)
{
    CDbGroupObject::PointChain const chain = m_group->chain();
    while (at < chain.size() && chain[at]->contour())
        ++at;
    m_at = at;
    return at < chain.size() ? chain[at] : nullptr;
}

CDbPointQOR* IteratorVector::nextAfter(CDbPointQOR* point)
{
    if (!point)
        return nullptr;
    if (!m_group)
        return point->nextContourVector();
    // The walk's own point is at its place; any other point is looked for.
    CDbGroupObject::PointChain const chain = m_group->chain();
    std::size_t at = m_at;
    if (at >= chain.size() || chain[at] != point) {
        at = 0;
        while (at < chain.size() && chain[at] != point)
            ++at;
        if (at == chain.size())
            return nullptr;
    }
    return ownPointFrom(at + 1);
}

CDbPointQOR* IteratorVector::nextByState()
{
    return nextAfter(mCurrent);
}

} // namespace QorSystem
