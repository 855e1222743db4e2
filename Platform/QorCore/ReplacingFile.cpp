/*
 * Writes new content to a hidden file beside the target and renames it over the target on commit,
 * so readers find either the old file or the complete new one. Companions are further files
 * committed together with this one, and a failed rename undoes the earlier ones as far as
 * possible. Every file involved must be opened before commit; one destroyed uncommitted removes
 * its partial file and leaves the target alone.
 */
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
    // The umask can be read only by setting it, so the second call puts it back. A mask of 022
    // gives mode 0644.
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
    // Reopening drops an earlier attempt that was not committed.
    discard();
    QFileInfo const target(m_targetPath);
    if (target.fileName().isEmpty()) {
        m_failure = QStringLiteral("no file name");
        return false;
    }
    // The partial file shares the target's directory because rename() cannot cross file systems.
    // For "a.txt" the pattern is ".a.txt.XXXXXX", whose X's mkstemp fills in place.
    QByteArray pattern = QFile::encodeName(target.absolutePath() + QLatin1Char('/') + QLatin1Char('.') +
                                           target.fileName() + QStringLiteral(".XXXXXX"));
    int const descriptor = mkstemp(pattern.data());
    if (descriptor < 0) {
        m_failure = systemError();
        return false;
    }
    // mkstemp creates the file with mode 0600, which would otherwise carry over to the target.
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

void ReplacingFile::addCompanion(std::unique_ptr<ReplacingFile> companion)
{
    m_companions.push_back(std::move(companion));
}

bool ReplacingFile::finishWriting()
{
    if (!m_pending) {
        // A reason left by a failed open() is kept, as it says more than this one.
        if (m_failure.isEmpty())
            m_failure = QStringLiteral("the file was not opened");
        return false;
    }
    // Flushing brings out errors such as a full disk while the target is still untouched. The
    // error text is fetched before close(), which may reset it.
    bool const written = flush() && error() == NoError;
    QString const writeError = errorString();
    close();
    if (!written)
        m_failure = writeError;
    return written;
}

bool ReplacingFile::rename()
{
    if (::rename(m_partialPath.constData(), QFile::encodeName(m_targetPath).constData()) != 0) {
        m_failure = systemError();
        return false;
    }
    // Keeps discard() from acting on a file that has already become the target. After a failed
    // rename the flag stays set, so discard() still cleans up.
    m_pending = false;
    return true;
}

namespace {
// A second name for what stands at `target`, so that it can be put back; empty when there is
// nothing there or no link can be made.
QByteArray keptAside(QString const& target)
{
    QByteArray const path = QFile::encodeName(target);
    struct stat status;
    // lstat looks at a symbolic link itself, since the rename will replace the link and not what
    // it points to. Directories cannot be hard linked.
    if (::lstat(path.constData(), &status) != 0 || S_ISDIR(status.st_mode))
        return QByteArray();
    QFileInfo const info(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray const aside = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                                   QStringLiteral(".old%1").arg(attempt));
        if (::link(path.constData(), aside.constData()) == 0)
            return aside;
        // A taken name moves on to the next number; any other error, such as a file system without
        // hard links, would only repeat.
        if (errno != EEXIST)
            break;
    }
    return QByteArray();
}
} // namespace

bool ReplacingFile::commit()
{
    std::vector<ReplacingFile*> files{this};
    for (auto const& companion : m_companions)
        files.push_back(companion.get());
    auto discardAll = [&](ReplacingFile* failed) {
        if (failed != this)
            m_failure = QDir::toNativeSeparators(failed->m_targetPath) + QStringLiteral(": ") + failed->m_failure;
        for (ReplacingFile* file : files)
            file->discard();
    };
    // All files are flushed and closed before the first rename, so a write error in one leaves
    // every target as it was.
    for (ReplacingFile* file : files)
        if (!file->finishWriting()) {
            discardAll(file);
            return false;
        }
    std::vector<QByteArray> aside;
    std::vector<bool> existed;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // exists() follows links and reports false for a dangling one, hence the second test.
        existed.push_back(QFileInfo::exists(files[i]->m_targetPath) || QFileInfo(files[i]->m_targetPath).isSymLink());
        // A lone file needs no way back, because its own failed rename changes nothing.
        aside.push_back(files.size() > 1 ? keptAside(files[i]->m_targetPath) : QByteArray());
        if (files[i]->rename())
            continue;
        // Put back what the earlier renames replaced.
        for (std::size_t j = 0; j < i; ++j) {
            QByteArray const target = QFile::encodeName(files[j]->m_targetPath);
            // If the third of three renames fails, the first two are undone: an old file is moved
            // back from its second name, and a target that did not exist before is removed.
            if (!aside[j].isEmpty())
                ::rename(aside[j].constData(), target.constData());
            else if (!existed[j])
                ::unlink(target.constData());
        }
        // This target was not replaced, so just its extra name has to go.
        if (!aside[i].isEmpty())
            ::unlink(aside[i].constData());
        discardAll(files[i]);
        return false;
    }
    for (QByteArray const& path : aside)
        if (!path.isEmpty())
            ::unlink(path.constData());
    m_companions.clear();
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
