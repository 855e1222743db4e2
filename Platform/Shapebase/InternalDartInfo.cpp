/*
 * Gives dart settings their defaults, an equality test and a versioned binary form for
 * QDataStream, and registers the type with Qt's meta-type system. Registration runs during static
 * initialisation through a namespace constant, and later calls get the same id back. The two
 * stream operators share one version byte and one field order, so they have to be changed
 * together.
 */
#include <Shapebase/InternalDartInfo.h>

#include <QDataStream>

namespace QorSystem {

namespace {
// The layout of the stored record; a record of another version reads as corrupt.
const quint8 kStreamVersion = 1;

// Settings are read when a QSettings object is made, so the type must be known from load time.
const int kRegisteredAtLoad = InternalDartInfo::registerMetaType();
} // namespace

InternalDartInfo::InternalDartInfo()
    : clockwise(false), width(2.0), lengthA(5.0), lengthB(5.0), pleatLengthA(0.0), pleatLengthB(0.0),
      finishedLengthA(0.0), finishedLengthB(0.0), punchDistanceA(1.0), punchDistanceB(1.0),
      punchDistanceFromSide(0.5), punchHoles(0)
{
}

// Lengths are compared exactly, without a tolerance, so a tiny rounding difference makes two
// records unequal.
bool InternalDartInfo::operator==(InternalDartInfo const& o) const
{
    return clockwise == o.clockwise && width == o.width && lengthA == o.lengthA && lengthB == o.lengthB
           && pleatLengthA == o.pleatLengthA && pleatLengthB == o.pleatLengthB
           && finishedLengthA == o.finishedLengthA && finishedLengthB == o.finishedLengthB
           && punchDistanceA == o.punchDistanceA && punchDistanceB == o.punchDistanceB
           && punchDistanceFromSide == o.punchDistanceFromSide && punchHoles == o.punchHoles;
}

int InternalDartInfo::registerMetaType()
{
    // The static local runs the registration once, however often the method is called, and keeps
    // the id.
    static int const id = [] {
        int type = qRegisterMetaType<InternalDartInfo>("QorSystem::InternalDartInfo");
        qRegisterMetaTypeStreamOperators<InternalDartInfo>("QorSystem::InternalDartInfo");
        return type;
    }();
    return id;
}

QDataStream& operator<<(QDataStream& stream, InternalDartInfo const& info)
{
    // The version goes first so that the reader can reject a record before it touches any field.
    stream << kStreamVersion << info.clockwise << info.width << info.lengthA << info.lengthB << info.pleatLengthA
           << info.pleatLengthB << info.finishedLengthA << info.finishedLengthB << info.punchDistanceA
           << info.punchDistanceB << info.punchDistanceFromSide << info.punchHoles;
    return stream;
}

QDataStream& operator>>(QDataStream& stream, InternalDartInfo& info)
{
    quint8 version = 0;
    stream >> version;
    if (version != kStreamVersion) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return stream;
    }
    // Fields are read into a temporary, so a truncated record leaves the caller's info as it was.
    InternalDartInfo read;
    stream >> read.clockwise >> read.width >> read.lengthA >> read.lengthB >> read.pleatLengthA
        >> read.pleatLengthB >> read.finishedLengthA >> read.finishedLengthB >> read.punchDistanceA
        >> read.punchDistanceB >> read.punchDistanceFromSide >> read.punchHoles;
    if (stream.status() != QDataStream::Ok)
        return stream;
    info = read;
    return stream;
}

} // namespace QorSystem
