#pragma once

#include <Shapebase/InternalDartInfo.h>
#include <Shapebase/ShapeInfo.h>

namespace QorSystem {

// The shape information of an internal dart.
class InternalDartInfoEx : public ShapeInfoHelper<InternalDartInfoEx, 164>
{
public:
    ~InternalDartInfoEx() override {}

    InternalDartInfo info;
    bool locked = false;
};

} // namespace QorSystem
