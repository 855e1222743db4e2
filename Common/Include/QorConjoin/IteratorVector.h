#pragma once

#include <QorConjoin/IteratorQORSt.h>

#include <cstddef>

namespace QorSystem {

class CDbGroupObject;
class CDbPointQOR;
class GabaritObject;

// Walks points of the older database, each once:
// - built on a contour, the contour's ring from its first point;
// - built on a group, the group's own points: those of its point chain that lie on no
//   contour (free points, punch holes, points of internal lines), in chain order. A walk of
//   every contour followed by the group's own walk hands out each point of the group once.
class IteratorVector : public IteratorQORSt<CDbPointQOR>
{
public:
    explicit IteratorVector(GabaritObject const* contour);
    explicit IteratorVector(CDbGroupObject const* group);

    CDbPointQOR* nextAfter(CDbPointQOR* point) override;
    CDbPointQOR* nextByState() override;

private:
    // The first point from place `at` of the chain on that lies on no contour.
    CDbPointQOR* ownPointFrom(std::size_t at);

    // The group walked (null on a contour) and the place in its chain of the current point.
    CDbGroupObject const* m_group;
    std::size_t m_at;
};

} // namespace QorSystem
