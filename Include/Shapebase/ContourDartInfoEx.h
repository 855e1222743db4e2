#pragma once

#include <Shapebase/ShapeInfo.h>

namespace QorSystem {

// The shape information of a contour dart.
class ContourDartInfoEx : public ShapeInfoHelper<ContourDartInfoEx, 155>
{
public:
    ~ContourDartInfoEx() override {}
};

} // namespace QorSystem
