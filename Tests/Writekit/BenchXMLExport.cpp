// Writing speed and peak memory of the manager XML writer on the writers' benchmark document
// (40 pieces, 12 sizes, 400 points a piece).
#include "BenchDocument.h"

#include <Exporter/XML/XMLExporterImpl.h>

#include <Shapebase/DocumentPat.h>

#include <QBuffer>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace QorSystem;

namespace {

// Measures the speed and memory use of a single XML writer, exporting to a new memory buffer on
// each pass. The process's peak memory is read before and after the timed loop, so the difference
// shows what exporting added on top of the document.
double peakResidentMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void BM_ManagerXml(benchmark::State& state)
{
    DocumentPatPtr document = BenchDocument::largeDocument();
    // Read once the document exists, so that building it does not count as growth. Later calls in
    // the same process start from the peak already reached.
    double const before = peakResidentMB();
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer device;
        device.open(QIODevice::WriteOnly);
        XMLExporterImpl().exportDocument(*document, &device, QStringLiteral("bench.xml"));
        bytes += device.size();
        // Overwritten on each pass and so holds the size of the last file, whereas bytes is the
        // total behind the throughput figure.
        state.counters["file_MB"] = device.size() / 1e6;
    }
    state.SetBytesProcessed(bytes);
    state.counters["peak_RSS_MB"] = peakResidentMB();
    state.counters["peak_growth_MB"] = peakResidentMB() - before;
}
BENCHMARK(BM_ManagerXml)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
