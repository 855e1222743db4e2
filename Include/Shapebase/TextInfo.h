#pragma once

#include <Shapebase/ShapeInfo.h>

namespace QorSystem {

// The shape information of a piece text.
class TextInfo : public ShapeInfoHelper<TextInfo, 120>
{
public:
    ~TextInfo() override {}
};

} // namespace QorSystem
