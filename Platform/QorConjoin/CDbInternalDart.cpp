/*
 * Refers to two lines, hands out their end points by row and column, and places a point on the
 * axis at the fraction m_centre.
 */
#include <QorConjoin/CDbInternalDart.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/LineObject.h>

namespace QorSystem {

CDbInternalDart::CDbInternalDart(long identifier, LineObject* axis, LineObject* widthLine, double centre)
    : m_identifier(identifier), m_axis(axis), m_widthLine(widthLine), m_centre(centre), m_next(nullptr)
{
}

CDbInternalDart::~CDbInternalDart() {}

CDbPointQOR* CDbInternalDart::dartGetVector(short row, short column) const
{
    if (row == 1 && column == 1)
        return m_widthLine->getV1();
    if (row == 1 && column == 2)
        return m_widthLine->getV2();
    if (row == 2 && column == 6)
        return m_axis->getV1();
    if (row == 3 && column == 6)
        return m_axis->getV2();
    return nullptr;
}

// An axis from (0, 0) to (10, 0) and m_centre 0.25 give (2.5, 0); setCurrentPosition() leaves the
// target's base position as it was.
void CDbInternalDart::getVCenter(CDbPointQOR* centre) const
{
    if (!centre)
        return;
    GeoPoint2D const a = m_axis->getV1()->position();
    GeoPoint2D const b = m_axis->getV2()->position();
    centre->setCurrentPosition(a + (b - a) * m_centre);
}

} // namespace QorSystem
