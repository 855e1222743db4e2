// Conversion of a generated VET variant of 60 articles, whose piece files are those of the IBA
// reader benchmark, into a fresh document per round. Reports pieces and bytes per second and
// the peak resident size.
#include "BenchPieces.h"
#include "FileConverter.h"
#include "VetFixture.h"

#include <QorCore/MessageBoxCloser.h>
#include <Shapebase/DocumentPat.h>

#include <QApplication>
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
