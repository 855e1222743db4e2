#pragma once

#include <Shapebase/ShapeInfo.h>

namespace QorSystem {

// The shape information of a curve: its length and depth in centimetres, which of the two a
// change applies to, and whether the information is locked against changes.
class CurveInfo : public ShapeInfoHelper<CurveInfo, 144>
{
public:
    ~CurveInfo() override {}

    bool locked = false;
    double length = 0.0;
    double depth = 0.0;
    // True: a change applies to the length; false: to the depth.
    bool modifyLength = true;
};

} // namespace QorSystem
