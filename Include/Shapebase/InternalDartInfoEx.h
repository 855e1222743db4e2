#pragma once

#include <Shapebase/ShapeInfo.h>

namespace QorSystem {

// The shape information of a internal dart.
class InternalDartInfoEx : public ShapeInfoHelper<InternalDartInfoEx, 164>
{
public:
    ~InternalDartInfoEx() override {}
};

} // namespace QorSystem
