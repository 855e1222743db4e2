// Reading speed and memory of the DXF reader, and of the whole DXF-AAMA import, over a
// generated AAMA-style drawing of about 8 MB: 40 pieces in 12 sizes, each size a block with
// a 400-point outline.
#include "AAMA/AAMAProcessor.h"
#include "BenchDrawings.h"

#include <QorCore/MessageBoxCloser.h>
#include <QorImpExp/AbstractDXFProcessor.h>
#include <QorImpExp/DXFImporter.h>
#include <QorImpExp/DXFParser.h>
#include <Shapebase/DocumentPat.h>

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdlib>

using namespace QorSystem;
using namespace QorSystem::Import;

namespace {

constexpr int kPieces = 40;
constexpr int kSizes = 12;
constexpr int kPoints = 400;

double peakMegabytes();

// The peak memory before any drawing is read.
double baselineMegabytes()
{
    static double baseline = peakMegabytes();
    return baseline;
}

QString drawingPath()
{
    baselineMegabytes();
    static QTemporaryDir folder;
    static QString path = [] {
        QString file = folder.filePath(QStringLiteral("aama.dxf"));
        BenchDrawings::explodedAAMA(file, kPieces, kSizes, kPoints);
        return file;
    }();
    return path;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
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
    QString path = drawingPath();
    qint64 bytes = QFile(path).size();
    int pieces = 0;
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        boost::shared_ptr<AbstractDXFProcessor> processor(new AAMAProcessor);
        DXFImporter importer(processor);
        DocumentPat document;
        if (!importer.importFile(file, path, &document))
            state.SkipWithError("the drawing did not import");
        pieces = document.pieces().size();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_MB"] = bytes / (1024.0 * 1024.0);
    state.counters["pieces"] = pieces;
    state.counters["peak_RSS_MB"] = peakMegabytes();
    state.counters["start_RSS_MB"] = baselineMegabytes();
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

} // namespace

// The order matters: the peak memory of each run is not yet raised by the later ones.
BENCHMARK(BM_ReadDrawingKeepingNothing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDrawingKeepingAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportAAMADrawing)->Unit(benchmark::kMillisecond);
// The grown cases, each at two sizes.
BENCHMARK(BM_ImportRuleFileSizes)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportDrawnSizes)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportLongOutline)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportManyPieces)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Writes a drawing for measuring the host's import from outside: "--write-aama PATH PIECES
    // SIZES POINTS", or "--write-drawn-sizes", "--write-long-outline", "--write-many-pieces"
    // with PATH and the count.
    QByteArray const verb = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    QString const path = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (argc == 6 && verb == "--write-aama") {
        BenchDrawings::explodedAAMA(path, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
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
        return 0;
    }
    // The import keeps its options in settings of the benchmark's own.
    QTemporaryDir settings;
    QCoreApplication::setOrganizationName(QStringLiteral("QorSystem"));
    QCoreApplication::setApplicationName(QStringLiteral("ReadkitBench"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QorSystem::MessageBoxCloser::instance()->setActive(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
