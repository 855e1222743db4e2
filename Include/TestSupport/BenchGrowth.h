#pragma once

// How a benchmark's cost grows with its input: each run of a family keeps its CPU time per
// iteration (the least over repetitions, --benchmark_repetitions=N, which a busy machine
// raises least), and a run at twice the argument of an earlier one reports the ratio of the
// two as "per_doubling" (1.0 for none, 2.0 for linear cost).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include <time.h>

namespace QorSystem {
namespace Testing {

// The CPU time the process has used, in seconds.
inline double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

// Measures the loop of one run: made before the loop, reported after it.
class GrowthRun
{
public:
    GrowthRun(benchmark::State& state, std::string family)
        : m_state(state), m_family(std::move(family)), m_start(processSeconds())
    {
    }

    // Sets "per_doubling" from this run's time per iteration and that of the family's run
    // at half the argument, when there was one.
    void report()
    {
        double const perIteration =
            (processSeconds() - m_start) / double(m_state.iterations() > 0 ? m_state.iterations() : 1);
        auto& times = secondsPerIteration();
        long long const argument = m_state.range(0);
        auto const key = std::make_pair(m_family, argument);
        auto const kept = times.find(key);
        double const least = kept == times.end() ? perIteration : std::min(kept->second, perIteration);
        times[key] = least;
        auto half = times.find(std::make_pair(m_family, argument / 2));
        if (argument % 2 == 0 && half != times.end() && half->second > 0.0)
            m_state.counters["per_doubling"] = least / half->second;
        m_state.counters["s_per_run"] = perIteration;
    }

private:
    static std::map<std::pair<std::string, long long>, double>& secondsPerIteration()
    {
        static std::map<std::pair<std::string, long long>, double> times;
        return times;
    }

    benchmark::State& m_state;
    std::string m_family;
    double m_start;
};

} // namespace Testing
} // namespace QorSystem
