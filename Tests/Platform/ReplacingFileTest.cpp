/*
 * Runs the write, then commit, cycle of ReplacingFile against real files, each test in a temporary
 * folder of its own. Bytes written stay apart from the target name until commit() puts them there;
 * destroying the object without a commit must leave the folder as it was. Results are read back
 * through a plain QFile and a folder listing, so the checks see the disk and not the state of the
 * object under test.
 */
#include <QorCore/ReplacingFile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using QorSystem::ReplacingFile;

namespace {
// Returns a marker rather than empty bytes when the open fails, so a missing file cannot pass for
// an empty one.
QByteArray contents(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeFile(QString const& path, QByteArray const& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

int entryCount(QString const& folder)
{
    // Hidden and system entries count too, so a leftover temporary file with a dot name, or a
    // dangling link, would show up.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size();
}
} // namespace

TEST(ReplacingFile, NameKeepsOldContentsUntilCommit)
{
    QTemporaryDir folder;
    QString const path = folder.filePath(QStringLiteral("out.dxf"));
    writeFile(path, "old");
    ReplacingFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("new");
    EXPECT_EQ(contents(path), QByteArray("old"));
    ASSERT_TRUE(file.commit()) << file.failure().toStdString();
    EXPECT_EQ(contents(path), QByteArray("new"));
    EXPECT_EQ(entryCount(folder.path()), 1);
}

TEST(ReplacingFile, UncommittedFileLeavesNothing)
{
    QTemporaryDir folder;
    QString const path = folder.filePath(QStringLiteral("out.dxf"));
    {
        ReplacingFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half");
    }
    // The inner scope has ended here, so the destructor has already dealt with the uncommitted
    // bytes.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(entryCount(folder.path()), 0);
}

TEST(ReplacingFile, LinkAtTheNameIsReplacedNotFollowed)
{
    QTemporaryDir folder;
    QString const victim = folder.filePath(QStringLiteral("victim.txt"));
    QString const path = folder.filePath(QStringLiteral("out.rul"));
    writeFile(victim, "keep");
    ASSERT_TRUE(QFile::link(victim, path));
    ReplacingFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("rules");
    ASSERT_TRUE(file.commit()) << file.failure().toStdString();
    EXPECT_EQ(contents(victim), QByteArray("keep"));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(contents(path), QByteArray("rules"));
}

TEST(ReplacingFile, MissingFolderFailsWithAReason)
{
    QTemporaryDir folder;
    ReplacingFile file(folder.filePath(QStringLiteral("no/such/out.dxf")));
    EXPECT_FALSE(file.open(QIODevice::WriteOnly));
    EXPECT_FALSE(file.failure().isEmpty());
    EXPECT_FALSE(file.commit());
}
