#pragma once

#include <QString>

namespace QorSystem {

// The descriptive record of a piece, as PiecePat::info() gives it by value.
struct PieceInfo
{
    // Bits of `flags`.
    enum Flag {
        RotationStepMask = 0x03, // 0 none, 1 = 45, 2 = 90, 3 = 180 degrees
        FineRotation = 0x08,
        SymmetryX = 0x10,
        SymmetryY = 0x20,
        PairedFollowUp = 0x40,
        PairedSymmetryX = 0x80 // clear: the pair is symmetric about Y
    };

    int rotationStep() const { return flags & RotationStepMask; }
    bool has(int flag) const { return (flags & flag) != 0; }

    QString patternNumber;
    QString name;
    QString description;
    QString code;
    QString referenceCode;
    QString fabric;
    QString markerId;
    QString category;
    int quantity = 1;
    bool paired = false;
    int flags = 0;
};

} // namespace QorSystem
