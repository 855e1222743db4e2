// Reading generated IBA piece files: 60 files of 1000 point records in ten lines, 12 sizes in
// mode 5, ten further coordinates per corner, every fourth record a mode-1 record whose
// coordinates are five half circles. The raw read of the bytes in memory and from the files,
// and the whole model load; bytes and points per second and the peak resident size (run one
// benchmark at a time with --benchmark_filter for its own peak). The point-record chain stays
// under the 16-bit end offset of the header.
#include "IbaData.h"
#include "IbaFile.h"
#include "BenchPieces.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>
#include <vector>

using namespace QorSystem;

namespace {

using namespace BenchPieces;

std::vector<std::string> const& pieces()
{
    static std::vector<std::string> const generated = [] {
        std::vector<std::string> out;
        for (int i = 0; i < Files; ++i)
            out.push_back(generatedPiece(i));
        return out;
    }();
    return generated;
}

// The pieces written once into a temporary folder.
std::vector<QString> const& piecePaths()
{
    static QTemporaryDir dir;
    static std::vector<QString> const paths = [] {
        std::vector<QString> out;
        for (int i = 0; i < Files; ++i) {
            QString const path = dir.filePath(QStringLiteral("piece%1.iba").arg(i));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(pieces()[i].data(), static_cast<qint64>(pieces()[i].size()));
            out.push_back(path);
        }
        return out;
    }();
    return paths;
}

std::int64_t allBytes()
{
    std::int64_t bytes = 0;
    for (std::string const& data : pieces())
        bytes += static_cast<std::int64_t>(data.size());
    return bytes;
}

void reportPeak(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_kb"] = static_cast<double>(usage.ru_maxrss);
}

void rawRead(benchmark::State& state)
{
    std::vector<std::string> const& files = pieces();
    for (auto _ : state) {
        for (std::string const& data : files) {
            iba_file* f = iba_file_parse(reinterpret_cast<unsigned char const*>(data.data()),
                                         static_cast<std::uint32_t>(data.size()));
            if (!f)
                state.SkipWithError("a generated piece did not parse");
            benchmark::DoNotOptimize(f);
            iba_file_free(f);
        }
    }
    state.SetBytesProcessed(state.iterations() * allBytes());
    state.SetItemsProcessed(state.iterations() * Files * Records);
    reportPeak(state);
}
BENCHMARK(rawRead)->Unit(benchmark::kMillisecond);

void rawFileRead(benchmark::State& state)
{
    std::vector<QString> const& paths = piecePaths();
    for (auto _ : state) {
        for (QString const& path : paths) {
            iba_file* f = iba_file_load(path);
            if (!f)
                state.SkipWithError("a generated piece did not parse");
            benchmark::DoNotOptimize(f);
            iba_file_free(f);
        }
    }
    state.SetBytesProcessed(state.iterations() * allBytes());
    state.SetItemsProcessed(state.iterations() * Files * Records);
    reportPeak(state);
}
BENCHMARK(rawFileRead)->Unit(benchmark::kMillisecond);

// Items are the points of the models, corners and curve points.
void modelLoad(benchmark::State& state)
{
    std::vector<QString> const& paths = piecePaths();
    std::int64_t points = 0;
    for (auto _ : state) {
        std::vector<iba_file_data*> models;
        for (QString const& path : paths) {
            void* handle = nullptr;
            if (IBADataLoadFile(path, &handle, 1.0, 0.025, models) != 0) {
                state.SkipWithError("a generated piece did not load");
                break;
            }
        }
        for (iba_file_data* model : models) {
            for (std::uint32_t l = 0; l < model->num_lines; ++l)
                points += model->lines[l].num_points;
            IBADataReleaseFile(model);
        }
    }
    state.SetBytesProcessed(state.iterations() * allBytes());
    state.SetItemsProcessed(points);
    reportPeak(state);
    state.counters["points_per_file"] = static_cast<double>(points) / (state.iterations() * Files);
}
BENCHMARK(modelLoad)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
