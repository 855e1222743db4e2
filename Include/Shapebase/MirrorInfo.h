#pragma once

#include <Shapebase/ShapeInfo.h>

namespace QorSystem {

// The shape information of a mirror line: where the reflection is cut (centimetres), whether
// that distance holds for all sizes and whether the piece is closed over the line.
class MirrorInfo : public ShapeInfoHelper<MirrorInfo, 60>
{
public:
    ~MirrorInfo() override {}

    bool locked = false;
    double cutDistance = 0.0;
    bool sameValue = false;
    bool closePiece = false;
};

} // namespace QorSystem
