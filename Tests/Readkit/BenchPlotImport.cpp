// The whole HPGL import of a generated marker: 200 pieces, each an outline of 2,000 vertices
// (a wavy ring, so that runs of it become curves), two internal lines, a punch hole and a
// label; about 5 MB. Run alone (--benchmark_filter=Plot) for its own peak memory.
#include "BenchSupport.h"
#include "PlotGGT/PlotGGTProcessor.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace QorSystem;
using namespace QorSystem::Import;
using namespace QorSystem::Testing;

namespace {

constexpr int kPieces = 200;
constexpr int kVertices = 2000;
constexpr int kRadius = 4000; // plotter units, about 10 cm

QByteArray coordinates(double x, double y)
{
    return QByteArray::number(qRound(x)) + ',' + QByteArray::number(qRound(y));
}

void writeMarker(QString const& path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("IN;SP1;");
    for (int p = 0; p < kPieces; ++p) {
        double const cx = 10000.0 * (p % 20);
        double const cy = 10000.0 * (p / 20);
        QByteArray outline = "PU" + coordinates(cx + kRadius, cy) + ";PD";
        for (int v = 1; v <= kVertices; ++v) {
            double const a = 2.0 * M_PI * (v % kVertices) / kVertices;
            double const r = kRadius * (1.0 + 0.05 * std::sin(8.0 * a));
            outline += coordinates(cx + r * std::cos(a), cy + r * std::sin(a)) + (v < kVertices ? "," : ";PU;");
        }
        file.write(outline);
        file.write("SP2;PU" + coordinates(cx - 2000, cy) + ";PD" + coordinates(cx + 2000, cy) + ";PU;");
        file.write("PU" + coordinates(cx, cy - 2000) + ";PD" + coordinates(cx + 500, cy) + ',' +
                   coordinates(cx, cy + 2000) + ";PU;");
        file.write("PU" + coordinates(cx + 1000, cy + 1000) + ";PD;PU;");
        file.write("SP3;PU" + coordinates(cx - 1500, cy + 1500) + ";LBPIECE " + QByteArray::number(p) + "\x03SP1;");
    }
}

void BM_ImportPlotMarker(benchmark::State& state)
{
    static QString const path = writtenDrawing(QStringLiteral("marker.plt"), &writeMarker);
    importDrawing<PlotGGTProcessor, FileProcessor, FileImporter>(state, path);
}

} // namespace

BENCHMARK(BM_ImportPlotMarker)->Unit(benchmark::kMillisecond);
