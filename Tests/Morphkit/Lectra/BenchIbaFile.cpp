// Reading generated IBA piece files: 60 files of 1000 point records in ten lines, 12 sizes in
// mode 5, ten further coordinates per corner, every fourth record a mode-1 record whose
// coordinates are five half circles. The raw read of the bytes in memory and from the files,
// and the whole model load; bytes and points per second and the peak resident size (run one
// benchmark at a time with --benchmark_filter for its own peak). The point-record chain stays
// under the 16-bit end offset of the header.
#include "IbaData.h"
#include "IbaFile.h"
#include "IbaFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>
#include <vector>

using namespace QorSystem;

namespace {

int const Files = 60;
int const Records = 1000;
int const LineRecords = 100;
int const Spacing = 600;

IbaFixture::Pairs curveAfter(int x, int y, bool arcs)
{
    IbaFixture::Pairs coords;
    for (int c = 0; c < 10; ++c) {
        if (arcs) // middle and end of a half circle of radius 60
            coords.emplace_back(c % 2 == 0 ? x + 60 * (c / 2) + 60 : x + 60 * (c / 2) + 120, c % 2 == 0 ? y + 60 : y);
        else
            coords.emplace_back(x + 54 * (c + 1), y + (c % 3) * 7);
    }
    return coords;
}

std::string generatedPiece(int seed)
{
    IbaFixture::File f;
    f.nameWords[0] = 1641;
    f.sizes.first = 34, f.sizes.stepBelow = 2, f.sizes.base = 44, f.sizes.stepAbove = 2, f.sizes.brk = 56;
    f.sizes.last = 56;
    for (int i = 0; i < Records; ++i) {
        int const k = i % LineRecords;
        IbaFixture::Point p;
        p.kind = k == 0 ? 7 : (k == LineRecords - 1 ? 3 : 1);
        bool const arcs = i % 4 == 1;
        p.mode = arcs ? 1 : 5;
        for (int s = 0; arcs == false && s < 11; ++s)
            p.deltas.emplace_back((s - 5) * (i % 13 + seed), (s - 5) * (i % 11));
        f.points.push_back(p);
        int const x = k * Spacing - 30000;
        int const y = (i / LineRecords) * 6000 - 30000;
        IbaFixture::Pairs coords{{x, y}};
        for (auto const& c : curveAfter(x, y, arcs))
            coords.push_back(c);
        f.coordinates.push_back(coords);
    }
    return IbaFixture::write(f);
}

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
