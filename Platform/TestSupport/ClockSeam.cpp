// Defines clock() for the test executables; they export it, so plug-ins loaded with dlopen
// bind to it too. Answers the value a test set, else the C library's clock. Also holds the
// tools' monotonic clock still for tests.
#include <TestSupport/ClockSeam.h>

#include <QorCore/MonotonicClock.h>

#include <dlfcn.h>

namespace {
bool g_fake = false;
clock_t g_value = 0;

clock_t realClock()
{
    typedef clock_t (*ClockFunction)();
    static ClockFunction real = reinterpret_cast<ClockFunction>(dlsym(RTLD_NEXT, "clock"));
    return real ? real() : 0;
}
} // namespace

extern "C" clock_t clock() noexcept
{
    return g_fake ? g_value : realClock();
}

namespace QorSystem {
namespace Testing {

void setFakeClock(clock_t value)
{
    g_fake = true;
    g_value = value;
}

void advanceFakeClock(double seconds)
{
    if (!g_fake)
        setFakeClock(realClock());
    g_value += clock_t(seconds * CLOCKS_PER_SEC);
}

void clearFakeClock()
{
    g_fake = false;
    MonotonicClock::release();
}

void freezeMonotonicClock()
{
    MonotonicClock::freeze();
}

void advanceMonotonicClock(double seconds)
{
    MonotonicClock::advance(seconds);
}

} // namespace Testing
} // namespace QorSystem
