// Raw read of generated IBA piece files: 60 files of 1000 point records, 12 sizes each, ten
// further coordinates per corner. Reports bytes per second and the peak resident size.
#include "IbaFile.h"
#include "IbaFixture.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>
#include <vector>

using namespace QorSystem;

namespace {

std::string generatedPiece(int seed)
{
    IbaFixture::File f;
    f.nameWords[0] = 1641;
    f.sizes.first = 34, f.sizes.stepBelow = 2, f.sizes.base = 44, f.sizes.stepAbove = 2, f.sizes.brk = 56;
    f.sizes.last = 56;
    for (int i = 0; i < 1000; ++i) {
        IbaFixture::Point p;
        p.kind = i == 0 ? 7 : (i % 7 == 0 ? 3 : 1);
        p.mode = 5;
        for (int s = 0; s < 12; ++s)
            p.deltas.emplace_back((s - 5) * (i % 13 + seed), (s - 5) * (i % 11));
        f.points.push_back(p);
        IbaFixture::Pairs coords;
        for (int c = 0; c < 11; ++c)
            coords.emplace_back((i * 37 + c) % 30000, (i * 53 + c * 7) % 30000);
        f.coordinates.push_back(coords);
    }
    return IbaFixture::write(f);
}

std::vector<std::string> const& pieces()
{
    static std::vector<std::string> const generated = [] {
        std::vector<std::string> out;
        for (int i = 0; i < 60; ++i)
            out.push_back(generatedPiece(i));
        return out;
    }();
    return generated;
}

void rawRead(benchmark::State& state)
{
    std::vector<std::string> const& files = pieces();
    std::int64_t bytes = 0;
    for (auto _ : state) {
        for (std::string const& data : files) {
            iba_file* f = iba_file_parse(reinterpret_cast<unsigned char const*>(data.data()),
                                         static_cast<std::uint32_t>(data.size()));
            benchmark::DoNotOptimize(f);
            iba_file_free(f);
            bytes += static_cast<std::int64_t>(data.size());
        }
    }
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(state.iterations() * 60 * 1000);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_kb"] = static_cast<double>(usage.ru_maxrss);
}
BENCHMARK(rawRead)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
