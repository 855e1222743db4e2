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
    int quantity = 1;
    bool paired = false;
    QString category;
    QString annotation;
};

} // namespace QorSystem
