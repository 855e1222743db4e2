#pragma once

// The resident memory of the benchmark's process, from /proc/self.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <malloc.h>

#include <cstring>

namespace QorSystem {
namespace Testing {

// A line of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 where it cannot be read.
inline long statusKb(char const* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray const& line : status.readAll().split('\n'))
        if (line.startsWith(QByteArray(field) + ':'))
            return line.mid(static_cast<int>(std::strlen(field)) + 1).trimmed().split(' ').front().toLong();
    return -1;
}

// Starts the peak resident size ("VmHWM") afresh from the present one.
inline void resetPeak()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace Testing
} // namespace QorSystem
