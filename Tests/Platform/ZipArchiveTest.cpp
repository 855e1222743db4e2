/*
 * Writes a zip archive with one entry into a temporary folder through QuaZip, then opens it afresh
 * and checks the list of names and the entry's bytes.
 */
#include <quazip.h>
#include <quazipfile.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ZipArchive, AnEntryWrittenReadsBack)
{
    QTemporaryDir dir;
    QString const path = dir.filePath(QStringLiteral("pattern.zip"));
    {
        QuaZip zip(path);
        ASSERT_TRUE(zip.open(QuaZip::mdCreate));
        QuaZipFile entry(&zip);
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("piece.txt"))));
        entry.write("FRONT\n");
        // The entry is closed before the archive, whose closing writes the directory that the
        // reader below needs.
        entry.close();
        zip.close();
    }
    QuaZip zip(path);
    ASSERT_TRUE(zip.open(QuaZip::mdUnzip));
    EXPECT_EQ(QStringList{QStringLiteral("piece.txt")}, zip.getFileNameList());
    ASSERT_TRUE(zip.setCurrentFile(QStringLiteral("piece.txt")));
    QuaZipFile entry(&zip);
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("FRONT\n"), entry.readAll());
}

} // namespace
