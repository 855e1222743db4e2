#pragma once

#include <QString>

#include <cmath>

namespace QorSystem {

// How the feature reports write numbers and flags.
namespace ReportFormat {
// Four decimals, without a negative zero.
inline QString fixed(double value)
{
    double r = std::round(value * 10000.0) / 10000.0;
    return QString::number(r == 0.0 ? 0.0 : r, 'f', 4);
}

inline QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}
} // namespace ReportFormat

} // namespace QorSystem
