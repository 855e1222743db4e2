// Reading speed and memory of the DXF reader, and of the whole DXF-AAMA import, over a
// generated AAMA-style drawing of about 8 MB: 40 pieces in 12 sizes, each size a block with
// a 400-point outline; and of the whole DXF-TIIP import of the same pieces, each vertex with
// its code text and a "# n" rule text.
#include "AAMA/AAMAProcessor.h"
#include "BenchDrawings.h"
#include "BenchMain.h"
#include "BenchSupport.h"
#include "TIIP/TIIPProcessor.h"

#include <QorImpExp/AbstractDXFProcessor.h>
#include <QorImpExp/DXFImporter.h>
#include <QorImpExp/DXFParser.h>
#include <Shapebase/DocumentPat.h>
#include <TestSupport/BenchGrowth.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#ifdef QOR_BENCH_DXFLIB
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#endif

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

using namespace QorSystem;
using namespace QorSystem::Import;
using namespace QorSystem::Testing;

namespace {

constexpr int kPieces = 40;
constexpr int kSizes = 12;
constexpr int kPoints = 400;

enum class Dialect { AAMA, TIIP };

QString drawingPath(Dialect dialect = Dialect::AAMA)
{
    static QString const aama = writtenDrawing(QStringLiteral("aama.dxf"), [](QString const& path) {
        BenchDrawings::explodedAAMA(path, kPieces, kSizes, kPoints);
    });
    static QString const tiip = writtenDrawing(QStringLiteral("tiip.dxf"), [](QString const& path) {
        BenchDrawings::explodedTIIP(path, kPieces, kSizes, kPoints);
    });
    return dialect == Dialect::TIIP ? tiip : aama;
}

// One DXF-AAMA import of a drawing into a new document.
bool importAAMA(QString const& path, DocumentPat& document)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    boost::shared_ptr<AbstractDXFProcessor> processor(new AAMAProcessor);
    DXFImporter importer(processor);
    return importer.importFile(file, path, &document);
}

// Keeps nothing: what the reader alone costs.
class Discarding : public AbstractDXFProcessor
{
public:
    long long vertices = 0;
    bool buildDocument(Document*) override { return true; }
    void onNewVertex(ParseState const&) override { ++vertices; }
    void onNewPoint(ParseState const&) override {}
    void onNewText(ParseState const&) override {}
    void onBeginPolyline(ParseState const&) override {}
    void onBeginBlock(ParseState const&) override {}
    void onBeginSection(ParseState const&) override {}
};

// Keeps everything through the base.
class Collecting : public AbstractDXFProcessor
{
public:
    bool buildDocument(Document*) override { return true; }
};

template <typename Processor>
void readDrawing(benchmark::State& state)
{
    QString path = drawingPath();
    qint64 bytes = QFile(path).size();
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        Processor processor;
        DXFParser(processor).parse(file);
        benchmark::DoNotOptimize(processor.sections());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_MB"] = bytes / (1024.0 * 1024.0);
    state.counters["peak_RSS_MB"] = peakMegabytes();
    state.counters["start_RSS_MB"] = baselineMegabytes();
}

void BM_ReadDrawingKeepingNothing(benchmark::State& state)
{
    readDrawing<Discarding>(state);
}

void BM_ReadDrawingKeepingAll(benchmark::State& state)
{
    readDrawing<Collecting>(state);
}

// The whole import: reading, grading the 12 sizes of each piece, building and laying out
// the 40 graded pieces of a new document.
void BM_ImportAAMADrawing(benchmark::State& state)
{
    importDrawing<AAMAProcessor>(state, drawingPath(Dialect::AAMA));
}

void BM_ImportTIIPDrawing(benchmark::State& state)
{
    importDrawing<TIIPProcessor>(state, drawingPath(Dialect::TIIP));
}

// The process's CPU time so far, in milliseconds.
double cpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

#ifdef QOR_BENCH_DXFLIB

// The whole DXF-AAMA import of the drawing against dxflib's bare streaming parse of the same
// file (a creation adapter that keeps nothing), both in each iteration: "ratio" is the
// import's CPU time over dxflib's.
void BM_ImportAAMAAgainstDxflib(benchmark::State& state)
{
    QString const path = drawingPath();
    std::string const name = QFile::encodeName(path).toStdString();
    double dxflibTime = 0.0;
    double importTime = 0.0;
    for (auto _ : state) {
        double const start = cpuMilliseconds();
        {
            DL_CreationAdapter nothingKept;
            DL_Dxf dxf;
            if (!dxf.in(name, &nothingKept))
                state.SkipWithError("dxflib did not read the drawing");
        }
        double const parsed = cpuMilliseconds();
        {
            DocumentPat document;
            if (!importAAMA(path, document))
                state.SkipWithError("the drawing did not import");
        }
        dxflibTime += parsed - start;
        importTime += cpuMilliseconds() - parsed;
    }
    double const iterations = double(state.iterations());
    state.counters["file_MB"] = QFile(path).size() / (1024.0 * 1024.0);
    state.counters["dxflib_ms"] = dxflibTime / iterations;
    state.counters["import_ms"] = importTime / iterations;
    state.counters["ratio"] = importTime / dxflibTime;
}
#endif

