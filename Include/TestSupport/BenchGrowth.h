#pragma once

// How a benchmark's cost grows with its input. Every size, each double the one before, runs
// once per iteration, in turn (smallest first in even iterations, largest first in odd ones),
// so that a busy machine weighs on all sizes alike and no size always follows the same one;
// each size keeps its least CPU time over the iterations (the run the machine disturbed least).
// Before each run the allocator hands its free memory back to the system, so that every size
// takes its memory fresh, as a host's first import does: otherwise the smaller sizes reuse pages
// a larger run left behind, while the largest pays for its own, and the ratios show the
// allocator's trimming threshold rather than the cost's growth.
// Counters: "<size>_ms", the least time of each size; "x2_<size>", its ratio to the size
// before (2.0 for linear cost); "per_doubling", the largest of those ratios; "mean_doubling",
// their geometric mean (the ratio of the largest size to the smallest, per doubling).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <malloc.h>
#include <time.h>

namespace QorSystem {
namespace Testing {

// Iterations of a growth benchmark: each is one run of every size. Enough rounds for each
// size's least time to settle on a shared machine: over six runs of the same build, the
// largest factor spread about 0.4 either way with 7 rounds and about 0.15 with 21.
int const kGrowthRounds = 21;

// The CPU time the process has used, in seconds.
inline double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

// Runs `run(i)` for size i of `sizes` (each twice the one before), every size once per
// iteration; `run` returns false when it failed, which ends the benchmark with `error`.
template <typename Run>
void runInTurn(benchmark::State& state, std::vector<long long> const& sizes, Run const& run, char const* error)
{
    std::vector<double> least(sizes.size(), std::numeric_limits<double>::infinity());
    bool rising = true;
    for (auto _ : state) {
        for (std::size_t k = 0; k < sizes.size(); ++k) {
            std::size_t const i = rising ? k : sizes.size() - 1 - k;
            malloc_trim(0);
            double const start = processSeconds();
            if (!run(i)) {
                state.SkipWithError(error);
                return;
            }
            least[i] = std::min(least[i], processSeconds() - start);
        }
        rising = !rising;
    }
    double largest = 0.0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        state.counters[std::to_string(sizes[i]) + "_ms"] = 1e3 * least[i];
        if (i == 0)
            continue;
        double const ratio = least[i] / least[i - 1];
        state.counters["x2_" + std::to_string(sizes[i])] = ratio;
        largest = std::max(largest, ratio);
    }
    state.counters["per_doubling"] = largest;
    if (sizes.size() > 1)
        state.counters["mean_doubling"] = std::pow(least.back() / least.front(), 1.0 / double(sizes.size() - 1));
}

// `count` sizes from `first`, each twice the one before.
inline std::vector<long long> doublings(long long first, int count)
{
    std::vector<long long> sizes;
    for (int i = 0; i < count; ++i)
        sizes.push_back(first << i);
    return sizes;
}

} // namespace Testing
} // namespace QorSystem
