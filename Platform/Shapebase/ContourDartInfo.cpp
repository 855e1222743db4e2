/*
 * Holds the settings of a contour dart and makes them storable in a QVariant, and so in QSettings.
 * Registration at load time gives Qt the type's name and its stream operators, which write and
 * read one versioned record.
 */
#include <Shapebase/ContourDartInfo.h>

#include <QDataStream>

namespace QorSystem {

namespace {
// The layout of the stored record; a record of another version reads as corrupt.
const quint8 kStreamVersion = 1;

// Settings are read when a QSettings object is made, so the type must be known from load time.
const int kRegisteredAtLoad = ContourDartInfo::registerMetaType();
} // namespace

ContourDartInfo::ContourDartInfo()
    : clockwise(false), punchHoleDistance(1.0), punchHoleDistanceFromSide(0.5), cutJugAt(0.0), width(2.0),
      internalWidth(1.0), length(8.0), finishedLength(0.0), finishedLengthB(0.0), pleatLength(0.0),
      notchesAndPunchHoles(0)
{
}

// Compares the doubles exactly, without a tolerance.
bool ContourDartInfo::operator==(ContourDartInfo const& o) const
{
    return clockwise == o.clockwise && punchHoleDistance == o.punchHoleDistance
           && punchHoleDistanceFromSide == o.punchHoleDistanceFromSide && cutJugAt == o.cutJugAt && width == o.width
           && internalWidth == o.internalWidth && length == o.length && finishedLength == o.finishedLength
           && finishedLengthB == o.finishedLengthB && pleatLength == o.pleatLength
           && notchesAndPunchHoles == o.notchesAndPunchHoles;
}

int ContourDartInfo::registerMetaType()
{
    // The function's static runs the registration once, however often and early it is called.
    static int const id = [] {
        int type = qRegisterMetaType<ContourDartInfo>("QorSystem::ContourDartInfo");
        qRegisterMetaTypeStreamOperators<ContourDartInfo>("QorSystem::ContourDartInfo");
        return type;
    }();
    return id;
}

QDataStream& operator<<(QDataStream& stream, ContourDartInfo const& info)
{
    // The order and types here must match operator>>, and a changed layout needs a new
    // kStreamVersion. The cast fixes the last field at 32 bits.
    stream << kStreamVersion << info.clockwise << info.punchHoleDistance << info.punchHoleDistanceFromSide
           << info.cutJugAt << info.width << info.internalWidth << info.length << info.finishedLength
           << info.finishedLengthB << info.pleatLength << qint32(info.notchesAndPunchHoles);
    return stream;
}

QDataStream& operator>>(QDataStream& stream, ContourDartInfo& info)
{
    quint8 version = 0;
    stream >> version;
    if (version != kStreamVersion) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return stream;
    }
    // Reads into a local record, so a short or damaged stream leaves the caller's info as it was.
    ContourDartInfo read;
    qint32 bits = 0;
    stream >> read.clockwise >> read.punchHoleDistance >> read.punchHoleDistanceFromSide >> read.cutJugAt
        >> read.width >> read.internalWidth >> read.length >> read.finishedLength >> read.finishedLengthB
        >> read.pleatLength >> bits;
    if (stream.status() != QDataStream::Ok)
        return stream;
    read.notchesAndPunchHoles = bits;
    info = read;
    return stream;
}

} // namespace QorSystem
