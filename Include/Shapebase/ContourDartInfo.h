#pragma once

#include <QMetaType>

class QDataStream;

namespace QorSystem {

// The parameters of a contour dart, also of an external dart; lengths in centimetres.
class ContourDartInfo
{
public:
    // Punch holes and notches a dart gets. In each row of three the middle value is the
    // middle position; the first lies on the side of the dart's first mouth point.
    enum NotchOrPunchHole {
        PivotPunchHole = 0x1,
        FinishedLength1 = 0x10,
        FinishedLength2 = 0x20,
        FinishedLength3 = 0x40,
        Pleat1 = 0x100,
        Pleat2 = 0x200,
        Pleat3 = 0x400,
        Notch1 = 0x1000,
        Notch2 = 0x2000,
        Notch3 = 0x4000,
        FinishedLengthB1 = 0x10000,
        FinishedLengthB2 = 0x20000,
        FinishedLengthB3 = 0x40000
    };

    ContourDartInfo();

    bool operator==(ContourDartInfo const& other) const;
    bool operator!=(ContourDartInfo const& other) const { return !(*this == other); }

    // Makes the type known to QVariant and QSettings by name, with its stream operators.
    static int registerMetaType();

    bool clockwise;
    double punchHoleDistance;
    double punchHoleDistanceFromSide;
    double cutJugAt;
    double width;         // external darts: the external width
    double internalWidth; // external darts only
    double length;
    double finishedLength; // external darts: side A
    double finishedLengthB;
    double pleatLength;
    int notchesAndPunchHoles;
};

QDataStream& operator<<(QDataStream& stream, ContourDartInfo const& info);
// A record of another layout leaves the info as it was and marks the stream corrupt.
QDataStream& operator>>(QDataStream& stream, ContourDartInfo& info);

} // namespace QorSystem

Q_DECLARE_METATYPE(QorSystem::ContourDartInfo)
