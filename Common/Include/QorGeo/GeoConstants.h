#pragma once

#include <cmath>
#include <limits>

namespace QorSystem {

// The largest double: "no limit" wherever a length or distance is searched for.
const double kInfinity = std::numeric_limits<double>::max();
// The largest magnitude of a coordinate, length or offset read from a file, in centimetres
// once scaled: 100 m, far beyond any pattern or marker, and small enough that sums,
// differences and squares of such stay exact enough and finite.
const double kMaxCoordinate = 10000.0;
const double kEpsilonMinus6 = 1e-6;
// Two points are the same for equality within this distance on each axis.
const double kPointEqualityTolerance = 6e-05;
// Two points differ (inequality) when one coordinate differs by this much or more.
const double kPointDifference = 0.0001;
// One inch in centimetres, wherever an inch is converted.
const double kInchInCm = 2.5396825396825;
const double kDegToRad = 0.017453292519943295;

// The check every reader makes of a number once scaled into centimetres: finite and within
// the coordinate bound.
inline bool isWithinCoordinateBound(double value)
{
    return std::isfinite(value) && std::fabs(value) <= kMaxCoordinate;
}

} // namespace QorSystem
