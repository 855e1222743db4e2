/*
 * Gives each unit its symbol and its size in centimetres: 25 mm is 25 * 0.1 = 2.5 cm. A kind
 * outside the listed ones counts as centimetres.
 */
#include <QorCore/LengthUnit.h>

#include <QorGeo/GeoConstants.h>

namespace QorSystem {

double LengthUnit::factor() const
{
    switch (m_kind) {
    case Millimeter:
        return 0.1;
    case Inch:
        return kInchInCm;
    case Centimeter:
    default:
        return 1.0;
    }
}

QString LengthUnit::symbol() const
{
    switch (m_kind) {
    case Millimeter:
        return QStringLiteral("mm");
    case Inch:
        return QStringLiteral("in");
    case Centimeter:
    default:
        return QStringLiteral("cm");
    }
}

} // namespace QorSystem
