/*
 * Holds the settings of a pleat as a value that Qt can store and read back. Registration makes the
 * type and its stream operators known to the meta-type system; the operators then write and read a
 * version byte followed by the fields in a fixed order. A new field has to be added to both
 * operators and to the comparison, together with a new version number.
 */
#include <Shapebase/PleatInfo.h>

#include <QDataStream>

namespace QorSystem {

namespace {
// The layout of the stored record; a record of another version reads as corrupt.
const quint8 kStreamVersion = 1;

// Settings are read when a QSettings object is made, so the type must be known from load time.
const int kRegisteredAtLoad = PleatInfo::registerMetaType();
} // namespace

PleatInfo::PleatInfo()
    : clockwise(false), widthA(2.0), punchHoleDistanceA(1.0), widthB(2.0), punchHoleDistanceB(1.0),
      punchHoleDistanceFromSide(0.5), cutJugAt(0.0), notchesAndPunchHoles(0), pleatType(Pleat)
{
}

bool PleatInfo::operator==(PleatInfo const& o) const
{
    return clockwise == o.clockwise && widthA == o.widthA && punchHoleDistanceA == o.punchHoleDistanceA
           && widthB == o.widthB && punchHoleDistanceB == o.punchHoleDistanceB
           && punchHoleDistanceFromSide == o.punchHoleDistanceFromSide && cutJugAt == o.cutJugAt
           && notchesAndPunchHoles == o.notchesAndPunchHoles && pleatType == o.pleatType;
}

int PleatInfo::registerMetaType()
{
    // The static local makes registration run once, even if another file's start-up code calls
    // this before kRegisteredAtLoad is set.
    static int const id = [] {
        int type = qRegisterMetaType<PleatInfo>("QorSystem::PleatInfo");
        qRegisterMetaTypeStreamOperators<PleatInfo>("QorSystem::PleatInfo");
        return type;
    }();
    return id;
}

QDataStream& operator<<(QDataStream& stream, PleatInfo const& info)
{
    // The two int fields are written as qint32, so the record's layout does not depend on the size
    // of int.
    stream << kStreamVersion << info.clockwise << info.widthA << info.punchHoleDistanceA << info.widthB
           << info.punchHoleDistanceB << info.punchHoleDistanceFromSide << info.cutJugAt
           << qint32(info.notchesAndPunchHoles) << qint32(info.pleatType);
    return stream;
}

QDataStream& operator>>(QDataStream& stream, PleatInfo& info)
{
    quint8 version = 0;
    stream >> version;
    if (version != kStreamVersion) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return stream;
    }
    // Fields go into a temporary first, so a record that breaks off half way leaves the caller's
    // value unchanged.
    PleatInfo read;
    qint32 bits = 0, type = 0;
    stream >> read.clockwise >> read.widthA >> read.punchHoleDistanceA >> read.widthB >> read.punchHoleDistanceB
        >> read.punchHoleDistanceFromSide >> read.cutJugAt >> bits >> type;
    if (stream.status() != QDataStream::Ok)
        return stream;
    read.notchesAndPunchHoles = bits;
    read.pleatType = type;
    info = read;
    return stream;
}

} // namespace QorSystem
