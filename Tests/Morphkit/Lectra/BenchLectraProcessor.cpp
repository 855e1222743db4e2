// Conversion of a generated VET variant of 60 articles, whose piece files are those of the IBA
// reader benchmark, into a fresh document per round. Reports pieces and bytes per second and
// the peak resident size.
#include "BenchPieces.h"
#include "FileConverter.h"
#include "VetData.h"
#include "VetFixture.h"

#include <QorCore/MessageBoxCloser.h>
#include <Shapebase/DocumentPat.h>
#include <TestSupport/BenchMemory.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>
#include <vector>

using namespace QorSystem;

namespace {

// Writes the variant and its piece files into the folder; answers the bytes written.
std::int64_t writeVariant(QString const& dir, int count)
{
    std::int64_t bytes = 0;
    std::vector<VetFixture::Article> articles;
    std::vector<std::string> pieces;
    for (int i = 0; i < count; ++i)
        pieces.push_back(BenchPieces::generatedPiece(i));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        VetFixture::Article article;
        article.name = "P" + std::to_string(i);
        article.fabric = VetFixture::field("COTTON", 20);
        articles.push_back(article);
        VetFixture::save(dir, QString::fromStdString(article.name + ".IBA"), pieces[i]);
        bytes += static_cast<std::int64_t>(pieces[i].size());
    }
    std::string const variant = VetFixture::write(articles);
    VetFixture::save(dir, QStringLiteral("MODEL.VET"), variant);
    return bytes + static_cast<std::int64_t>(variant.size());
}

void convertVariant(benchmark::State& state)
{
    QTemporaryDir dir;
    std::int64_t const bytes = writeVariant(dir.path(), static_cast<int>(state.range(0)));
    QString const path = dir.filePath(QStringLiteral("MODEL.VET"));
    std::int64_t pieces = 0;
    for (auto _ : state) {
        DocumentPat doc;
        if (!G_ConvertDoc(path, doc)) {
            state.SkipWithError("the variant did not convert");
            return;
        }
        pieces += doc.pieces().size();
    }
    state.SetBytesProcessed(bytes * static_cast<std::int64_t>(state.iterations()));
    state.counters["pieces_per_s"] = benchmark::Counter(static_cast<double>(pieces), benchmark::Counter::kIsRate);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_kb"] = static_cast<double>(usage.ru_maxrss);
}
BENCHMARK(convertVariant)->Arg(1)->Arg(BenchPieces::Files)->Unit(benchmark::kMillisecond);

// One arc-heavy piece (ten lines of 100 records, 12 sizes, every fourth record of arcs)
// converted into a fresh document per round: bytes per second, and the peak resident size
// above the size before the very first round (the peak started afresh there; the benchmark
// runs this function more than once, and what an earlier run let go stays resident). The
// growth is split into anonymous and file-backed pages (code and data of the libraries) once,
// after the very first conversion while its document is still alive.
void convertArcHeavyPiece(benchmark::State& state)
{
    struct Resident {
        long total;
        long anon;
        long file;
    };
    auto const resident = [] {
        return Resident{Testing::statusKb("VmRSS"), Testing::statusKb("RssAnon"), Testing::statusKb("RssFile")};
    };
    QTemporaryDir dir;
    std::string const piece = BenchPieces::generatedPiece(0);
    QString const path = VetFixture::save(dir.path(), QStringLiteral("ARCS.IBA"), piece);
    static Resident const before = [&] {
        Testing::resetPeak();
        return resident();
    }();
    static Resident firstGrowth{-1, -1, -1};
    for (auto _ : state) {
        DocumentPat doc;
        if (!G_ConvertDoc(path, doc)) {
            state.SkipWithError("the piece did not convert");
            return;
        }
        if (firstGrowth.total < 0) {
            state.PauseTiming();
            Resident const now = resident();
            firstGrowth = {now.total - before.total, now.anon - before.anon, now.file - before.file};
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(piece.size()) * static_cast<std::int64_t>(state.iterations()));
    state.counters["growth_kb"] = static_cast<double>(Testing::statusKb("VmHWM") - before.total);
    state.counters["first_kb"] = static_cast<double>(firstGrowth.total);
    state.counters["first_anon_kb"] = static_cast<double>(firstGrowth.anon);
    state.counters["first_file_kb"] = static_cast<double>(firstGrowth.file);
}
BENCHMARK(convertArcHeavyPiece)->Unit(benchmark::kMillisecond);

// A variant of many articles over a few piece files, loaded and its size lists compared.
void loadManyArticles(benchmark::State& state)
{
    QTemporaryDir dir;
    std::vector<VetFixture::Article> articles;
    for (int i = 0; i < state.range(0); ++i) {
        VetFixture::Article article;
        article.name = "P" + std::to_string(i % 4);
        articles.push_back(article);
    }
    for (int i = 0; i < 4; ++i)
        VetFixture::save(dir.path(), QStringLiteral("P%1.IBA").arg(i), VetFixture::piece(34 + 2 * i, 40, 48));
    QString const path = VetFixture::save(dir.path(), QStringLiteral("MANY.VET"), VetFixture::write(articles));
    for (auto _ : state) {
        void* handle = nullptr;
        std::vector<iba_file_data*> models;
        if (VETDataLoadFile(&handle, path, 1.0, 0.025, models) != VetOk) {
            state.SkipWithError("the variant did not load");
            return;
        }
        VETDataReleaseFileKeepModels(&handle);
        for (iba_file_data* model : models)
            IBADataReleaseFile(model);
    }
    state.SetItemsProcessed(state.range(0) * static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(loadManyArticles)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    MessageBoxCloser::instance()->setActive(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
