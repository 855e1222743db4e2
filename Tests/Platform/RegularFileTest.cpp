#include <QorCore/RegularFile.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using QorSystem::openRegularFile;

// What is opened is checked, not the name: a FIFO is refused without waiting for a writer,
// a link only when links are not to be followed, a file above the limit by its size.
TEST(RegularFile, OpensOnlyARegularFileWithinItsSize)
{
    QTemporaryDir folder;
    QString const plain = folder.filePath(QStringLiteral("plain.rul"));
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0123456789");
    }
    QString const link = folder.filePath(QStringLiteral("link.rul"));
    ASSERT_TRUE(QFile::link(plain, link));
    QString const fifo = folder.filePath(QStringLiteral("fifo.rul"));
    ASSERT_EQ(0, mkfifo(QFile::encodeName(fifo).constData(), 0600));

    struct Case
    {
        QString path;
        bool followLinks;
        qint64 maxSize;
        char const* refusal; // empty: opened
    };
    Case const cases[] = {
        {plain, false, 10, ""},
        {plain, false, -1, ""},
        {plain, false, 9, "larger than 9 bytes"},
        {link, true, 10, ""},
        {link, false, 10, "a symbolic link"},
        {fifo, true, -1, "not a regular file"},
        {folder.path(), true, -1, "not a regular file"},
        {folder.filePath(QStringLiteral("none.rul")), true, -1, "No such file"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + (c.followLinks ? " following links" : ""));
        QFile file;
        QString failure;
        bool const opened = openRegularFile(file, c.path, c.followLinks, c.maxSize, &failure);
        EXPECT_EQ(*c.refusal == '\0', opened) << failure.toStdString();
        if (opened) {
            EXPECT_EQ(QByteArray("0123456789"), file.readAll());
        } else {
            EXPECT_TRUE(failure.startsWith(QString::fromLatin1(c.refusal))) << failure.toStdString();
            EXPECT_FALSE(file.isOpen());
        }
    }
}
