#pragma once

#include <QorConjoin/IteratorQORSt.h>

namespace QorSystem {

class CDbPointQOR;
class GabaritObject;

// Walks the points of a contour once round the ring, from its first point.
class IteratorVector : public IteratorQORSt<CDbPointQOR>
{
public:
    explicit IteratorVector(GabaritObject const* contour);

    CDbPointQOR* nextAfter(CDbPointQOR* point) override;
    CDbPointQOR* nextByState() override;
};

} // namespace QorSystem
