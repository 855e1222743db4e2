#pragma once

#include <Shapebase/ShapeInfo.h>

namespace QorSystem {

// The shape information of a shirring: per side the run's actual length, the measure added
// to it and the smoothing algorithm (0 tangents, 1 best fit). A one-sided shirring keeps a
// zero side B.
class ShirringInfo : public ShapeInfoHelper<ShirringInfo, 191>
{
public:
    struct Param
    {
        double length = 0.0;       // centimetres
        double addedMeasure = 0.0; // centimetres
        int smoothing = 0;
    };

    ~ShirringInfo() override {}

    bool locked = false;
    Param paramA;
    Param paramB;
    bool oneSide = false;
};

} // namespace QorSystem
