#pragma once

#include <Shapebase/ShapeInfo.h>

namespace QorSystem {

// The shape information of a external dart.
class ExternalDartInfoEx : public ShapeInfoHelper<ExternalDartInfoEx, 172>
{
public:
    ~ExternalDartInfoEx() override {}
};

} // namespace QorSystem
