#pragma once

// How a benchmark's cost grows with its input. Each iteration is timed on its own (a Lap,
// CPU time); a family keeps the least lap of each argument over all its iterations and
// repetitions, the time least disturbed by a busy machine, and a run at twice the argument
// of an earlier one reports the ratio of the two least laps as "per_doubling" (1.0 for none,
// 2.0 for linear cost). Register such benchmarks with kGrowthIterations and
// kGrowthRepetitions, so that every argument has the same number of laps to choose from.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include <time.h>

namespace QorSystem {
namespace Testing {

int const kGrowthIterations = 3;
int const kGrowthRepetitions = 3;

// The CPU time the process has used, in seconds.
inline double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

// The least of the times given to it under one key, kept over the whole program.
class LeastTimes
{
public:
    using Key = std::pair<std::string, long long>;

    // Keeps `seconds` under `key` if it is less than what is kept; returns the least.
    static double keep(Key const& key, double seconds)
    {
        auto& times = table();
        auto const found = times.find(key);
        double const least = found == times.end() ? seconds : std::min(found->second, seconds);
        times[key] = least;
        return least;
    }
    // The least time kept under `key`, 0 for none.
    static double least(Key const& key)
    {
        auto const found = table().find(key);
        return found == table().end() ? 0.0 : found->second;
    }

private:
    static std::map<Key, double>& table()
    {
        static std::map<Key, double> times;
        return times;
    }
};

// Measures the loop of one run: made before the loop, reported after it.
class GrowthRun
{
public:
    GrowthRun(benchmark::State& state, std::string family)
        : m_state(state), m_family(std::move(family)), m_start(processSeconds()),
          m_leastLap(std::numeric_limits<double>::infinity())
    {
    }

    // Times one iteration: made first in the loop's body, so that what the body builds is
    // destroyed inside the lap.
    class Lap
    {
    public:
        explicit Lap(GrowthRun& run) : m_run(run), m_start(processSeconds()) {}
        ~Lap() { m_run.m_leastLap = std::min(m_run.m_leastLap, processSeconds() - m_start); }
        Lap(Lap const&) = delete;
        Lap& operator=(Lap const&) = delete;

    private:
        GrowthRun& m_run;
        double m_start;
    };

    // Sets "least_s" (the family's least lap at this argument so far), "per_doubling" (its
    // ratio to the least lap at half the argument, when there was one) and "s_per_run" (this
    // run's mean time per iteration).
    void report()
    {
        double const perIteration =
            (processSeconds() - m_start) / double(m_state.iterations() > 0 ? m_state.iterations() : 1);
        long long const argument = m_state.range(0);
        double const least =
            LeastTimes::keep(std::make_pair(m_family, argument), m_leastLap < perIteration ? m_leastLap : perIteration);
        double const half = LeastTimes::least(std::make_pair(m_family, argument / 2));
        if (argument % 2 == 0 && half > 0.0)
            m_state.counters["per_doubling"] = least / half;
        m_state.counters["least_s"] = least;
        m_state.counters["s_per_run"] = perIteration;
    }

private:
    benchmark::State& m_state;
    std::string m_family;
    double m_start;
    double m_leastLap;
};

} // namespace Testing
} // namespace QorSystem