// The import of a generated drawing that grows with the benchmark's argument; the time per
// element shows whether the cost grows linearly.
template <typename Write>
void importGrown(benchmark::State& state, Write write)
{
    QTemporaryDir folder;
    QString const path = folder.filePath(QStringLiteral("grown.dxf"));
    write(folder.path(), path, int(state.range(0)));
    int pieces = 0;
    for (auto _ : state) {
        DocumentPat document;
        if (!importAAMA(path, document))
            state.SkipWithError("the drawing did not import");
        pieces = document.pieces().size();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["file_MB"] = QFile(path).size() / (1024.0 * 1024.0);
    state.counters["pieces"] = pieces;
}

// 10 squares graded by a rule file of N sizes.
void BM_ImportRuleFileSizes(benchmark::State& state)
{
    importGrown(state, [](QString const& folder, QString const&, int sizes) {
        BenchDrawings::ruleGraded(folder, 10, sizes);
    });
}

// One square drawn in N sizes.
void BM_ImportDrawnSizes(benchmark::State& state)
{
    importGrown(state, [](QString const&, QString const& path, int sizes) { BenchDrawings::drawnSizes(path, sizes); });
}

// One outline of N vertices.
void BM_ImportLongOutline(benchmark::State& state)
{
    importGrown(state,
                [](QString const&, QString const& path, int vertices) { BenchDrawings::longOutline(path, vertices); });
}

// N one-size pieces.
void BM_ImportManyPieces(benchmark::State& state)
{
    importGrown(state, [](QString const&, QString const& path, int pieces) { BenchDrawings::manyPieces(path, pieces); });
}

// The drawing written at N, 2N and 4N into `folder`: the counts and the paths.
template <typename Write>
std::vector<QString> writeDoublings(benchmark::State& state, QTemporaryDir const& folder, Write write,
                                    std::vector<long long>* counts)
{
    *counts = doublings(state.range(0), 3);
    std::vector<QString> paths;
    for (long long count : *counts) {
        paths.push_back(folder.filePath(QStringLiteral("grown%1.dxf").arg(count)));
        write(paths.back(), int(count));
    }
    return paths;
}

// How the import's CPU time grows with one dimension of the drawing: the drawing written
// at N, 2N and 4N, imported in turn; the counters are runInTurn's ("per_doubling", the larger
// of the two factors; goal: at most 2.2).
template <typename Write>
void importGrowth(benchmark::State& state, Write write)
{
    QTemporaryDir folder;
    std::vector<long long> counts;
    std::vector<QString> const paths = writeDoublings(state, folder, write, &counts);
    runInTurn(
        state, counts,
        [&](std::size_t i) {
            DocumentPat document;
            return importAAMA(paths[i], document);
        },
        "the drawing did not import");
}

// The same growth of the reading alone: the DXF-AAMA reader's parse of the drawing, without
// the build of the document, to tell the reader's share from the model's.
template <typename Write>
void readGrowth(benchmark::State& state, Write write)
{
    QTemporaryDir folder;
    std::vector<long long> counts;
    std::vector<QString> const paths = writeDoublings(state, folder, write, &counts);
    runInTurn(
        state, counts,
        [&](std::size_t i) {
            QFile file(paths[i]);
            AAMAProcessor processor;
            if (!file.open(QIODevice::ReadOnly) || !processor.initProcessing(file, paths[i]))
                return false;
            DXFParser(processor).parse(file);
            benchmark::DoNotOptimize(processor.sections());
            return true;
        },
        "the drawing was not read");
}

void BM_GrowthPiecesRead(benchmark::State& state)
{
    readGrowth(state, [](QString const& path, int count) { BenchDrawings::manyPieces(path, count); });
}

void BM_GrowthLinesRead(benchmark::State& state)
{
    readGrowth(state, [](QString const& path, int count) { BenchDrawings::manyLines(path, count); });
}

void BM_GrowthPieces(benchmark::State& state)
{
    importGrowth(state, [](QString const& path, int count) { BenchDrawings::manyPieces(path, count); });
}

void BM_GrowthDrawnSizes(benchmark::State& state)
{
    importGrowth(state, [](QString const& path, int count) { BenchDrawings::explodedAAMA(path, 1, count, 400); });
}

void BM_GrowthLines(benchmark::State& state)
{
    importGrowth(state, [](QString const& path, int count) { BenchDrawings::manyLines(path, count); });
}

void BM_GrowthRuleTexts(benchmark::State& state)
{
    importGrowth(state, [](QString const& path, int count) { BenchDrawings::manyTexts(path, count); });
}

// A figure of this process's memory from /proc/self/status ("VmRSS", "VmHWM"), in MB.
double statusMegabytes(char const* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (QByteArray const& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field)) + 1).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0.0;
}

