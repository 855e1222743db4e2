#pragma once

#include <Shapebase/ContourDartInfo.h>
#include <Shapebase/ShapeInfo.h>

namespace QorSystem {

// The shape information of a contour dart.
class ContourDartInfoEx : public ShapeInfoHelper<ContourDartInfoEx, 155>
{
public:
    ~ContourDartInfoEx() override {}

    ContourDartInfo info;
    bool locked = false;
    bool remove = false;
};

} // namespace QorSystem
