/*
 * Gives the process an XDG_RUNTIME_DIR if that is unset or empty, using a directory named after
 * the user id, with access for the owner alone.
 */
#include <QorCore/RuntimeDir.h>

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <unistd.h>

namespace QorSystem {

void ensureRuntimeDir()
{
    if (!qgetenv("XDG_RUNTIME_DIR").isEmpty())
        return;
    QString dir = QDir::tempPath() + QStringLiteral("/runtime-%1").arg(getuid());
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
}

} // namespace QorSystem
