#pragma once

#include <ctime>

namespace QorSystem {
namespace Testing {

// The processor clock that clock() answers in the test executables (the plug-ins included).
// Until a value is set, clock() answers the real processor clock.
void setFakeClock(clock_t value);
void advanceFakeClock(double seconds);
// Clears the processor clock's value and lets the tools' monotonic clock run again.
void clearFakeClock();

// The tools' monotonic clock (libQorCore): stands still from now, and moves only when a test
// advances it.
void freezeMonotonicClock();
void advanceMonotonicClock(double seconds);

} // namespace Testing
} // namespace QorSystem
