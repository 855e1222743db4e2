#pragma once

#include <QFile>
#include <QString>

namespace QorSystem {

// Opens a file for reading once, by name, and checks what was opened rather than the name:
// a regular file of at most `maxSize` bytes (no limit when negative). The open never waits
// (a FIFO or a device at the name is refused, not read), and with `followLinks` false a
// symbolic link at the name is refused too. False, with the reason, when the file is not
// opened.
bool openRegularFile(QFile& file, QString const& path, bool followLinks, qint64 maxSize, QString* failure);

} // namespace QorSystem
