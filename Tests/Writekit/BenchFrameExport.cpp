// Writing speed of the frame, specs and measurement chart writers: one set of 1,000 frames on
// 50 centres, 200 links, 500 specs and 500 charts, graded in 40 sizes.
#include <Exporter/Frame/FrameExporter.h>
#include <Exporter/Specs/MeasurementChartsExporter.h>
#include <Exporter/Specs/SpecsExporter.h>

#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameFrame.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GestFrames.h>
#include <Shapebase/DocumentPat.h>

#include <QBuffer>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace QorSystem;

namespace {

// Times three writers on the same kind of generated document, exporting to memory so that disk
// speed plays no part. One templated benchmark builds the document before its timed loop and then
// runs the writer given as template argument. The value lists grow by a fixed step per size, so
// the output is the same from run to run.
constexpr int kSizes = 40;
constexpr int kCentres = 50;
constexpr int kFrames = 1000;
constexpr int kLinks = 200;
constexpr int kCharts = 500;

QListEx<double> valuesFrom(double start)
{
    QListEx<double> values;
    // Entry s belongs to the size 80 + s, so each list needs kSizes entries; from 10.0 the last
    // one is 10 + 39 * 0.3175 = 22.3825.
    for (int s = 0; s < kSizes; ++s)
        values << start + 0.3175 * s;
    return values;
}

DocumentPatPtr largeDocument()
{
    DocumentPatPtr document(new DocumentPat);
    document->setFilePath(QStringLiteral("/patterns/bench.qor"));
    GradingNest nest(100);
    for (int s = 0; s < kSizes; ++s)
        nest.insertSize(GradingSize(80 + s, SizeBreak(s % 5), QString()), false);
    document->setGradingNest(nest);

    boost::shared_ptr<FrameSet> set(new FrameSet(QStringLiteral("Bench")));
    // The set goes in while still empty; the loops below keep filling it through the same shared
    // pointer.
    document->database()->gestFrames()->insertSet(set);
    std::vector<FrameFramePtr> frames;
    for (int c = 0; c < kCentres; ++c) {
        boost::shared_ptr<FrameCenter> centre(
            new FrameCenter(QStringLiteral("Centre %1").arg(c), 1 + c % 3, FramePoint(), FramePoint()));
        set->insertElement(centre);
        // 1000 / 50 gives 20 frames a centre, so the names "Frame 0" to "Frame 19" repeat from one
        // centre to the next.
        for (int f = 0; f < kFrames / kCentres; ++f) {
            FrameFramePtr frame(new FrameFrame(QStringLiteral("Frame %1").arg(f), FramePoint(), FramePoint()));
            frame->setValues(valuesFrom(10.0 + f), valuesFrom(0.5 * f));
            centre->insertFrame(frame);
            frames.push_back(frame);
        }
    }
    for (int l = 0; l < kLinks; ++l) {
        boost::shared_ptr<FrameLink> link(new FrameLink(QStringLiteral("Link %1").arg(l)));
        link->addFrame(frames[l]);
        // Pairs from both ends: link 0 joins frames 0 and 999, link 199 joins 199 and 800. A link
        // never gets the same frame twice while kLinks stays at or below half of kFrames.
        link->addFrame(frames[kFrames - 1 - l]);
        link->setValues(valuesFrom(20.0 + l), valuesFrom(1.0));
        set->insertElement(link);
    }
    for (int e = 0; e < kCharts; ++e) {
        BaseFramePtr spec(new FrameSpec(QStringLiteral("Spec %1").arg(e)));
        spec->setValues(valuesFrom(30.0 + e), {});
        set->insertElement(spec);
        BaseFramePtr chart(new FrameMeasurementChart(QStringLiteral("Chart %1").arg(e)));
        chart->setValues(valuesFrom(60.0 + e), {});
        set->insertElement(chart);
    }
    return document;
}

template <typename Writer>
void BM_Write(benchmark::State& state)
{
    DocumentPatPtr const document = largeDocument();
    qint64 bytes = 0;
    qint64 fileSize = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // A new writer and buffer for each pass keep output from piling up; the writer type must
        // be default constructible and accept these four arguments.
        Writer().exportDocument(*document, &buffer, QString(), QStringLiteral("Bench"));
        fileSize = buffer.size();
        bytes += fileSize;
    }
    state.SetBytesProcessed(bytes);
    state.counters["file_MB"] = double(fileSize) / 1e6;
}

BENCHMARK_TEMPLATE(BM_Write, FrameExporter)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Write, SpecsExporter)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Write, MeasurementChartsExporter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
