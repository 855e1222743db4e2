#pragma once

#include <QorConjoin/IteratorQORSt.h>

namespace QorSystem {

class CDbGroupObject;
class GabaritObject;

// Walks the contours of a group, the main contour first.
class IteratorGabarit : public IteratorQORSt<GabaritObject>
{
public:
    explicit IteratorGabarit(CDbGroupObject const* group);

    GabaritObject* nextAfter(GabaritObject* contour) override;
    GabaritObject* nextByState() override;
};

} // namespace QorSystem
