#pragma once

namespace QorSystem {

// The time the tools' time rules read (quick clicks, animations): seconds on a clock that
// never goes back. Frozen, it stands still and moves only by advance(): scripts and tests
// set the time their events happen at.
class MonotonicClock
{
public:
    static double seconds();
    static long long milliseconds();

    // Stops the clock where it stands.
    static void freeze();
    // Moves the clock forward (a negative or non-finite step is ignored).
    static void advance(double seconds);
    // Runs on from where the clock stands.
    static void release();
    static bool isFrozen();

    // Makes Qt's animations of the calling thread run on this clock: frozen, they move only
    // as the clock is advanced. Once per thread; later calls do nothing.
    static void driveAnimations();
};

} // namespace QorSystem
