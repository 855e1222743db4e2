// The host's convert verb, over the built plug-ins and over a conversion library of the
// tests' own.
#include <TestSupport/TestEnvironment.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QorSystem;

namespace {

struct ConvertRun
{
    int exitCode;
    QString out;
    QString err;
};

ConvertRun convertRun(QStringList const& arguments, QString const& pluginDir)
{
    static QTemporaryDir configDir;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir.path());
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QOR_HOST_PATH), QStringList() << QStringLiteral("--plugins") << pluginDir << arguments);
    process.waitForFinished(60000);
    return ConvertRun{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
               QString::fromUtf8(process.readAllStandardError())};
}

TEST(HostConvert, ReportsAFailureInOneLineAndRunsNoFurtherVerb)
{
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("piece.vet"));
    QFile(file).open(QIODevice::WriteOnly);
    ConvertRun run = convertRun({QStringLiteral("convert"), file, QStringLiteral("summary")}, Testing::pluginDir());
    EXPECT_EQ(1, run.exitCode);
    EXPECT_EQ(QStringLiteral("qorhost: cannot convert %1: nothing was converted\n").arg(file), run.err);
    EXPECT_TRUE(run.out.isEmpty());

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
        char const* err;
    } const cases[] = {
        {"a.error", "qorhost: cannot convert a.error: the archive is damaged\n"},
        {"a.hint", "qorhost: cannot convert a.hint: failed to open a.hint\n"},
        {"a.other", "qorhost: cannot convert a.other: nothing was converted\n"},
        {"a.throw", "qorhost: cannot convert a.throw: escaped the library\n"},
    };
    for (Case const& c : cases) {
        ConvertRun run = convertRun({QStringLiteral("convert"), QString::fromLatin1(c.file), QStringLiteral("summary")}, fake);
        EXPECT_EQ(1, run.exitCode) << c.file;
        EXPECT_EQ(QString::fromLatin1(c.err), run.err) << c.file;
        EXPECT_TRUE(run.out.isEmpty()) << c.file;
    }

    ConvertRun run = convertRun({QStringLiteral("convert"), QStringLiteral("a.piece"), QStringLiteral("summary")}, fake);
    EXPECT_EQ(0, run.exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty());
    QJsonArray pieces = QJsonDocument::fromJson(run.out.toUtf8()).object().value(QStringLiteral("pieces")).toArray();
    ASSERT_EQ(1, pieces.size()) << run.out.toStdString();
    EXPECT_EQ(QStringLiteral("converted"), pieces[0].toObject().value(QStringLiteral("name")).toString());
}

} // namespace
