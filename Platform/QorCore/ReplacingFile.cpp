#include <QorCore/ReplacingFile.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace QorSystem {

namespace {
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Permissions a plain new file gets under the process's umask.
mode_t newFileMode()
{
    mode_t const mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}
} // namespace

ReplacingFile::ReplacingFile(QString const& targetPath) : m_targetPath(targetPath) {}

ReplacingFile::~ReplacingFile()
{
    discard();
}

bool ReplacingFile::open(OpenMode mode)
{
    discard();
    QFileInfo const target(m_targetPath);
    if (target.fileName().isEmpty()) {
        m_failure = QStringLiteral("no file name");
        return false;
    }
    QByteArray pattern = QFile::encodeName(target.absolutePath() + QLatin1Char('/') + QLatin1Char('.') +
                                           target.fileName() + QStringLiteral(".XXXXXX"));
    int const descriptor = mkstemp(pattern.data());
    if (descriptor < 0) {
        m_failure = systemError();
        return false;
    }
    fchmod(descriptor, newFileMode());
    m_partialPath = pattern;
    if (!QFile::open(descriptor, mode | WriteOnly, AutoCloseHandle)) {
        m_failure = errorString();
        ::close(descriptor);
        ::unlink(pattern.constData());
        return false;
    }
    m_pending = true;
    m_failure.clear();
    return true;
}

bool ReplacingFile::commit()
{
    if (!m_pending) {
        if (m_failure.isEmpty())
            m_failure = QStringLiteral("the file was not opened");
        return false;
    }
    bool const written = flush() && error() == NoError;
    QString const writeError = errorString();
    close();
    if (!written) {
        discard();
        m_failure = writeError;
        return false;
    }
    if (::rename(m_partialPath.constData(), QFile::encodeName(m_targetPath).constData()) != 0) {
        m_failure = systemError();
        discard();
        return false;
    }
    m_pending = false;
    return true;
}

void ReplacingFile::discard()
{
    if (!m_pending)
        return;
    close();
    ::unlink(m_partialPath.constData());
    m_pending = false;
}

} // namespace QorSystem
