#include <TestSupport/TestEnvironment.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QorSystem;

namespace {
struct HostRun
{
    int exitCode;
    QString out;
    QString err;
};

HostRun host(QStringList const& arguments)
{
    QProcess process;
    process.start(QStringLiteral(QOR_HOST_PATH),
                  QStringList() << QStringLiteral("--plugins") << Testing::pluginDir() << arguments);
    process.waitForFinished(60000);
    return HostRun{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
               QString::fromUtf8(process.readAllStandardError())};
}

QString writeScript(QTemporaryDir const& dir, char const* text)
{
    QString path = dir.filePath(QStringLiteral("script.txt"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}
} // namespace

TEST(Host, ListsTheToolsWithTipAndKeys)
{
    HostRun run = host({QStringLiteral("tools")});
    EXPECT_EQ(0, run.exitCode);
    EXPECT_TRUE(run.out.split(QLatin1Char('\n')).contains(QStringLiteral("line\tSegment\tS: S"))) << run.out.toStdString();
}

TEST(Host, ReplaysAToolScriptAndUndoes)
{
    QTemporaryDir dir;
    QString script = writeScript(dir, "# a 10 cm segment\npress 0 0\nmove 5 0\nmove 10 0\nrelease 10 0\n");
    HostRun run = host({QStringLiteral("tool"), QStringLiteral("line"), script, QStringLiteral("summary"),
                    QStringLiteral("undo"), QStringLiteral("summary")});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QStringList summaries = run.out.trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(2, summaries.size());
    QJsonObject drawn = QJsonDocument::fromJson(summaries[0].toUtf8()).object();
    QJsonArray pieces = drawn.value(QStringLiteral("pieces")).toArray();
    ASSERT_EQ(1, pieces.size());
    QJsonObject piece = pieces[0].toObject();
    EXPECT_EQ(1, piece.value(QStringLiteral("internalLines")).toInt());
    QJsonArray bbox = piece.value(QStringLiteral("bbox")).toArray();
    ASSERT_EQ(4, bbox.size());
    EXPECT_NEAR(10.0, bbox[2].toDouble() - bbox[0].toDouble(), 0.11);
    QJsonObject undone = QJsonDocument::fromJson(summaries[1].toUtf8()).object();
    EXPECT_TRUE(undone.value(QStringLiteral("pieces")).toArray().isEmpty());
}

TEST(Host, FailuresSayOneLineAndExitNonZero)
{
    QTemporaryDir dir;
    struct Case
    {
        char const* name;
        QStringList arguments;
        char const* message;
    };
    Case const cases[] = {
        {"unknown verb", {QStringLiteral("frobnicate")}, "unknown verb"},
        {"missing argument", {QStringLiteral("tool"), QStringLiteral("line")}, "usage: tool ID SCRIPT"},
        {"unknown tool", {QStringLiteral("tool"), QStringLiteral("nope"), writeScript(dir, "press 0 0\n")}, "no tool"},
        {"bad script line", {QStringLiteral("tool"), QStringLiteral("line"), writeScript(dir, "press x 0\n")},
         "script line 1"},
        {"nothing to undo", {QStringLiteral("undo")}, "nothing to undo"},
        {"missing file", {QStringLiteral("import"), QStringLiteral("DXF-AAMA"), dir.filePath(QStringLiteral("none.dxf"))},
         "DXF-AAMA"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        HostRun run = host(c.arguments);
        EXPECT_NE(0, run.exitCode);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
    }
}
