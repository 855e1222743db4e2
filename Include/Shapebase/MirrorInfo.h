#pragma once

#include <Shapebase/ShapeInfo.h>

namespace QorSystem {

// The shape information of a mirror line.
class MirrorInfo : public ShapeInfoHelper<MirrorInfo, 60>
{
public:
    ~MirrorInfo() override {}
};

} // namespace QorSystem
