/*
 * Gives the DXF import settings their defaults, turns the chosen unit and scale into one factor,
 * and stores the settings as a versioned QDataStream record. The type and its stream operators are
 * registered with Qt's meta-type system while this unit's constants are initialized, because a
 * QVariant can only save and load a custom type that Qt knows by then.
 */
#include <QorImpExp/DXFOptions.h>

#include <QorGeo/GeoConstants.h>

#include <QDataStream>

#include <cmath>

namespace QorSystem {

namespace {
// The layout of the stored record; a record of another version reads as corrupt.
const quint8 kStreamVersion = 1;

double centimetersPerUnit(int unit)
{
    switch (unit) {
    case DXFOptions::Inch:
        return kInchInCm;
    case DXFOptions::Millimeter:
        return 0.1;
    case DXFOptions::ThirtySecondInch:
        return kInchInCm / 32.0;
    case DXFOptions::Centimeter:
    default:
        return 1.0;
    }
}

// Settings are read when a QSettings object is made, so the type must be known from load time.
const int kRegisteredAtLoad = DXFOptions::registerMetaType();
} // namespace

DXFOptions::DXFOptions()
    : unit(Centimeter), scale(1.0), flags(Grading | GradeRuleTable | SizeNumbers), curveLimit(0.05)
{
}

bool DXFOptions::hasValidScale() const
{
    // Zero must be refused, because factor() divides by the scale.
    return std::isfinite(scale) && scale > 0.0;
}

double DXFOptions::factor() const
{
    // Millimetres at scale 0.5 give 0.1 / 0.5 = 0.2 cm for one drawing unit.
    return centimetersPerUnit(unit) / (hasValidScale() ? scale : 1.0);
}

int DXFOptions::registerMetaType()
{
    static int const id = [] {
        int type = qRegisterMetaType<DXFOptions>("QorSystem::DXFOptions");
        qRegisterMetaTypeStreamOperators<DXFOptions>("QorSystem::DXFOptions");
        return type;
    }();
    return id;
}

QDataStream& operator<<(QDataStream& stream, DXFOptions const& options)
{
    // The types and their order must match operator>>; a change to either needs a new
    // kStreamVersion.
    stream << kStreamVersion << qint32(options.unit) << options.scale << qint32(options.flags) << options.curveLimit
           << options.folder;
    return stream;
}

QDataStream& operator>>(QDataStream& stream, DXFOptions& options)
{
    quint8 version = 0;
    stream >> version;
    if (version != kStreamVersion) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return stream;
    }
    qint32 unit = 0;
    qint32 flags = 0;
    // Read into a local first, so that a record cut short leaves the caller's options as they
    // were.
    DXFOptions read;
    stream >> unit >> read.scale >> flags >> read.curveLimit >> read.folder;
    if (stream.status() != QDataStream::Ok)
        return stream;
    read.unit = unit;
    read.flags = flags;
    options = read;
    return stream;
}

} // namespace QorSystem
