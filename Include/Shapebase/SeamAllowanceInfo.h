#pragma once

#include <Shapebase/AbstractParam.h>

namespace QorSystem {

// The allowance a seam receives: its value on side 1 and side 2 (centimetres, equal for a
// constant allowance) and its notches. A new record is a constant 1 cm allowance.
class SeamAllowanceInfo : public AbstractParam
{
public:
    bool isConstant() const { return valueSide1 == valueSide2; }

    double valueSide1 = 1.0;
    double valueSide2 = 1.0;
    bool notchSide1 = false;
    bool notchSide2 = false;
    bool followNotchOrientation = false;
};

} // namespace QorSystem
