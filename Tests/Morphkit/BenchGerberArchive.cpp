// Reading a generated Gerber archive: 60 piece records of 12 sizes and about 3000 dots each
// (an outline of curve runs with interpolated dots between graded corners, two sewing lines
// that continue each other, internal lines whose curve points lie 100 units apart) and a
// model record. Figures: uncompressed record bytes per second for reading, parsing and
// clean-up, for that and the conversion into records, and for the whole conversion into a
// document; the close-point clean-up alone on
// one dense line of growing length; the peak resident size (run one benchmark at a time
// with --benchmark_filter for its own peak); the merging of a long chain of lines filed in
// reverse order.
#include "GerberFixture.h"
#include "GerberParser.h"
#include "GerberProcessor.h"

#include <Shapebase/DocumentPat.h>

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>

using namespace QorSystem;
using namespace QorSystem::Testing::GerberFixture;

namespace {

int const Pieces = 60;
int const Sizes = 12;

// Dots along a wavy run from (x0, y) over `count` dots `step` apart, every fifth graded.
std::vector<Dot> wavyRun(int x0, int y, int count, int step, int amplitude)
{
    std::vector<Dot> dots;
    for (int i = 0; i < count; ++i) {
        int const x = x0 + i * step;
        int const wave = static_cast<int>(amplitude * std::sin(i * 0.05));
        dots.push_back(i % 5 == 0 ? dot(x, y + wave, 1 + i % 3) : interpolatedDot(x, y + wave));
    }
    return dots;
}

Piece generatedPiece(int index)
{
    Piece piece;
    piece.name = "P" + QByteArray::number(index);
    piece.base = Sizes / 2;
    for (int s = 0; s < Sizes; ++s) {
        Size size;
        size.number = 30 + 2 * s;
        size.breakSize = s % 4 == 0;
        piece.sizes.push_back(size);
    }
    for (int r = 1; r <= 3; ++r) {
        Rule rule;
        rule.number = r;
        for (int i = 0; i < 3; ++i) // break intervals of sizes 0, 4, 8, 11
            rule.intervals.emplace_back(10 * r, 5 * i);
        piece.rules.push_back(rule);
    }
    // Outline: a wavy bottom of 1000 dots and back along the top.
    piece.own = wavyRun(0, 0, 1000, 800, 4000);
    piece.own.push_back(dot(800000, 200000, 1));
    piece.own.push_back(dot(0, 200000, 1));
    piece.own.push_back(piece.own.front());
    // Two sewing lines of 400 dots each that continue each other.
    std::vector<Dot> left = wavyRun(2000, 6000, 400, 1000, 3000);
    std::vector<Dot> right = wavyRun(2000 + 399 * 1000, 6000 + static_cast<int>(3000 * std::sin(399 * 0.05)), 400,
                                     1000, 3000);
    right.front() = left.back();
    piece.lines.push_back(line(10, 'S', left));
    piece.lines.push_back(line(11, 'S', right));
    // Dense internal lines: curve points 100 units apart, most of them deleted as close.
    for (int k = 0; k < 3; ++k)
        piece.lines.push_back(line(20 + k, 'I', wavyRun(5000, 50000 + 30000 * k, 400, 100, 2000)));
    return piece;
}

struct Archive
{
    QTemporaryDir dir;
    QString path;
    qint64 recordBytes = 0;
};

Archive& archive()
{
    static Archive made;
    if (!made.path.isEmpty())
        return made;
    std::vector<Entry> entries;
    std::vector<ModelEntry> models;
    for (int i = 0; i < Pieces; ++i) {
        Piece const piece = generatedPiece(i);
        entries.push_back(Entry{QStringLiteral("p%1.tmp").arg(i), pieceRecord(piece), QString()});
        models.push_back(modelEntry(piece.name, 2, 1, 0, 0, "AB"));
    }
    entries.push_back(Entry{QStringLiteral("model.tmp"), modelRecord(models), QString()});
    for (Entry const& entry : entries)
        made.recordBytes += entry.data.size();
    made.path = made.dir.filePath(QStringLiteral("bench.zip"));
    writeArchive(made.path, entries);
    return made;
}

void reportPeak(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_kb"] = static_cast<double>(usage.ru_maxrss);
}

void readParseAndCleanUp(benchmark::State& state)
{
    Archive& a = archive();
    for (auto _ : state) {
        Gerber::GerberParser parser;
        bool const read = parser.open(a.path) && parser.readEntries();
        benchmark::DoNotOptimize(read);
        if (parser.pieces().size() != Pieces)
            state.SkipWithError("pieces lost");
    }
    state.SetBytesProcessed(state.iterations() * a.recordBytes);
    reportPeak(state);
}
BENCHMARK(readParseAndCleanUp)->Unit(benchmark::kMillisecond);

void readAndConvertRecords(benchmark::State& state)
{
    Archive& a = archive();
    for (auto _ : state) {
        Gerber::GerberParser parser;
        bool const read = parser.open(a.path) && parser.readEntries();
        parser.chooseSizeSet();
        std::vector<Converter::ConverterPieces> records;
        std::vector<QString> names;
        parser.convertPieces(records, names);
        parser.addQuantityTexts(records, names);
        if (!read || records.size() != 2 * Pieces)
            state.SkipWithError("records lost");
    }
    state.SetBytesProcessed(state.iterations() * a.recordBytes);
    reportPeak(state);
}
BENCHMARK(readAndConvertRecords)->Unit(benchmark::kMillisecond);

void wholeConversion(benchmark::State& state)
{
    Archive& a = archive();
    for (auto _ : state) {
        DocumentPat doc;
        GerberProcessor processor(a.path);
        if (!processor.buildDocument(doc) || doc.pieces().size() != 2 * Pieces)
            state.SkipWithError("conversion failed");
    }
    state.SetBytesProcessed(state.iterations() * a.recordBytes);
    reportPeak(state);
}
BENCHMARK(wholeConversion)->Unit(benchmark::kMillisecond);

// The clean-up of one line of n dots, its curve points 100 units apart.
void denseLineCleanUp(benchmark::State& state)
{
    int const n = static_cast<int>(state.range(0));
    Gerber::ggtpiece_piece model;
    model.lines.emplace_back();
    Gerber::tag_ggtpiece_line dense;
    dense.id = 1;
    dense.kindCode = 'I';
    for (int i = 0; i < n; ++i) {
        Gerber::tag_ggtpiece_dot d;
        d.x = i * 100;
        d.y = static_cast<int>(2000 * std::sin(i * 0.05));
        dense.dots.push_back(d);
    }
    model.lines.push_back(dense);
    for (auto _ : state) {
        state.PauseTiming();
        Gerber::ggtpiece_piece piece = model;
        state.ResumeTiming();
        Gerber::GerberParser::cleanUpLines(piece);
        benchmark::DoNotOptimize(piece);
    }
    state.SetComplexityN(n);
}
BENCHMARK(denseLineCleanUp)->RangeMultiplier(4)->Range(1000, 64000)->Complexity()->Unit(benchmark::kMillisecond);

// The merging of n two-dot lines that continue each other, filed in reverse order.
void reversedChainMerge(benchmark::State& state)
{
    int const n = static_cast<int>(state.range(0));
    Gerber::ggtpiece_piece model;
    model.lines.emplace_back();
    for (int i = n - 1; i >= 0; --i) {
        Gerber::tag_ggtpiece_line link;
        link.id = 1 + i % 30000; // below the never-merge bit
        link.kindCode = 'I';
        for (int end : {i, i + 1}) {
            Gerber::tag_ggtpiece_dot d;
            d.x = end * 1000;
            d.y = (end % 2) * 1000;
            link.dots.push_back(d);
        }
        model.lines.push_back(link);
    }
    for (auto _ : state) {
        state.PauseTiming();
        Gerber::ggtpiece_piece piece = model;
        state.ResumeTiming();
        Gerber::GerberParser::cleanUpLines(piece);
        if (piece.lines.size() != 2)
            state.SkipWithError("not merged into one line");
    }
    state.SetComplexityN(n);
}
BENCHMARK(reversedChainMerge)->RangeMultiplier(4)->Range(1000, 64000)->Complexity()->Unit(benchmark::kMillisecond);

// The filing of n converted two-point lines of one number whose ends continue each other, in
// an order that joins them only at the end (odd links first, then even): through the joiner
// and, for the smaller counts, through connectTo line by line.
Polyline chainLink(int i)
{
    Polyline link;
    link.number = 7;
    for (int end : {i, i + 1}) {
        Point p;
        p.x = end;
        p.y = end % 2;
        link.vertices.push_back(p);
    }
    return link;
}

std::vector<int> linkOrder(int n)
{
    std::vector<int> order;
    for (int i = 1; i < n; i += 2)
        order.push_back(i);
    for (int i = 0; i < n; i += 2)
        order.push_back(i);
    return order;
}

void joinChainOfLines(benchmark::State& state)
{
    int const n = static_cast<int>(state.range(0));
    std::vector<int> const order = linkOrder(n);
    for (auto _ : state) {
        Converter::PolylineMap map;
        Gerber::LineJoiner joiner(map);
        for (int i : order) {
            Polyline link = chainLink(i);
            joiner.add(link);
        }
        if (map.size() != 1)
            state.SkipWithError("not joined into one line");
    }
    state.SetComplexityN(n);
}
BENCHMARK(joinChainOfLines)->RangeMultiplier(4)->Range(1000, 64000)->Complexity()->Unit(benchmark::kMillisecond);

void connectChainOfLines(benchmark::State& state)
{
    int const n = static_cast<int>(state.range(0));
    std::vector<int> const order = linkOrder(n);
    Converter::ConvertMath maths(Import::ImpExpConvert);
    for (auto _ : state) {
        Converter::PolylineMap map;
        for (int i : order) {
            Polyline link = chainLink(i);
            if (!Gerber::connectTo(map, link))
                maths.add2PolylineMap(map, link);
        }
        if (map.size() != 1)
            state.SkipWithError("not joined into one line");
    }
}
BENCHMARK(connectChainOfLines)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
