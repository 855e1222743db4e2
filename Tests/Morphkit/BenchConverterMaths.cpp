// Cost of chaining and joining the converted polylines of one piece as their number grows:
// the times per polyline should stay about flat (n log n in all).
#include "ConverterMaths.h"

#include <benchmark/benchmark.h>

using namespace QorSystem;
using namespace QorSystem::Converter;

namespace {

// n segments of one line along x, filed under scrambled keys (the first segment under the
// smallest), every other one drawn backwards when `alternate`.
PolylineMap segments(int n, bool alternate)
{
    PolylineMap lines;
    for (int i = 0; i < n; ++i) {
        Point a, b;
        a.x = i;
        b.x = i + 1;
        Polyline line;
        line.vertices = alternate && i % 2 ? VertexList{b, a} : VertexList{a, b};
        lines[int((long long)i * 7919 % n)] = line;
    }
    return lines;
}

struct Maths : ConvertMath
{
    Maths() : ConvertMath(Import::ImpExpConvert) {}
};

void chainPolylines(benchmark::State& state)
{
    int const n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        PolylineMap lines = segments(n, false);
        state.ResumeTiming();
        Maths maths;
        benchmark::DoNotOptimize(maths.sortPolyline(lines));
    }
    state.SetComplexityN(n);
}

void connectPolylines(benchmark::State& state)
{
    int const n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        PolylineMap lines;
        int key = 0;
        for (auto& line : segments(n, true))
            lines[key++] = line.second;
        state.ResumeTiming();
        G_ConnectLine(lines);
        benchmark::DoNotOptimize(lines);
    }
    state.SetComplexityN(n);
}

} // namespace

BENCHMARK(chainPolylines)->RangeMultiplier(4)->Range(256, 65536)->Complexity();
BENCHMARK(connectPolylines)->RangeMultiplier(4)->Range(256, 65536)->Complexity();
BENCHMARK_MAIN();
