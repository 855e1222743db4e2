/*
 * Supplies plain defaults for traits: the origin as translation, no output preference, and a
 * point's position as its graded coordinate.
 */
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CDbTraitParams.h>

namespace QorSystem {

CDbTraitParams::~CDbTraitParams() {}

GeoPoint2D CDbTraitParams::getTranslation() const
{
    return GeoPoint2D::origin();
}

bool CDbTraitParams::preferenceOutput() const
{
    return false;
}

GeoPoint2D CDbTraitParams::gradedCoordinate(CDbPointQOR const& point) const
{
    return point.position();
}

} // namespace QorSystem
