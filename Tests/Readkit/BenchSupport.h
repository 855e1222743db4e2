#pragma once

// What the import benchmarks share: writing drawings group by group, the peak memory and
// the whole import of a drawing.
#include <QorImpExp/DXFImporter.h>
#include <QorImpExp/FileImporter.h>
#include <Shapebase/DocumentPat.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace QorSystem {
namespace Testing {

inline void group(QFile& file, int code, QByteArray const& value)
{
    file.write(QByteArray::number(code).rightJustified(3, ' '));
    file.write("\n");
    file.write(value);
    file.write("\n");
}

inline void number(QFile& file, int code, double value)
{
    group(file, code, QByteArray::number(value, 'f', 4));
}

// The process's peak resident memory so far.
inline double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// The peak memory before any drawing is read: taken at the first call.
inline double baselineMegabytes()
{
    static double baseline = peakMegabytes();
    return baseline;
}

// The drawing `write` writes under `name` in a folder that lasts as long as the program;
// the baseline memory is taken first.
inline QString writtenDrawing(QString const& name, void (*write)(QString const& path))
{
    baselineMegabytes();
    static QTemporaryDir folder;
    QString path = folder.filePath(name);
    write(path);
    return path;
}

// Imports the drawing into a new document through a new processor, once per iteration; the
// processor's base and adapter are the DXF ones unless given.
template <typename Processor, typename Base = Import::AbstractDXFProcessor, typename Adapter = Import::DXFImporter>
void importDrawing(benchmark::State& state, QString const& path)
{
    qint64 bytes = QFile(path).size();
    int pieces = 0;
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        boost::shared_ptr<Base> processor(new Processor);
        Adapter importer(processor);
        DocumentPat document;
        if (!importer.importFile(file, path, &document))
            state.SkipWithError("the drawing did not import");
        pieces = document.pieces().size();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_MB"] = bytes / (1024.0 * 1024.0);
    state.counters["pieces"] = pieces;
    state.counters["peak_RSS_MB"] = peakMegabytes();
    state.counters["start_RSS_MB"] = baselineMegabytes();
}

} // namespace Testing
} // namespace QorSystem
