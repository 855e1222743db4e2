#pragma once

// What the import benchmarks share: writing drawings group by group, and the peak memory.
#include <QByteArray>
#include <QFile>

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

} // namespace Testing
} // namespace QorSystem
