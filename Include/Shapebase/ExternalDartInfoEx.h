#pragma once

#include <Shapebase/ContourDartInfo.h>
#include <Shapebase/ShapeInfo.h>

namespace QorSystem {

// The shape information of an external dart.
class ExternalDartInfoEx : public ShapeInfoHelper<ExternalDartInfoEx, 172>
{
public:
    ~ExternalDartInfoEx() override {}

    ContourDartInfo info;
    bool locked = false;
    bool remove = false;
};

} // namespace QorSystem
