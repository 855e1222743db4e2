// The host's peak memory for small files of every reader, above its start: the host program
// run once with "summary" alone and once importing the file first, its peak resident memory
// taken from the finished process (the least of a few runs of each).
#include "BenchDrawings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

constexpr int kRuns = 3;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The peak resident memory of one run of the host with these arguments, in kB; -1 when it
// did not run to a clean end. The host keeps its settings in a folder of the benchmark's.
long hostPeak(std::vector<std::string> const& arguments)
{
    qputenv("XDG_CONFIG_HOME", folder().filePath(QStringLiteral("config")).toLocal8Bit());
    std::string const host = (QCoreApplication::applicationDirPath() + QStringLiteral("/qorhost")).toStdString();
    std::vector<char*> argv{const_cast<char*>(host.c_str())};
    for (std::string const& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int const spawned = posix_spawn(&pid, host.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

long leastPeak(std::vector<std::string> const& arguments)
{
    long least = -1;
    for (int run = 0; run < kRuns; ++run) {
        long const peak = hostPeak(arguments);
        if (peak < 0)
            return -1;
        least = least < 0 ? peak : std::min(least, peak);
    }
    return least;
}

// The host's start: its peak when it only prints the empty document's summary.
long startPeak()
{
    static long const peak = leastPeak({"summary"});
    return peak;
}

QByteArray point(double x, double y)
{
    return QByteArray::number(qRound(x)) + ',' + QByteArray::number(qRound(y));
}

QByteArray decimals(double x, double y)
{
    return QByteArray::number(x, 'f', 2) + ',' + QByteArray::number(y, 'f', 2);
}

// `pieces` wavy rings of `vertices` vertices in plotter units, each with a label.
void writeHPGL(QString const& path, int pieces, int vertices)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("IN;SP1;");
    for (int p = 0; p < pieces; ++p) {
        double const cx = 10000.0 * (p % 10), cy = 10000.0 * (p / 10), radius = 4000.0;
        QByteArray outline = "PU" + point(cx + radius, cy) + ";PD";
        for (int v = 1; v <= vertices; ++v) {
            double const a = 2.0 * M_PI * (v % vertices) / vertices;
            double const r = radius * (1.0 + 0.05 * std::sin(8.0 * a));
            outline += point(cx + r * std::cos(a), cy + r * std::sin(a)) + (v < vertices ? "," : ";PU;");
        }
        file.write(outline);
        file.write("SP3;PU" + point(cx - 1500, cy + 1500) + ";LBPIECE " + QByteArray::number(p) + "\x03SP1;");
    }
}

// Wavy rings as move and draw lines ("M x,y", "D x,y"), each piece numbered ("P n") when
// `numbered`: an STD plot file or a cut file, in the file's own unit.
void writeCommands(QString const& path, int pieces, int vertices, bool numbered)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    for (int p = 0; p < pieces; ++p) {
        double const cx = 100.0 * (p % 10), cy = 100.0 * (p / 10), radius = 40.0;
        if (numbered)
            file.write("P " + QByteArray::number(p + 1) + "\n");
        for (int v = 0; v <= vertices; ++v) {
            double const a = 2.0 * M_PI * (v % vertices) / vertices;
            double const r = radius * (1.0 + 0.05 * std::sin(8.0 * a));
            file.write((v == 0 ? "M " : "D ") + decimals(cx + r * std::cos(a), cy + r * std::sin(a)) + "\n");
        }
        file.write("T " + decimals(cx, cy) + ",PIECE " + QByteArray::number(p) + "\n");
    }
}

// TIIPCoded: a TIIP drawing with its code texts, the others read the AAMA-style drawing.
enum Kind { AAMA, ASTM, TIIP, Basic, HPGL, STD, Cut, TIIPCoded };

struct Format
{
    char const* name;
    char const* ending;
};

Format const kFormats[] = {{"DXF-AAMA", "dxf"},       {"DXF-ASTM", "dxf"},      {"DXF-TIIP", "dxf"},
                           {"DXF-Basic", "dxf"},      {"Plot File HPGL", "plt"}, {"Plot File STD", "std"},
                           {"Cut File ANSI", "txt"},  {"DXF-TIIP", "dxf"}};

// A file of the kind with `pieces` pieces of `vertices` vertices (DXF: each piece drawn in
// `sizes` sizes).
QString writtenFile(Kind kind, int pieces, int vertices, int sizes)
{
    QString const path = folder().filePath(QStringLiteral("small-%1-%2-%3-%4.%5")
                                               .arg(int(kind))
                                               .arg(pieces)
                                               .arg(vertices)
                                               .arg(sizes)
                                               .arg(QLatin1String(kFormats[kind].ending)));
    switch (kind) {
    case HPGL:
        writeHPGL(path, pieces, vertices);
        break;
    case STD:
    case Cut:
        writeCommands(path, pieces, vertices, kind == Cut);
        break;
    case TIIPCoded:
        BenchDrawings::explodedTIIP(path, pieces, sizes, vertices);
        break;
    default:
        BenchDrawings::explodedAAMA(path, pieces, sizes, vertices);
    }
    return path;
}

// Args: the kind, the pieces, the vertices of a piece and the sizes of a DXF drawing.
void BM_SmallImportAboveHostStart(benchmark::State& state)
{
    Kind const kind = Kind(state.range(0));
    QString const path = writtenFile(kind, int(state.range(1)), int(state.range(2)), int(state.range(3)));
    double const fileKB = QFile(path).size() / 1024.0;
    long const start = startPeak();
    long peak = -1;
    for (auto _ : state)
        peak = leastPeak({"import", kFormats[kind].name, path.toStdString(), "summary"});
    if (start < 0 || peak < 0) {
        state.SkipWithError("the host did not run the import to its end");
        return;
    }
    state.SetLabel(kind == TIIPCoded ? "DXF-TIIP, coded" : kFormats[kind].name);
    double const above = double(peak - start);
    state.counters["file_KB"] = fileKB;
    state.counters["start_MB"] = start / 1024.0;
    state.counters["above_start_MB"] = above / 1024.0;
    state.counters["ratio"] = above / fileKB;
}

void smallFiles(benchmark::internal::Benchmark* benchmark)
{
    for (int kind : {AAMA, ASTM, TIIP, Basic, TIIPCoded}) {
        benchmark->Args({kind, 1, 100, 1});   // about 4 KB
        benchmark->Args({kind, 4, 200, 4});   // about 135 KB
        benchmark->Args({kind, 10, 400, 10}); // about 1.3 MB
    }
    // The import benchmarks' drawing: 7.9 MB, 17 MB as a TIIP drawing.
    for (int kind : {AAMA, ASTM, TIIP, Basic, TIIPCoded})
        benchmark->Args({kind, 40, 400, 12});
    for (int kind : {HPGL, STD, Cut}) {
        benchmark->Args({kind, 2, 100, 0});   // 2 to 4 KB
        benchmark->Args({kind, 20, 1000, 0}); // 200 to 300 KB
        benchmark->Args({kind, 50, 2000, 0}); // 1 to 2 MB
    }
}

} // namespace

BENCHMARK(BM_SmallImportAboveHostStart)->Apply(smallFiles)->Iterations(1)->Unit(benchmark::kMillisecond);
