// Loading the writer benchmark's drawing (40 pieces, 12 sizes, 400 boundary points each),
// graded by its rule table. Reports bytes per second and the peak resident size while loading
// (and its growth over the size before the first load).
#include "DxfBenchDrawing.h"

#include <TestSupport/BenchMemory.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

using namespace QorSystem;
using QorSystem::Testing::buildDrawing;
using QorSystem::Testing::resetPeak;
using QorSystem::Testing::statusKb;

namespace {

// Writes the writer benchmark's drawing with its rule table; answers the DXF path.
std::string writeDrawing(QTemporaryDir const& dir)
{
    void* h = buildDrawing(40, 12, 400);
    std::string const base = QDir(dir.path()).filePath(QStringLiteral("bench")).toStdString();
    DXFSaveFile(h, base.c_str(), 1);
    DXFReleaseFile(&h);
    return base + ".dxf";
}

// Loads the drawing at `path` once per iteration.
void loadEachIteration(benchmark::State& state, std::string const& path)
{
    for (auto _ : state) {
        void* h = nullptr;
        if (DXFLoadFromFile(&h, path.c_str()) != kDxfOk)
            state.SkipWithError("the drawing did not load");
        benchmark::DoNotOptimize(h);
        DXFReleaseFile(&h);
    }
}

void loadWithRules(benchmark::State& state)
{
    QTemporaryDir dir;
    std::string const path = writeDrawing(dir);
    qint64 const bytes = QFileInfo(QString::fromStdString(path)).size() +
                         QFileInfo(QString::fromStdString(path.substr(0, path.size() - 4) + ".RUL")).size();
    resetPeak();
    long const before = statusKb("VmRSS");
    loadEachIteration(state, path);
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_kb"] = static_cast<double>(bytes) / 1024.0;
    long const peak = statusKb("VmHWM");
    state.counters["peak_rss_kb"] = static_cast<double>(peak);
    state.counters["load_growth_kb"] = static_cast<double>(peak - before);
}
BENCHMARK(loadWithRules)->Unit(benchmark::kMillisecond);

// A drawing of `count` blocks of one piece name and size (the writer's one piece, 40 points,
// repeated), graded by its rule table: each newer block renames the older ones.
std::string writeOneNameDrawing(QTemporaryDir const& dir, int count)
{
    void* h = buildDrawing(1, 12, 40);
    std::string const base = QDir(dir.path()).filePath(QStringLiteral("same")).toStdString();
    DXFSaveFile(h, base.c_str(), 1);
    DXFReleaseFile(&h);
    QFile file(QString::fromStdString(base + ".dxf"));
    file.open(QIODevice::ReadOnly);
    QByteArray text = file.readAll();
    file.close();
    int const begin = text.indexOf("  0\nBLOCK\n");
    int const end = text.indexOf("ENDBLK\n", begin) + 7;
    QByteArray const block = text.mid(begin, end - begin);
    QByteArray blocks;
    for (int i = 0; i < count; ++i)
        blocks += block;
    text.replace(begin, end - begin, blocks);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return base + ".dxf";
}

void loadPiecesOfOneName(benchmark::State& state)
{
    QTemporaryDir dir;
    std::string const path = writeOneNameDrawing(dir, static_cast<int>(state.range(0)));
    loadEachIteration(state, path);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(loadPiecesOfOneName)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
