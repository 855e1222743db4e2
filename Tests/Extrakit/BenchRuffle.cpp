// How the ruffle grows with its band: each argument doubles the turns of the spiral, and with
// them the points of an edge; "per_doubling" is the ratio of the least CPU times of a run
// (2.0 is linear).
// Each run builds the band into a new piece and pushes the command, as the tool does.
#include "CreateRuffledCollarCommand.h"
#include "QorStCollarPat.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorCore/QorApplication.h>
#include <Shapebase/ViewFilter.h>
#include <TestSupport/BenchGrowth.h>

#include <QApplication>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <boost/make_shared.hpp>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

const double kPi = 3.141592653589793;

// The first edge's length over `turns` half circles of the spiral of height 2 and that gap.
double lengthOfTurns(int turns, double gap)
{
    double const a = 1.0, growth = a + 0.5 * gap;
    return kPi * (turns * a + growth * turns * (turns - 1) * 0.5);
}

void ruffle(benchmark::State& state, double gap, char const* family)
{
    CollarObjectPat band;
    band.height = 2.0;
    band.gap = gap;
    band.length = lengthOfTurns(int(state.range(0)), gap);
    if (!CollarObjectPat::getHeYeLingPointShape2(&band.firstEdge, &band.secondEdge, GeoPoint2D(0, 0), 1.0, gap,
                                                 band.length, 0.0, 0)) {
        state.SkipWithError("the band was refused");
        return;
    }
    bool contour = false;
    GrowthRun growth(state, family);
    for (auto _ : state) {
        GrowthRun::Lap const lap(growth);
        DocumentPatPtr document = boost::make_shared<DocumentPat>();
        CreateRuffledCollarCommand* command = CreateRuffledCollarCommand::create(
            document, ViewFilter(), band.firstEdge, band.secondEdge, 0.07, true, false, &band);
        if (!command) {
            state.SkipWithError("no command");
            break;
        }
        document->undoStack()->push(command);
        contour = command->modifiedPiece()->group()->getFirstGabarit() != nullptr;
    }
    growth.report();
    state.counters["edge_points"] = double(band.firstEdge.size());
    state.counters["contour"] = contour ? 1 : 0;
}

void BM_RuffleWithoutGap(benchmark::State& state)
{
    ruffle(state, 0.0, "gap 0");
}

void BM_RuffleWithGap(benchmark::State& state)
{
    ruffle(state, 0.5, "gap 0.5");
}

} // namespace

BENCHMARK(BM_RuffleWithoutGap)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)
    ->Iterations(kGrowthIterations)
    ->Repetitions(kGrowthRepetitions)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RuffleWithGap)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)
    ->Iterations(kGrowthIterations)
    ->Repetitions(kGrowthRepetitions)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
