#pragma once

#include <Shapebase/PleatInfo.h>
#include <Shapebase/ShapeInfo.h>

namespace QorSystem {

// The shape information of a pleat.
class PleatInfoEx : public ShapeInfoHelper<PleatInfoEx, 181>
{
public:
    ~PleatInfoEx() override {}

    PleatInfo info;
    bool locked = false;
    bool remove = false;
};

} // namespace QorSystem
