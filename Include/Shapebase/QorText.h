#pragma once

#include <QString>

namespace QorSystem {

// A text handed to a piece: its insertion point and height in centimetres, its rotation
// in degrees, the text and a second text (such as the style).
struct QorText
{
    double x = 0.0;
    double y = 0.0;
    double height = 0.0;
    double rotation = 0.0;
    QString text;
    QString style;
};

} // namespace QorSystem
