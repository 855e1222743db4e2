// Reading speed and memory of the DXF reader, and of the whole DXF-AAMA import, over a
// generated AAMA-style drawing of about 8 MB: 40 pieces in 12 sizes, each size a block with
// a 400-point outline; and of the whole DXF-TIIP import of the same pieces, each vertex with
// its code text and a "# n" rule text.
#include "AAMA/AAMAProcessor.h"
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

#include <cmath>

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
    static QString const aama =
        writtenDrawing(QStringLiteral("aama.dxf"), [](QString const& path) { writeDrawing(path, Dialect::AAMA); });
    static QString const tiip =
        writtenDrawing(QStringLiteral("tiip.dxf"), [](QString const& path) { writeDrawing(path, Dialect::TIIP); });
    return dialect == Dialect::TIIP ? tiip : aama;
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

} // namespace

// The order matters: the peak memory of each run is not yet raised by the later ones.
BENCHMARK(BM_ReadDrawingKeepingNothing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDrawingKeepingAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportAAMADrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportTIIPDrawing)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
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
