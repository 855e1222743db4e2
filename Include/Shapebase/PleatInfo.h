#pragma once

#include <QMetaType>

class QDataStream;

namespace QorSystem {

// The parameters of a pleat; lengths in centimetres.
class PleatInfo
{
public:
    // Punch holes and notches a pleat gets, in four columns of three (top, middle, bottom):
    // side A's outer end, side A's fold, side B's fold, side B's outer end.
    enum NotchOrPunchHole {
        OuterNotchA1 = 0x1,
        OuterNotchA2 = 0x2,
        OuterNotchA3 = 0x4,
        FoldPunchHoleA1 = 0x10,
        FoldNotchA = 0x20,
        FoldPunchHoleA3 = 0x40,
        OuterNotchB1 = 0x100,
        OuterNotchB2 = 0x200,
        OuterNotchB3 = 0x400,
        FoldPunchHoleB1 = 0x1000,
        FoldNotchB = 0x2000,
        FoldPunchHoleB3 = 0x4000
    };
    enum Type { Pleat = 0, BoxPleat = 1, InvertedPleat = 2 };

    PleatInfo();

    bool operator==(PleatInfo const& other) const;
    bool operator!=(PleatInfo const& other) const { return !(*this == other); }

    // Makes the type known to QVariant and QSettings by name, with its stream operators.
    static int registerMetaType();

    bool clockwise;
    double widthA;
    double punchHoleDistanceA;
    double widthB;
    double punchHoleDistanceB;
    double punchHoleDistanceFromSide;
    double cutJugAt;
    int notchesAndPunchHoles;
    int pleatType;
};

QDataStream& operator<<(QDataStream& stream, PleatInfo const& info);
// A record of another layout leaves the info as it was and marks the stream corrupt.
QDataStream& operator>>(QDataStream& stream, PleatInfo& info);

} // namespace QorSystem

Q_DECLARE_METATYPE(QorSystem::PleatInfo)
