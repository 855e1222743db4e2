// Raw read of generated IBA piece files: 60 files of 1000 point records, 12 sizes each, ten
// further coordinates per corner. Reports bytes per second and the peak resident size.
#include "IbaFile.h"
#include "BenchPieces.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>
#include <vector>

using namespace QorSystem;

namespace {

std::vector<std::string> const& pieces()
{
    static std::vector<std::string> const generated = BenchPieces::generatedPieces(60);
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
