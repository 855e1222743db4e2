#pragma once

#include <QorCore/AssertionError.h>

namespace QorSystem {
namespace Import {

// What the processors with a unit setting share.
struct Processor
{
    // The unit of a file's coordinates.
    enum Unit { Inch = 0, Centimeter = 1, Millimeter = 2, ThirtySecondInch = 3 };

    // Centimetres per unit: an inch counts 2.5396825396825 cm.
    static double centimetresPer(Unit unit)
    {
        static const double factors[] = {2.5396825396825, 1.0, 0.1, 0.07936507936507813};
        QOR_CHECK_CONDITION(unsigned(unit) < sizeof(factors) / sizeof(factors[0]));
        return factors[unit];
    }
};

} // namespace Import
} // namespace QorSystem
