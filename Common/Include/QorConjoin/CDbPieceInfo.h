#pragma once

#include <QString>

namespace QorSystem {

// The piece's information texts.
class CDbPieceInfo
{
public:
    QString patternNumber;
    QString name;
    QString description;
    QString pieceCode;
    QString referenceCode;
    QString fabric;
    // The marker's identification of the piece.
    QString markerId;
    int quantity = 1;
    bool paired = false;
    // Placing rules (PieceInfo::Flag): rotation step, fine rotation, symmetries, pairing.
    int flags = 0;
    QString category;
    QString annotation;
};

} // namespace QorSystem
