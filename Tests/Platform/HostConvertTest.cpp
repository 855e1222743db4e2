// The host's convert verb, over the built plug-ins and over a conversion library of the
// tests' own.
#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QorSystem;

namespace {

using Testing::HostRun;

// The plug-in directory is chosen for each run, so a test can use the built plug-ins or the fake
// converters.
HostRun convertRun(QStringList const& arguments, QString const& pluginDir)
{
    return Testing::host(arguments, pluginDir);
}

TEST(HostConvert, ReportsAFailureInOneLineAndRunsNoFurtherVerb)
{
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("piece.vet"));
    // Opening for writing creates an empty file, and the temporary QFile closes it again at the
    // end of this statement.
    QFile(file).open(QIODevice::WriteOnly);
    // The summary verb is there to be skipped: it would print to the standard output, which has to
    // stay empty after the failed convert.
    HostRun run = convertRun({QStringLiteral("convert"), file, QStringLiteral("summary")}, Testing::pluginDir());
    EXPECT_EQ(1, run.exitCode);
    EXPECT_EQ(QStringLiteral("qorhost: convert %1 failed: nothing was converted\n").arg(file), run.err);
    EXPECT_TRUE(run.out.isEmpty());

    // A missing file argument is a usage error with exit code 2, unlike the 1 of a conversion that
    // fails.
    run = convertRun({QStringLiteral("convert")}, Testing::pluginDir());
    EXPECT_EQ(2, run.exitCode);
    EXPECT_TRUE(run.err.contains(QStringLiteral("usage: convert FILE"))) << run.err.toStdString();
}

TEST(HostConvert, TellsWhyInOneLineAndGoesOnAfterSuccess)
{
    QString const fake = QStringLiteral(QOR_FAKE_CONVERTER_DIR);
    struct Case
    {
        char const* file;
        // The whole error output is compared, so a second line of any kind fails the case.
        char const* err;
    } const cases[] = {
        {"a.error", "qorhost: convert a.error failed: the archive is damaged\n"},
        {"a.hint", "qorhost: convert a.hint failed: failed to open a.hint\n"},
        {"a.other", "qorhost: convert a.other failed: nothing was converted\n"},
        {"a.throw", "qorhost: convert a.throw failed: escaped the library\n"},
    };
    for (Case const& c : cases) {
        HostRun run = convertRun({QStringLiteral("convert"), QString::fromLatin1(c.file), QStringLiteral("summary")}, fake);
        EXPECT_EQ(1, run.exitCode) << c.file;
        EXPECT_EQ(QString::fromLatin1(c.err), run.err) << c.file;
        EXPECT_TRUE(run.out.isEmpty()) << c.file;
    }

    // After a successful convert the next verb runs on the result, so the output is the summary's
    // JSON.
    HostRun run = convertRun({QStringLiteral("convert"), QStringLiteral("a.piece"), QStringLiteral("summary")}, fake);
    EXPECT_EQ(0, run.exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty());
    // Output that is not JSON ends up as an empty array here, which the size check catches before
    // pieces[0] is read.
    QJsonArray pieces = QJsonDocument::fromJson(run.out.toUtf8()).object().value(QStringLiteral("pieces")).toArray();
    ASSERT_EQ(1, pieces.size()) << run.out.toStdString();
    EXPECT_EQ(QStringLiteral("converted"), pieces[0].toObject().value(QStringLiteral("name")).toString());
}

} // namespace
