// Reading speed and memory of the DXF reader, and of the whole DXF-AAMA import, over a
// generated AAMA-style drawing of about 8 MB: 40 pieces in 12 sizes, each size a block with
// a 400-point outline; and of the whole DXF-TIIP import of the same pieces, each vertex with
// its code text and a "# n" rule text.
#include "AAMA/AAMAProcessor.h"
#include "BenchDrawings.h"
#include "BenchSupport.h"
#include "TIIP/TIIPProcessor.h"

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

#ifdef QOR_BENCH_DXFLIB
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#endif

#include <cmath>
#include <cstdlib>
#include <ctime>

using namespace QorSystem;
using namespace QorSystem::Import;
using namespace QorSystem::Testing;

namespace {

constexpr int kPieces = 40;
constexpr int kSizes = 12;
constexpr int kPoints = 400;

enum class Dialect { AAMA, TIIP };

// The code text of the entity just begun, in a TIIP drawing.
void code(QFile& file, Dialect dialect, QByteArray const& text)
{
    if (dialect == Dialect::TIIP) {
        group(file, 1001, "TIIP");
        group(file, 1000, text);
    }
}

void writeDrawing(QString const& path, Dialect dialect)
{
    bool const tiip = dialect == Dialect::TIIP;
    QByteArray const layer = tiip ? "0" : "1";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    group(file, 0, "SECTION");
    group(file, 2, "BLOCKS");
    for (int piece = 0; piece < kPieces; ++piece) {
        for (int size = 0; size < kSizes; ++size) {
            group(file, 0, "BLOCK");
            group(file, 8, "1");
            group(file, 2, "P" + QByteArray::number(piece) + "_" + QByteArray::number(size));
            group(file, 70, "0");
            number(file, 10, 0.0);
            number(file, 20, 0.0);
            group(file, 0, "TEXT");
            group(file, 8, "1");
            group(file, 1, "SIZE: " + QByteArray::number(34 + 2 * size));
            group(file, 0, "POLYLINE");
            group(file, 8, layer);
            group(file, 66, "1");
            group(file, 70, "1");
            code(file, dialect, "1");
            double radius = 20.0 + piece + 0.5 * size;
            for (int i = 0; i < kPoints; ++i) {
                double angle = 2.0 * M_PI * i / kPoints;
                group(file, 0, "VERTEX");
                group(file, 8, layer);
                number(file, 10, radius * std::cos(angle));
                number(file, 20, radius * std::sin(angle));
                code(file, dialect, i % 40 == 0 ? "1" : "1,2");
            }
            group(file, 0, "SEQEND");
            for (int i = 0; i < kPoints; i += 40) {
                double angle = 2.0 * M_PI * i / kPoints;
                group(file, 0, "POINT");
                group(file, 8, tiip ? "4" : "2");
                number(file, 10, radius * std::cos(angle));
                number(file, 20, radius * std::sin(angle));
            }
            for (int i = 0; tiip && i < kPoints; ++i) {
                double angle = 2.0 * M_PI * i / kPoints;
                group(file, 0, "TEXT");
                group(file, 8, "1");
                number(file, 10, radius * std::cos(angle));
                number(file, 20, radius * std::sin(angle));
                group(file, 1, "# " + QByteArray::number(i + 1));
            }
            group(file, 0, "ENDBLK");
        }
    }
    group(file, 0, "ENDSEC");
    group(file, 0, "SECTION");
    group(file, 2, "ENTITIES");
    group(file, 0, "TEXT");
    group(file, 8, "1");
    group(file, 1, "SAMPLE SIZE: 40");
    group(file, 0, "ENDSEC");
    group(file, 0, "EOF");
}

QString drawingPath(Dialect dialect = Dialect::AAMA)
{
    static QString const aama = writtenDrawing(QStringLiteral("aama.dxf"), [](QString const& path) {
        BenchDrawings::explodedAAMA(path, kPieces, kSizes, kPoints);
    });
    static QString const tiip =
        writtenDrawing(QStringLiteral("tiip.dxf"), [](QString const& path) { writeDrawing(path, Dialect::TIIP); });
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

#ifdef QOR_BENCH_DXFLIB
// The process's CPU time so far, in milliseconds.
double cpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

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
