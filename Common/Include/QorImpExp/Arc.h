#pragma once

#include <QorImpExp/Point.h>

namespace QorSystem {

// An ARC entity as read (a CIRCLE arrives as an arc from 0 to 360 degrees).
struct Arc
{
    int layer = 0;
    int tag = 0;
    bool flag = false;
    Point centre; // only x and y are set
    double radius = 0.0;
    double startAngle = 0.0; // degrees
    double endAngle = 0.0;

    Arc() { centre.notchAngle = 0.0; }
};

} // namespace QorSystem
