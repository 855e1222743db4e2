#pragma once

#include <QMetaType>

class QDataStream;

namespace QorSystem {

// The parameters of an internal dart: a dart inside a piece with two sides, A and B, that
// meet at its width line; lengths in centimetres.
class InternalDartInfo
{
public:
    // Punch hole positions. In each row of three the middle value is the middle position;
    // the first lies on the side of the dart's first width point.
    enum NotchOrPunchHole {
        PivotA = 0x1,
        FinishedLengthA1 = 0x10,
        FinishedLengthA2 = 0x20,
        FinishedLengthA3 = 0x40,
        PleatA1 = 0x100,
        PleatA2 = 0x200,
        PleatA3 = 0x400,
        Center1 = 0x1000,
        Center2 = 0x2000,
        Center3 = 0x4000,
        PivotB = 0x10000,
        FinishedLengthB1 = 0x100000,
        FinishedLengthB2 = 0x200000,
        FinishedLengthB3 = 0x400000,
        PleatB1 = 0x1000000,
        PleatB2 = 0x2000000,
        PleatB3 = 0x4000000
    };

    InternalDartInfo();

    bool operator==(InternalDartInfo const& other) const;
    bool operator!=(InternalDartInfo const& other) const { return !(*this == other); }

    // Makes the type known to QVariant and QSettings by name, with its stream operators.
    static int registerMetaType();

    bool clockwise;
    double width;
    double lengthA;
    double lengthB;
    double pleatLengthA;
    double pleatLengthB;
    double finishedLengthA;
    double finishedLengthB;
    double punchDistanceA;
    double punchDistanceB;
    double punchDistanceFromSide;
    quint32 punchHoles;
};

QDataStream& operator<<(QDataStream& stream, InternalDartInfo const& info);
// A record of another layout leaves the info as it was and marks the stream corrupt.
QDataStream& operator>>(QDataStream& stream, InternalDartInfo& info);

} // namespace QorSystem

Q_DECLARE_METATYPE(QorSystem::InternalDartInfo)
