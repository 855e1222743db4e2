#pragma once

#include <Shapebase/ShapeInfo.h>

namespace QorSystem {

// The shape information of a pleat.
class PleatInfoEx : public ShapeInfoHelper<PleatInfoEx, 181>
{
public:
    ~PleatInfoEx() override {}
};

} // namespace QorSystem
