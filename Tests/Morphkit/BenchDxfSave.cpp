// Writing a large graded drawing with its rule file: 40 pieces, 12 sizes, 400 points a piece.
#include "DxfBenchDrawing.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <string>

using namespace QorSystem;
using QorSystem::Testing::buildDrawing;

namespace {

void BM_DxfSaveWithRules(benchmark::State& state)
{
    // The drawing is built once, ahead of the loop, so the timed part is the saves and the size
    // queries after them.
    void* h = buildDrawing(40, 12, 400);
    QTemporaryDir dir;
    std::string const base = dir.filePath(QStringLiteral("bench")).toStdString();
    // Sums the size of both files over all iterations: as a rate it gives megabytes written per
    // second, and divided by the iterations the size of one save.
    double bytes = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DXFSaveFile(h, base.c_str(), 1));
        bytes += QFileInfo(QString::fromStdString(base + ".dxf")).size() +
                 QFileInfo(QString::fromStdString(base + ".RUL")).size();
    }
    state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
    state.counters["MB"] = benchmark::Counter(bytes / 1e6 / state.iterations());
    DXFReleaseFile(&h);
}
BENCHMARK(BM_DxfSaveWithRules)->Unit(benchmark::kMillisecond);

// Building one line of n points with a rule each, merged as a loader merges them: the time per
// point should stay flat as n grows.
void BM_DxfBuildLine(benchmark::State& state)
{
    int const n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Each iteration starts from a fresh drawing, so no rule of an earlier pass is there to
        // merge with.
        void* h = nullptr;
        DXFCreateNewFile(&h);
        int set = -1;
        DXFAddSizeSet(h, &set);
        DXFAddSize(h, set, "S");
        DXFAddSize(h, set, "M");
        int piece = -1, element = -1;
        DXFAddPiece(h, "P", &piece);
        DXFCreateElement(h, piece, 8, 0, &element);
        for (int i = 0; i < n; ++i) {
            int rule = -1, merged = -1, point = -1;
            DXFCreateGradeRule(h, &rule);
            // The pair is different for each i, e.g. 4321 gives (321, 4), so no two rules of the
            // line have equal deltas.
            DXFSetDelta(h, rule, 0, 0, i % 1000, i / 1000);
            DXFFixupGradeRule(h, rule, &merged);
            // The point refers to the number the merge answered, not to the one the rule was
            // created under.
            DXFAddPoint(h, piece, element, 8, 0, i, i, 0, 0, 0, 0, merged, &point);
        }
        // Reading all points back by index is timed too, so a slow lookup would also show in the
        // time per point.
        double x = 0, y = 0;
        for (int i = 0; i < n; ++i)
            DXFGetPointAttributes(h, piece, element, i, nullptr, nullptr, &x, &y, nullptr, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(x);
        DXFReleaseFile(&h);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DxfBuildLine)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
