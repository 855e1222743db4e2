// How the ruffle grows with its band: five bands, each with twice the turns of the spiral of
// the one before, and with them the points of an edge, made in turn; the counters are
// runInTurn's ("per_doubling": the largest ratio of the least CPU times, 2.0 is linear;
// "edge_points": an edge's points in the largest band; "contour": 1 when every band got one).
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

#include <vector>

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

// The spiral band of height 2 and that gap over `turns` half circles.
CollarObjectPat bandOf(int turns, double gap)
{
    CollarObjectPat band;
    band.height = 2.0;
    band.gap = gap;
    band.length = lengthOfTurns(turns, gap);
    if (!CollarObjectPat::getHeYeLingPointShape2(&band.firstEdge, &band.secondEdge, GeoPoint2D(0, 0), 1.0, gap,
                                                 band.length, 0.0, 0))
        band.firstEdge.clear();
    return band;
}

// The bands of 250 to 4 000 turns, made in turn.
void ruffle(benchmark::State& state, double gap)
{
    std::vector<long long> const turns = doublings(250, 5);
    std::vector<CollarObjectPat> bands;
    for (long long count : turns) {
        bands.push_back(bandOf(int(count), gap));
        if (bands.back().firstEdge.empty()) {
            state.SkipWithError("the band was refused");
            return;
        }
    }
    bool contour = true;
    runInTurn(
        state, turns,
        [&](std::size_t i) {
            CollarObjectPat& band = bands[i];
            DocumentPatPtr document = boost::make_shared<DocumentPat>();
            CreateRuffledCollarCommand* command = CreateRuffledCollarCommand::create(
                document, ViewFilter(), band.firstEdge, band.secondEdge, 0.07, true, false, &band);
            if (!command)
                return false;
            document->undoStack()->push(command);
            contour = contour && command->modifiedPiece()->group()->getFirstGabarit() != nullptr;
            return true;
        },
        "no command");
    state.counters["edge_points"] = double(bands.back().firstEdge.size());
    state.counters["contour"] = contour ? 1 : 0;
}

void BM_RuffleWithoutGap(benchmark::State& state)
{
    ruffle(state, 0.0);
}

void BM_RuffleWithGap(benchmark::State& state)
{
    ruffle(state, 0.5);
}

} // namespace

BENCHMARK(BM_RuffleWithoutGap)->Iterations(kGrowthRounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RuffleWithGap)->Iterations(kGrowthRounds)->Unit(benchmark::kMillisecond);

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
