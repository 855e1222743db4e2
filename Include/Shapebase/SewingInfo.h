#pragma once

#include <QorCore/QListEx.h>
#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/ShapeInfo.h>

#include <boost/tuple/tuple.hpp>

namespace QorSystem {

// The shape information of one seam or of several seams chosen together. Check states
// (0 off, 1 the seams differ, 2 on) stand for what the seams may not share; a length of -1
// means no common value.
class SewingInfo : public ShapeInfoHelper<SewingInfo, 215>
{
public:
    // (number, point, direction): a number to show beside a seam.
    typedef boost::tuple<int, GeoPoint2D, GeoPoint2D> Number;

    ~SewingInfo() override {}

    bool locked = false;
    // The check state of "Variable": 0 all constant, 1 mixed, 2 all variable.
    int allowanceType = 0;
    double valueSide1 = -1.0;
    double valueSide2 = -1.0;
    int notchSide1 = 0;
    int notchSide2 = 0;
    int followNotchOrientation = 0;
    QListEx<Number> numbering;
};

} // namespace QorSystem
