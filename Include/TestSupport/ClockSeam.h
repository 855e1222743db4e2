#pragma once

#include <ctime>

namespace QorSystem {
namespace Testing {

// The processor clock that clock() answers in the test executables (the plug-ins included).
// Until a value is set, clock() answers the real processor clock.
void setFakeClock(clock_t value);
void advanceFakeClock(double seconds);
void clearFakeClock();

} // namespace Testing
} // namespace QorSystem
