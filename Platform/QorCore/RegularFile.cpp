/*
 * Opens a path for reading if it leads to a regular file within a size limit. The checks run on
 * the open descriptor, so what was checked is also what gets read, even if the path changes
 * meanwhile.
 */
#include <QorCore/RegularFile.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace QorSystem {

namespace {
bool refuse(QString* failure, QString const& why)
{
    if (failure)
        *failure = why;
    return false;
}
} // namespace

// A negative maxSize means no limit, and a file of exactly maxSize bytes passes. failure may be
// null.
bool openRegularFile(QFile& file, QString const& path, bool followLinks, qint64 maxSize, QString* failure)
{
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer; it is cleared again
    // once the file proves regular.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (!followLinks)
        flags |= O_NOFOLLOW;
    int const descriptor = ::open(QFile::encodeName(path).constData(), flags);
    // With O_NOFOLLOW, a link as the last path component fails with ELOOP.
    if (descriptor < 0)
        return refuse(failure, errno == ELOOP ? QStringLiteral("a symbolic link")
                                              : QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status;
    QString why;
    if (::fstat(descriptor, &status) != 0)
        why = QString::fromLocal8Bit(std::strerror(errno));
    else if (!S_ISREG(status.st_mode))
        why = QStringLiteral("not a regular file");
    else if (maxSize >= 0 && status.st_size > maxSize)
        why = QStringLiteral("larger than %1 bytes").arg(maxSize);
    // Reads of a regular file block as usual.
    else if (::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0)
        why = QString::fromLocal8Bit(std::strerror(errno));
    else if (file.setFileName(path), !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        why = file.errorString();
    // From here the QFile owns the descriptor and closes it; on failure it is still ours to close.
    if (why.isEmpty())
        return true;
    ::close(descriptor);
    return refuse(failure, why);
}

} // namespace QorSystem
