/*
 * Supplies time from the steady clock and lets callers freeze it, step it forward and release it.
 * The functions share one ClockState: while frozen, frozenAt is the reading, otherwise offset is
 * added to the steady time. The animation driver takes its elapsed time from the same clock, so Qt
 * animations follow freezes and steps.
 */
#include <QorCore/MonotonicClock.h>

#include <chrono>
#include <cmath>

namespace QorSystem {

namespace {
struct ClockState
{
    bool frozen = false;
    double frozenAt = 0.0;
    double offset = 0.0;
};

ClockState& state()
{
    static ClockState shared;
    return shared;
}

double steadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

double MonotonicClock::seconds()
{
    ClockState const& clock = state();
    return clock.frozen ? clock.frozenAt : steadySeconds() + clock.offset;
}

long long MonotonicClock::milliseconds()
{
    return static_cast<long long>(std::floor(seconds() * 1000.0));
}

void MonotonicClock::freeze()
{
    ClockState& clock = state();
    if (clock.frozen)
        return;
    // Read while frozen is still false; with the flag set first, seconds() would return the old
    // frozenAt.
    clock.frozenAt = seconds();
    clock.frozen = true;
}

void MonotonicClock::advance(double step)
{
    // The negated comparison also turns away NaN, which a plain step <= 0.0 would let through.
    if (!(step > 0.0) || !std::isfinite(step))
        return;
    ClockState& clock = state();
    if (clock.frozen)
        clock.frozenAt += step;
    else
        clock.offset += step;
}

void MonotonicClock::release()
{
    ClockState& clock = state();
    if (!clock.frozen)
        return;
    // Time resumes from the frozen reading without a jump: frozen at 100 with the steady clock now
    // at 130, offset becomes -30 and the next reading is about 100.
    clock.offset = clock.frozenAt - steadySeconds();
    clock.frozen = false;
}

bool MonotonicClock::isFrozen()
{
    return state().frozen;
}

} // namespace QorSystem

#include <QAbstractAnimation>
#include <QBasicTimer>
#include <QThreadStorage>
#include <QTimerEvent>

namespace QorSystem {

namespace {
// Ticks the animations at the usual frame rate and tells them the clock's time.
class MonotonicAnimationDriver : public QAnimationDriver
{
public:
    qint64 elapsed() const override { return MonotonicClock::milliseconds() - m_startedAt; }

protected:
    void start() override
    {
        m_startedAt = MonotonicClock::milliseconds();
        m_ticks.start(kFrameMilliseconds, this);
        QAnimationDriver::start();
    }

    void stop() override
    {
        m_ticks.stop();
        QAnimationDriver::stop();
    }

    void timerEvent(QTimerEvent* event) override
    {
        // This advance() is the animation driver's own, not MonotonicClock's: it runs the
        // animations and leaves the clock alone.
        if (event->timerId() == m_ticks.timerId())
            advance();
        else
            QAnimationDriver::timerEvent(event);
    }

private:
    static const int kFrameMilliseconds = 16;
    QBasicTimer m_ticks;
    long long m_startedAt = 0;
};
} // namespace

void MonotonicClock::driveAnimations()
{
    // The marker is per thread because Qt keeps its animation timer per thread and a driver serves
    // the thread that installs it.
    static QThreadStorage<bool> installed;
    if (installed.hasLocalData())
        return;
    installed.setLocalData(true);
    // Kept for the life of the thread.
    MonotonicAnimationDriver* driver = new MonotonicAnimationDriver;
    driver->install();
}

} // namespace QorSystem
