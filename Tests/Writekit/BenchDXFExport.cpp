// Writing speed of the DXF-AAMA writer with its grade rule table: 40 graded pieces in 12 sizes,
// each with a 400-point outline (40 corners and 40 curves of 9 inner points, 4 notches); and the
// cost of naming pieces that are all named alike.
#include "BenchDocument.h"

#include <DXFAAMAExporter.h>
#include <DXFWriter.h>

#include <QorImpExp/DXFOptions.h>
#include <Shapebase/DocumentPat.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace QorSystem;

namespace {

void BM_ExportAAMAWithRuleTable(benchmark::State& state)
{
    DocumentPatPtr document = BenchDocument::largeDocument();
    QTemporaryDir folder;
    QString const drawingPath = folder.filePath(QStringLiteral("bench.dxf"));
    QString const rulePath = folder.filePath(QStringLiteral("bench.rul"));
    DXFOptions options; // Grading, Grade Rule Table, Size Numbers
    qint64 bytes = 0;
    for (auto _ : state) {
        QFile drawing(drawingPath);
        drawing.open(QIODevice::WriteOnly | QIODevice::Truncate);
        DXFAAMAExporter().exportDocument(*document, &drawing, drawingPath, options, rulePath);
        drawing.close();
        bytes += QFile(drawingPath).size() + QFile(rulePath).size();
    }
    state.SetBytesProcessed(bytes);
    state.counters["drawing_MB"] = double(QFile(drawingPath).size()) / 1e6;
    state.counters["rules_MB"] = double(QFile(rulePath).size()) / 1e6;
}
BENCHMARK(BM_ExportAAMAWithRuleTable)->Unit(benchmark::kMillisecond);

// The names of n pieces all named alike: "Front", "Front 2" ... "Front n".
void BM_NamesOfPiecesNamedAlike(benchmark::State& state)
{
    QString const name = QStringLiteral("Front");
    for (auto _ : state) {
        UsedPieceNames used;
        bool created = false, numbered = false;
        for (int64_t i = 0; i < state.range(0); ++i)
            benchmark::DoNotOptimize(DXFWriter::uniquePieceName(name, int(i), used, created, numbered));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NamesOfPiecesNamedAlike)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
