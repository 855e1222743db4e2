// Speed of the checks on large pieces: lines drawn end to end along a vertical (every end
// shared by two lines, all at one x), and points two by two on top of each other.
#include "LineState.h"
#include "PointState.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/LineObject.h>
#include <QorGeo/Polygon2D.h>

#include <benchmark/benchmark.h>

using namespace QorSystem;

namespace {

void lineCheck(benchmark::State& state)
{
    CDbGroupObjectPAT group;
    CDbPointQOR* previous = group.groupAddVector(new CDbPointPAT(0.0, 0.0));
    for (int64_t i = 1; i <= state.range(0); ++i) {
        CDbPointQOR* next = group.groupAddVector(new CDbPointPAT(0.0, double(i)));
        group.addLine(new LineObject(previous, next));
        previous = next;
    }
    CLineState check;
    for (auto _ : state)
        benchmark::DoNotOptimize(check.isValid(&group));
    state.SetComplexityN(state.range(0));
}

void pointCheck(benchmark::State& state)
{
    CDbGroupObjectPAT group;
    for (int64_t i = 0; i < state.range(0); ++i)
        group.groupAddVector(new CDbPointPAT(double(i / 2), 0.0));
    CPointState check;
    for (auto _ : state)
        benchmark::DoNotOptimize(check.isValid(&group));
    state.SetComplexityN(state.range(0));
}

// A sound contour of many points: a comb along x, as a graded hem of small steps.
void polygonSelfIntersection(benchmark::State& state)
{
    std::vector<GeoPoint2D> comb;
    for (int64_t i = 0; i < state.range(0); ++i)
        comb.push_back(GeoPoint2D(double(i), (i % 2) ? 1.0 : 0.0));
    GeoPolygon2D<GeoPoint2D> polygon(comb);
    for (auto _ : state)
        benchmark::DoNotOptimize(polygon.selfIntersection());
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(polygonSelfIntersection)->RangeMultiplier(4)->Range(256, 65536)->Complexity();
BENCHMARK(lineCheck)->RangeMultiplier(4)->Range(256, 65536)->Complexity();
BENCHMARK(pointCheck)->RangeMultiplier(4)->Range(256, 65536)->Complexity();

BENCHMARK_MAIN();
