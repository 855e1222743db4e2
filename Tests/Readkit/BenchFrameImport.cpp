// A frame file of 1,000 frames in 40 sizes read into a document of 40 pieces: the checking
// pass and three sweeps, with the backup copy of every piece. A chart file of 2,000 to 32,000
// new charts in 4 sizes: the cost per chart stays the same (linear).
#include "BenchSupport.h"

#include "Frame/FrameProcessor.h"
#include "Frame/MeasurementChartProcessor.h"

#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameFrame.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GestFrames.h>
#include <Shapebase/GradingNest.h>
#include <TestSupport/DocumentBuilders.h>

#include <QBuffer>

using namespace QorSystem;

namespace {

// The document and the file are both generated from these counts, so the two agree: 10 centers of
// 100 frames make the 1,000 frames.
const int kSizes = 40;
const int kCenters = 10;
const int kFramesPerCenter = 100;
const int kPieces = 40;

// Builds the frames under the same center and frame names that benchFile writes, C0 to C9 and F0
// to F99, so the rows of the file name frames the document already has.
DocumentPatPtr benchDocument()
{
    DocumentPatPtr document(new DocumentPat);
    GradingNest nest(100);
    // The sizes are numbered 100 to 139 and named S0 to S39, one for each value column of the
    // file.
    for (int i = 0; i < kSizes; ++i)
        nest.insertSize(GradingSize(short(100 + i), SizeBreak::medium, QStringLiteral("S%1").arg(i)), false);
    document->setGradingNest(nest);
    for (int i = 0; i < kPieces; ++i)
        Testing::addFront(*document);
    boost::shared_ptr<FrameSet> set(new FrameSet(QStringLiteral("Body")));
    document->database()->gestFrames()->insertSet(set);
    for (int c = 0; c < kCenters; ++c) {
        boost::shared_ptr<FrameCenter> center(
            new FrameCenter(QStringLiteral("C%1").arg(c), FrameCenter::Folded, FramePoint(), FramePoint()));
        set->insertElement(center);
        for (int f = 0; f < kFramesPerCenter; ++f)
            center->insertFrame(FrameFramePtr(new FrameFrame(QStringLiteral("F%1").arg(f), FramePoint(), FramePoint())));
    }
    return document;
}

// Each frame takes two rows ended by a carriage return: its measures, then its levels, with a tab
// before every value.
QByteArray benchFile()
{
    // The 40 is written out here, so it has to change together with kSizes.
    QByteArray file = "Style File:\t\r\rNumber of Sizes:\t40\r\t\t\t\r";
    file += "Center Name\tType\tFormula\tName";
    for (int i = 0; i < kSizes; ++i)
        file += "\t" + QByteArray::number(i + 1);
    file += "\r";
    for (int c = 0; c < kCenters; ++c)
        for (int f = 0; f < kFramesPerCenter; ++f) {
            QByteArray measures;
            QByteArray levels;
            for (int i = 0; i < kSizes; ++i) {
                // Frame 3 at size index 2 gets 10 + 0.5 + 0.03, written as 10.5300; its level
                // there is 1.2000.
                measures += "\t" + QByteArray::number(10 + i * 0.25 + f * 0.01, 'f', 4);
                levels += "\t" + QByteArray::number(1 + i * 0.1, 'f', 4);
            }
            file += "C" + QByteArray::number(c) + "\tFolded\t\tF" + QByteArray::number(f) + measures + "\r";
            // Three tabs leave center, type and formula empty and put "Level" in the Name column.
            file += "\t\t\tLevel" + levels + "\r";
        }
    return file;
}

// Reads `bytes` into a new processor while the timing is still paused by the caller, then
// times building the document from them.
template <typename Processor>
void importTimed(benchmark::State& state, QByteArray const& bytes, DocumentPatPtr const& document)
{
    Processor processor;
    QBuffer buffer;
    // QBuffer takes new data only while closed, so this comes before open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    processor.canImport(document.get());
    // buildDocument is given no buffer, so the content has to be read into this same processor
    // first; that reading stays outside the timing.
    processor.createFileContent(buffer);
    state.ResumeTiming();
    if (!processor.buildDocument(document.get()))
        state.SkipWithError("the file was refused");
}

void BM_FrameFileImport(benchmark::State& state)
{
    QByteArray const bytes = benchFile();
    double const baseline = Testing::baselineMegabytes();
    for (auto _ : state) {
        state.PauseTiming();
        // A new document for each iteration keeps one import from meeting the results of the one
        // before.
        DocumentPatPtr document = benchDocument();
        importTimed<Import::FrameProcessor>(state, bytes, document);
    }
    // Four reads of the file per import.
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size() * 4);
    state.counters["peak_MB"] = Testing::peakMegabytes() - baseline;
}
BENCHMARK(BM_FrameFileImport)->Unit(benchmark::kMillisecond);

// The names run from "Chart 0" upwards without repeats, so each row is a chart of its own.
QByteArray chartFile(int charts)
{
    QByteArray file = "Style File:\t\r\rNumber of Sizes:\t4\r\t\t\t\t\rName\t1\t2\t3\t4\r";
    for (int c = 0; c < charts; ++c)
        file += "Chart " + QByteArray::number(c) + "\t90\t94\t98\t102\r";
    return file;
}

// The set "Body" starts empty, and the four sizes match the four value columns.
void BM_ChartFileImport(benchmark::State& state)
{
    QByteArray const bytes = chartFile(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        DocumentPatPtr document(new DocumentPat);
        GradingNest nest(1);
        for (int i = 0; i < 4; ++i)
            nest.insertSize(GradingSize(short(1 + i), SizeBreak::medium, QStringLiteral("S%1").arg(i)), false);
        document->setGradingNest(nest);
        Testing::addFront(*document);
        document->database()->gestFrames()->insertSet(boost::shared_ptr<FrameSet>(new FrameSet(QStringLiteral("Body"))));
        importTimed<Import::MeasurementChartProcessor>(state, bytes, document);
    }
    // Counts charts as items, so a steady items-per-second rate across the sizes means linear
    // cost.
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
// The steps between the two ends are powers of 4, which gives 2000, 4096, 16384 and 32000 charts,
// not an even fourfold growth.
BENCHMARK(BM_ChartFileImport)->RangeMultiplier(4)->Range(2000, 32000)->Unit(benchmark::kMillisecond);

} // namespace
