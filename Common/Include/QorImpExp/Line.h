#pragma once

#include <QorImpExp/Point.h>

namespace QorSystem {

// A straight entity of an imported file.
struct Line
{
    int layer = 0;
    int tag = 0;
    bool flag = false;
    Point start;
    Point end;
    int number = -1; // the key of the line in the polyline maps; -1 when unset

    // The import's default: both points zero in every field, the notch angle included.
    Line()
    {
        start.notchAngle = 0.0;
        end.notchAngle = 0.0;
    }
    // A line between two given points (the converter passes default points, angle 720).
    Line(Point const& from, Point const& to, int lineNumber = -1) : start(from), end(to), number(lineNumber) {}
};

} // namespace QorSystem
