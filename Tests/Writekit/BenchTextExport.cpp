// Writing speed of the column text writers on the writers' benchmark document: "Text File"
// with all 38 columns and one line per size (480 lines), the manager format (40 lines) and the
// manager XML document; the Illustrator 88 file with the grading nest (every size of every piece).
#include "BenchDocument.h"

#include <Exporter/Illustrator/IllustratorExporter.h>
#include <Exporter/Text/ManagerTextExporter.h>
#include <Exporter/Text/TextExporter.h>
#include <Exporter/XML/XMLExporterImpl.h>

#include <QorImpExp/TextIndexList.h>
#include <Shapebase/DocumentPat.h>

#include <QBuffer>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace QorSystem;

namespace {

// Measures how fast four text formats are written, and how much memory that takes, on the shared
// benchmark document. Each benchmark passes a lambda holding its writer call to one common runner,
// which builds the document, opens a new memory buffer per pass and fills in the counters. Peak
// memory belongs to the whole process, so a benchmark also sees the peak left by those that ran
// before it.
struct Writer : TextExporter
{
};

double peakResidentMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes, hence the division by 1024. It is a high-water mark
    // and does not fall when memory is freed.
    return usage.ru_maxrss / 1024.0;
}

template <typename Export>
void run(benchmark::State& state, Export exportTo)
{
    DocumentPatPtr document = BenchDocument::largeDocument();
    // Taken after the document is built, so the growth leaves out the document's own memory. It
    // stays at 0 if an earlier run in this process already reached a higher peak.
    double const before = peakResidentMB();
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer device;
        device.open(QIODevice::WriteOnly);
        exportTo(*document, device);
        bytes += device.size();
        // Plain assignment, so the counters end up describing the last pass, while bytes adds up
        // over the passes.
        state.counters["file_MB"] = device.size() / 1e6;
        state.counters["lines"] = device.data().count('\n');
    }
    state.SetBytesProcessed(bytes);
    state.counters["peak_RSS_MB"] = peakResidentMB();
    state.counters["peak_growth_MB"] = peakResidentMB() - before;
}

void BM_TextFileAllColumnsOneLinePerSize(benchmark::State& state)
{
    TextIndexList all;
    for (int column = 0; column < 38; ++column)
        all << column;
    TextExportOptions options;
    options.oneLinePerSize = true;
    // Capturing by reference is sound because run calls the lambda before it returns, while
    // options and all still exist.
    run(state, [&](DocumentPat const& document, QBuffer& device) {
        Writer().exportDocument(document, &device, QStringLiteral("bench.txt"), options, all);
    });
}
BENCHMARK(BM_TextFileAllColumnsOneLinePerSize)->Unit(benchmark::kMillisecond);

void BM_ManagerText(benchmark::State& state)
{
    run(state, [](DocumentPat const& document, QBuffer& device) {
        ManagerTextExporter().exportDocument(document, &device, QStringLiteral("bench.txt"));
    });
}
BENCHMARK(BM_ManagerText)->Unit(benchmark::kMillisecond);

void BM_ManagerXml(benchmark::State& state)
{
    run(state, [](DocumentPat const& document, QBuffer& device) {
        XMLExporterImpl().exportDocument(document, &device, QStringLiteral("bench.xml"));
    });
}
BENCHMARK(BM_ManagerXml)->Unit(benchmark::kMillisecond);

void BM_IllustratorGradingNest(benchmark::State& state)
{
    // The scale is set on the class, not on one exporter, so it must be in place before the run
    // and stays set afterwards.
    IllustratorExporter::setScale(1.0);
    run(state, [](DocumentPat const& document, QBuffer& device) {
        IllustratorExporter().exportDocument(document, &device, QStringLiteral("bench.ai"),
                                             IllustratorExporter::Pieces | IllustratorExporter::GradingNest);
    });
}
BENCHMARK(BM_IllustratorGradingNest)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
