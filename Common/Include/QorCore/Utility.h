#pragma once

#include <cmath>

namespace QorSystem {

namespace Utility {
// Index of the lowest set bit, -1 for 0.
inline int lowestBitSet(unsigned value)
{
    if (value == 0)
        return -1;
    int index = 0;
    while ((value & 1u) == 0) {
        value >>= 1;
        ++index;
    }
    return index;
}

// A deleter that deletes nothing, for shared pointers to objects owned elsewhere.
struct DummyDeleter
{
    template <typename T>
    void operator()(T*) const {}
};
} // namespace Utility

// Rounds to the nearest whole number; ties go away from 0.
inline int roundToNearest(double value)
{
    return static_cast<int>(value < 0.0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5));
}

} // namespace QorSystem
