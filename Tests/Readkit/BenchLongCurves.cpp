// How the import of one long curve grows with its points: a DXF-AAMA outline that is one
// curve from its only turn point round to it again, and HPGL and STD plots of a wavy ring
// whose smooth runs become curves, and a plain DXF SPLINE through the wavy ring's points as its
// fit points only, each at four sizes that double, imported in turn; the
// counters are runInTurn's ("per_doubling": the largest ratio of the least CPU times of two
// sizes, 2.0 is linear; "contour_points": the outline's points at the largest size).
#include "AAMA/AAMAProcessor.h"
#include "Basic/BasicProcessor.h"
#include "BenchDrawings.h"
#include "BenchMain.h"
#include "PlotGGT/PlotGGTProcessor.h"
#include "PlotSTD/PlotSTDProcessor.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/GabaritObject.h>
#include <QorImpExp/DXFImporter.h>
#include <QorImpExp/FileImporter.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PiecePat.h>
#include <TestSupport/BenchGrowth.h>

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace QorSystem;
using namespace QorSystem::Import;
using namespace QorSystem::Testing;

namespace {

// A ring of `points` vertices round a circle of radius 100 cm, with one turn point.
void writeLongCurve(QString const& path, int points)
{
    BenchDrawings::Writer w(path);
    w.beginSection("BLOCKS");
    w.beginBlock("CURVE");
    w.beginPolyline();
    for (int i = 0; i < points; ++i) {
        double const angle = 2.0 * M_PI * i / points;
        w.vertex(100.0 * std::cos(angle), 100.0 * std::sin(angle));
    }
    w.endPolyline();
    w.point(2, 100.0, 0.0);
    w.endBlock();
    w.endSection();
    w.end();
}

// The wavy ring's vertex i of `points`, its radius `radius`.
void wavy(int i, int points, double radius, double& x, double& y)
{
    double const angle = 2.0 * M_PI * (i % points) / points;
    double const r = radius * (1.0 + 0.05 * std::sin(8.0 * angle));
    x = r * std::cos(angle);
    y = r * std::sin(angle);
}

// HPGL in plotter units (about 2 m across), the pen-down vertices a thousand a command.
void writeWavyPlot(QString const& path, int points)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write("IN;SP1;PU400000,0;");
    QByteArray command;
    for (int i = 1; i <= points; ++i) {
        double x, y;
        wavy(i, points, 400000.0, x, y);
        command += (command.isEmpty() ? "PD" : ",") + QByteArray::number(qRound(x)) + ',' + QByteArray::number(qRound(y));
        if (i % 1000 == 0 || i == points) {
            file.write(command + ';');
            command.clear();
        }
    }
    file.write("PU;");
}

// STD, one move and a draw per vertex.
void writeWavyStd(QString const& path, int points)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (int i = 0; i <= points; ++i) {
        double x, y;
        wavy(i, points, 1000.0, x, y);
        file.write((i == 0 ? "M " : "D ") + QByteArray::number(x, 'f', 4) + ',' + QByteArray::number(y, 'f', 4) + '\n');
    }
}

// A closed plain DXF SPLINE given by the wavy ring's points (about 2 m across, in
// centimetres) as its fit points only.
void writeFitSpline(QString const& path, int points)
{
    BenchDrawings::Writer w(path);
    w.beginSection("ENTITIES");
    w.group(0, "SPLINE");
    w.group(8, "0");
    w.group(70, "9");
    w.group(71, "3");
    w.group(74, QByteArray::number(points + 1));
    for (int i = 0; i <= points; ++i) {
        double x, y;
        wavy(i, points, 100.0, x, y);
        w.number(11, x);
        w.number(21, y);
        w.number(31, 0.0);
    }
    w.endSection();
    w.end();
}

bool importInto(DocumentPat& document, QString const& path, char const* format)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    if (qstrcmp(format, "dxf") == 0) {
        DXFImporter importer(boost::shared_ptr<AbstractDXFProcessor>(new AAMAProcessor));
        return importer.importFile(file, path, &document);
    }
    if (qstrcmp(format, "spline.dxf") == 0) {
        // Centimetres at 100 %.
        QSettings().setValue(QString::fromLatin1(BasicProcessor::kOptionsKey),
                             QStringList() << QStringLiteral("1") << QStringLiteral("1"));
        DXFImporter importer(boost::shared_ptr<AbstractDXFProcessor>(new BasicProcessor));
        return importer.importFile(file, path, &document);
    }
    boost::shared_ptr<FileProcessor> processor;
    if (qstrcmp(format, "plt") == 0)
        processor.reset(new PlotGGTProcessor);
    else
        processor.reset(new PlotSTDProcessor);
    FileImporter importer(processor);
    return importer.importFile(file, path, &document);
}

// Imports the drawings `write` makes with each of `sizes` points, in turn.
void importLongCurve(benchmark::State& state, char const* format, void (*write)(QString const&, int),
                     std::vector<long long> const& sizes)
{
    QTemporaryDir folder;
    std::vector<QString> paths;
    for (long long points : sizes) {
        paths.push_back(folder.filePath(QStringLiteral("curve%1.").arg(points) + QLatin1String(format)));
        write(paths.back(), int(points));
    }
    int curvePoints = 0;
    runInTurn(
        state, sizes,
        [&](std::size_t i) {
            DocumentPat document;
            if (!importInto(document, paths[i], format) || document.pieces().isEmpty())
                return false;
            curvePoints = document.pieces().first()->group()->getFirstGabarit()->pointCount();
            return true;
        },
        "the drawing did not import");
    state.counters["contour_points"] = curvePoints;
}

// From sizes whose model no longer fits the processor's caches, so that the factors show the
// cost's growth and not the caches'.
void BM_ImportLongCurveDXF(benchmark::State& state)
{
    importLongCurve(state, "dxf", &writeLongCurve, doublings(25000, 4));
}

void BM_ImportLongCurveHPGL(benchmark::State& state)
{
    importLongCurve(state, "plt", &writeWavyPlot, doublings(80000, 4));
}

void BM_ImportLongCurveSTD(benchmark::State& state)
{
    importLongCurve(state, "std", &writeWavyStd, doublings(80000, 4));
}

void BM_ImportFitSplineDXF(benchmark::State& state)
{
    importLongCurve(state, "spline.dxf", &writeFitSpline, doublings(5000, 4));
}

} // namespace

BENCHMARK(BM_ImportLongCurveDXF)->Iterations(kGrowthRounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportLongCurveHPGL)->Iterations(kGrowthRounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportLongCurveSTD)->Iterations(kGrowthRounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFitSplineDXF)->Iterations(kGrowthRounds)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return Testing::runImportBenchmarks(argc, argv, QStringLiteral("ReadkitCurveBench"));
}
