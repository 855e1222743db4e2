/*
 * Holds two pairs of start and end points and hands them out by 1-based row and side.
 */
#include <QorConjoin/QorShirring.h>

namespace QorSystem {

QorShirring::QorShirring(long identifier, CDbPointQOR* start1, CDbPointQOR* end1, CDbPointQOR* start2,
                         CDbPointQOR* end2)
    : m_identifier(identifier), m_points{{start1, end1}, {start2, end2}}, m_next(nullptr)
{
}

QorShirring::~QorShirring() {}

// The side picks the pair and the row its start or end, the reverse of the parameter order: row 2,
// side 1 is end1. Anything outside 1..2 gives null.
CDbPointQOR* QorShirring::getVector(short row, short side) const
{
    if (row < 1 || row > 2 || side < 1 || side > 2)
        return nullptr;
    return m_points[side - 1][row - 1];
}

} // namespace QorSystem