// The peak memory of one import above the memory before it: freed memory goes back to the
// system and the peak is reset first. "ratio" is that peak over the file's size (goal: at
// most 3).
void peakOfImport(benchmark::State& state, QString const& path)
{
    double peak = 0.0;
    for (auto _ : state) {
        malloc_trim(0);
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
            state.SkipWithError("the peak memory cannot be reset");
        clear.close();
        double const start = statusMegabytes("VmRSS:");
        {
            DocumentPat document;
            if (!importAAMA(path, document))
                state.SkipWithError("the drawing did not import");
        }
        peak = std::max(peak, statusMegabytes("VmHWM:") - start);
    }
    double const file = QFile(path).size() / (1024.0 * 1024.0);
    state.counters["file_MB"] = file;
    state.counters["peak_above_start_MB"] = peak;
    state.counters["ratio"] = peak / file;
}

void BM_PeakMemoryBenchmarkDrawing(benchmark::State& state)
{
    peakOfImport(state, drawingPath());
}

// The benchmark drawing's pieces with eight times the points: about 63 MB.
void BM_PeakMemoryDenseDrawing(benchmark::State& state)
{
    static QString const path = writtenDrawing(QStringLiteral("dense.dxf"), [](QString const& name) {
        BenchDrawings::explodedAAMA(name, kPieces, kSizes, 8 * kPoints);
    });
    peakOfImport(state, path);
}

// One piece drawn in 1,000 sizes, block by block: about 17 MB.
void BM_PeakMemoryDrawnSizes(benchmark::State& state)
{
    static QString const path = writtenDrawing(QStringLiteral("drawn.dxf"), [](QString const& name) {
        BenchDrawings::explodedAAMA(name, 1, 1000, kPoints);
    });
    peakOfImport(state, path);
}

} // namespace

// The order matters: the peak memory of each run is not yet raised by the later ones.
BENCHMARK(BM_ReadDrawingKeepingNothing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDrawingKeepingAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportAAMADrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportTIIPDrawing)->Unit(benchmark::kMillisecond);
#ifdef QOR_BENCH_DXFLIB
BENCHMARK(BM_ImportAAMAAgainstDxflib)->Unit(benchmark::kMillisecond);
#endif
// The grown cases, each at two sizes.
BENCHMARK(BM_ImportRuleFileSizes)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportDrawnSizes)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportLongOutline)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportManyPieces)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
// Per-doubling factors of the import's time, each from N to 4N.
BENCHMARK(BM_GrowthPieces)->Arg(2500)->Iterations(kGrowthRounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowthDrawnSizes)->Arg(250)->Iterations(kGrowthRounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowthLines)->Arg(5000)->Iterations(kGrowthRounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowthRuleTexts)->Arg(2500)->Iterations(kGrowthRounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowthPiecesRead)->Arg(2500)->Iterations(kGrowthRounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowthLinesRead)->Arg(5000)->Iterations(kGrowthRounds)->Unit(benchmark::kMillisecond);
// The peak memory of single imports, each measured from the memory before it.
BENCHMARK(BM_PeakMemoryBenchmarkDrawing)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryDenseDrawing)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryDrawnSizes)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Writes a drawing for measuring the host's import from outside: "--write-aama PATH PIECES
    // SIZES POINTS" (or "--write-tiip", the same pieces as a TIIP drawing), or "--write-drawn-sizes", "--write-long-outline", "--write-many-pieces"
    // "--write-many-lines", "--write-rule-texts" with PATH and the count.
    QByteArray const verb = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    QString const path = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (argc == 6 && verb == "--write-aama") {
        BenchDrawings::explodedAAMA(path, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
        return 0;
    }
    if (argc == 6 && verb == "--write-tiip") {
        BenchDrawings::explodedTIIP(path, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
        return 0;
    }
    if (argc == 4 && verb.startsWith("--write-")) {
        int const count = std::atoi(argv[3]);
        if (verb == "--write-drawn-sizes")
            BenchDrawings::drawnSizes(path, count);
        else if (verb == "--write-long-outline")
            BenchDrawings::longOutline(path, count);
        else if (verb == "--write-many-pieces")
            BenchDrawings::manyPieces(path, count);
        else if (verb == "--write-many-lines")
            BenchDrawings::manyLines(path, count);
        else if (verb == "--write-rule-texts")
            BenchDrawings::manyTexts(path, count);
        return 0;
    }
    return Testing::runImportBenchmarks(argc, argv, QStringLiteral("ReadkitBench"));
}
