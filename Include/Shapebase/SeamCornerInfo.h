#pragma once

#include <Shapebase/ShapeInfo.h>

namespace QorSystem {

// The shape information of a seam corner.
class SeamCornerInfo : public ShapeInfoHelper<SeamCornerInfo, 229>
{
public:
    ~SeamCornerInfo() override {}
};

} // namespace QorSystem
