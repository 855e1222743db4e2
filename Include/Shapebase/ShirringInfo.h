#pragma once

#include <Shapebase/ShapeInfo.h>

namespace QorSystem {

// The shape information of a shirring.
class ShirringInfo : public ShapeInfoHelper<ShirringInfo, 191>
{
public:
    ~ShirringInfo() override {}
};

} // namespace QorSystem
