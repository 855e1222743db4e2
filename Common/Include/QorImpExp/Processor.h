#pragma once

namespace QorSystem {
namespace Import {

// What the processors with a unit setting share.
struct Processor
{
    // The unit of a file's coordinates.
    enum Unit { Inch = 0, Centimeter = 1, Millimeter = 2, ThirtySecondInch = 3 };
};

} // namespace Import
} // namespace QorSystem
