#pragma once

#include <QColor>

namespace QorSystem {

// A colour of three 16-bit channels, 0 to 65535.
struct RGBColor
{
    unsigned short red;
    unsigned short green;
    unsigned short blue;
};

RGBColor const kRGB_Noir = {0, 0, 0};

// Conversions between colour types.
template <typename To, typename From>
To classicConvert(From const& from);

// Each 8-bit channel times 256: 255 becomes 65280.
template <>
inline RGBColor classicConvert<RGBColor, QColor>(QColor const& color)
{
    return RGBColor{static_cast<unsigned short>(color.red() * 256), static_cast<unsigned short>(color.green() * 256),
                    static_cast<unsigned short>(color.blue() * 256)};
}

} // namespace QorSystem
