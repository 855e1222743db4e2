// Lectra files converted through the host: the fixture writer's variant with its piece files,
// a lone piece file and files that cannot be converted.
#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QorSystem;
using Testing::HostRun;

namespace {

QString fixture(char const* name)
{
    return QStringLiteral(MORPHKIT_DATA_DIR "/vet/") + QString::fromLatin1(name);
}

QStringList namesOf(QJsonArray const& array, QString const& key = QString())
{
    QStringList names;
    for (QJsonValue const& value : array)
        names << (key.isEmpty() ? value.toString() : value.toObject().value(key).toString());
    return names;
}

TEST(LectraHost, AVariantConvertsIntoItsSizesAndPieces)
{
    HostRun run = Testing::host({QStringLiteral("convert"), fixture("MODEL.VET"), QStringLiteral("summary")});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QJsonObject const summary = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ((QStringList{"34", "36", "38", "40", "42", "44", "46", "48"}), namesOf(summary.value("sizes").toArray()));
    EXPECT_EQ(QStringLiteral("40"), summary.value("baseSize").toString());
    QJsonArray const pieces = summary.value("pieces").toArray();
    EXPECT_EQ((QStringList{"FRONT", "FRONT", "BACK"}), namesOf(pieces, QStringLiteral("name")));
    QJsonObject const front = pieces[0].toObject();
    EXPECT_EQ(6, front.value("points").toInt());
    EXPECT_EQ(2, front.value("notches").toInt());
    EXPECT_EQ(1, front.value("drillHoles").toInt());
    EXPECT_EQ(1, front.value("internalLines").toInt());
}

TEST(LectraHost, TheDumpCarriesInformationMirrorLineAndGradingAndTheDrawingMatchesIt)
{
    QTemporaryDir work;
    QString const dxf = work.filePath(QStringLiteral("model.dxf"));
    HostRun run = Testing::host({QStringLiteral("convert"), fixture("MODEL.VET"), QStringLiteral("dump"),
                                 QStringLiteral("export"), QStringLiteral("DXF-AAMA"), dxf});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QString const& dump = run.out;
    for (char const* line : {
             "Info: pattern \"\" category \"\" description \"Front panel\" fabric \"DENIM\" code \"\" reference \"\" "
             "quantity 2 paired no",
             "Info: pattern \"\" category \"\" description \"Front panel\" fabric \"DENIM\" code \"\" reference \"\" "
             "quantity 1 paired yes",
             "Info: pattern \"\" category \"\" description \"Back panel\" fabric \"LINING\" code \"\" reference \"\" "
             "quantity 1 paired no",
             // The front's grain line stands at 90 degrees: the piece is turned by it.
             "Mirror line: (30.0000, 45.2667) (0.0000, 45.2667)",
             "Punch holes: 1 #9",
             "line 1 kind 0 #7-#8 straight",
             // The back's five sizes are padded behind its base to the set's eight.
             "#2 (16.0000, 0.0000) type 1 code 0 grading (-0.6000, 0.0000) (-0.4000, 0.0000) (-0.2000, 0.0000) "
             "(0.0000, 0.0000) (0.2000, 0.0000) (0.0000, 0.0000) (0.0000, 0.0000) (0.0000, 0.0000)",
         })
        EXPECT_TRUE(dump.contains(QString::fromLatin1(line))) << line << "\n" << dump.toStdString();
    EXPECT_EQ(4, dump.count(QStringLiteral("notch direction"))); // two in each front

    if (!QFile::exists(QStringLiteral("/usr/lib/python3/dist-packages/ezdxf")))
        GTEST_SKIP() << "the system's python has no ezdxf";
    QString const dumpFile = work.filePath(QStringLiteral("model.dump"));
    QFile out(dumpFile);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(dump.toUtf8());
    out.close();
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {Testing::sourceDir() + QStringLiteral("/Tests/Writekit/data/check_dxf_export.py"),
                  QStringLiteral("check"), dumpFile, dxf, work.filePath(QStringLiteral("model.rul"))});
    ASSERT_TRUE(python.waitForFinished(120000));
    EXPECT_EQ(0, python.exitCode()) << python.readAllStandardOutput().toStdString()
                                    << python.readAllStandardError().toStdString();
}

TEST(LectraHost, ALonePieceFileConvertsOnceWithoutFabric)
{
    HostRun run = Testing::host({QStringLiteral("convert"), fixture("FRONT.IBA"), QStringLiteral("dump")});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    EXPECT_EQ(1, run.out.count(QStringLiteral("Info:")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("description \"Front panel\" fabric \"\" code \"\" reference \"\" "
                                                "quantity 1 paired no")))
        << run.out.toStdString();
}

TEST(LectraHost, AFileThatCannotBeConvertedIsNamed)
{
    QTemporaryDir work;
    QString const broken = Testing::writeFile(work, QStringLiteral("broken.iba"), QByteArray(30, '\x01'));
    QString const missing = work.filePath(QStringLiteral("missing.vet"));
    struct Case
    {
        QString file;
        QString reason;
    } const cases[] = {
        {broken, QStringLiteral("failed to open ") + broken},
        {missing, QStringLiteral("failed to open ") + missing},
        {fixture("LOST.VET"), QStringLiteral("failed to open ") + QDir(fixture("")).filePath(QStringLiteral("GHOST.IBA"))},
    };
    for (Case const& c : cases) {
        HostRun run = Testing::host({QStringLiteral("convert"), c.file, QStringLiteral("summary")});
        EXPECT_EQ(1, run.exitCode) << c.file.toStdString();
        EXPECT_EQ(QStringLiteral("qorhost: convert %1 failed: %2\n").arg(c.file, c.reason), run.err);
        EXPECT_TRUE(run.out.isEmpty());
    }
}

} // namespace
