// The whole DXF-Basic import of a generated CAD sheet: 20,000 loose entities in ENTITIES
// (lines, arcs and circles, closed polylines of six vertices), each of which becomes a piece.
// Run alone (--benchmark_filter=Basic) for its own peak memory.
#include "Basic/BasicProcessor.h"
#include "BenchSupport.h"

#include <QFile>
#include <QSettings>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace QorSystem;
using namespace QorSystem::Import;
using namespace QorSystem::Testing;

namespace {

// The entity kind cycles with the index modulo 4, so 20,000 gives 5,000 of each kind.
constexpr int kEntities = 20000;
constexpr int kPolylineVertices = 6;

void entity(QFile& file, char const* type)
{
    group(file, 0, type);
    group(file, 8, "CUT");
}

void writeSheet(QString const& path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    group(file, 0, "SECTION");
    group(file, 2, "ENTITIES");
    for (int i = 0; i < kEntities; ++i) {
        // Lays the entities on a grid of 100 columns, 30 units apart. Index 250 lands in column 50
        // of row 2, at (1500, 60).
        double const x = 30.0 * (i % 100);
        double const y = 30.0 * (i / 100);
        switch (i % 4) {
        case 0:
            entity(file, "LINE");
            number(file, 10, x);
            number(file, 20, y);
            number(file, 11, x + 20.0);
            number(file, 21, y + 7.5);
            break;
        case 1:
            entity(file, "ARC");
            number(file, 10, x);
            number(file, 20, y);
            number(file, 40, 5.0 + i % 7);
            number(file, 50, 15.0 * (i % 24));
            // The sweep is 100 degrees plus i % 200, so it stays below a full circle. The end
            // angle may pass 360: index 21 runs from 315 to 436.
            number(file, 51, 15.0 * (i % 24) + 100.0 + i % 200);
            break;
        case 2:
            entity(file, "CIRCLE");
            number(file, 10, x);
            number(file, 20, y);
            // Radii run from 3 to 13, so even the widest circle, 26 across, fits within the grid
            // step of 30.
            number(file, 40, 3.0 + i % 11);
            break;
        default:
            entity(file, "POLYLINE");
            group(file, 66, "1");
            group(file, 70, "1");
            for (int v = 0; v < kPolylineVertices; ++v) {
                // Spaces the vertices 60 degrees apart on a radius of 10; vertex 1 sits at about
                // (5, 8.66) from the centre. The closed flag supplies the last edge, so the first
                // vertex is not written again.
                double const angle = 2.0 * M_PI * v / kPolylineVertices;
                entity(file, "VERTEX");
                number(file, 10, x + 10.0 * std::cos(angle));
                number(file, 20, y + 10.0 * std::sin(angle));
            }
            group(file, 0, "SEQEND");
            break;
        }
    }
    group(file, 0, "ENDSEC");
    group(file, 0, "EOF");
}

QString sheetPath()
{
    // The static makes the sheet be written on the first call only; later calls reuse its path.
    static QString path = writtenDrawing(QStringLiteral("sheet.dxf"), &writeSheet);
    return path;
}

// Stores the options before importing, so that a unit or scale left in the settings by an earlier
// run does not carry over into the measurement.
void BM_ImportBasicSheet(benchmark::State& state)
{
    // Millimetres at 100 %.
    QSettings().setValue(QString::fromLatin1(BasicProcessor::kOptionsKey),
                         QStringList() << QStringLiteral("2") << QStringLiteral("1"));
    importDrawing<BasicProcessor>(state, sheetPath());
}

} // namespace

BENCHMARK(BM_ImportBasicSheet)->Unit(benchmark::kMillisecond);
