#pragma once

#include <Shapebase/ShapeInfo.h>

namespace QorSystem {

// The shape information of a seam allowance.
class SewingInfo : public ShapeInfoHelper<SewingInfo, 215>
{
public:
    ~SewingInfo() override {}
};

} // namespace QorSystem
