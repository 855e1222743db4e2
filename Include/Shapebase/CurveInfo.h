#pragma once

#include <Shapebase/ShapeInfo.h>

namespace QorSystem {

// The shape information of a curve.
class CurveInfo : public ShapeInfoHelper<CurveInfo, 144>
{
public:
    ~CurveInfo() override {}
};

} // namespace QorSystem
