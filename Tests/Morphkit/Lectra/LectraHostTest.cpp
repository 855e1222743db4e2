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
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QorSystem;
using Testing::HostRun;

namespace {

// The macro has to be a string literal, since it is joined with the folder name at compile time.
QString fixture(char const* name) { return QStringLiteral(MORPHKIT_DATA_DIR "/vet/") + QString::fromLatin1(name); }

// Without a key the entries themselves are taken as strings, with a key that field of each object.
// An entry that is not a string gives an empty name instead of being dropped, so the list keeps
// its length and a comparison shows the place.
QStringList namesOf(QJsonArray const& array, QString const& key = QString())
{
    QStringList names;
    for (QJsonValue const& value : array)
        names << (key.isEmpty() ? value.toString() : value.toObject().value(key).toString());
    return names;
}

TEST(LectraHost, AVariantConvertsIntoItsSizesAndPieces)
{
    HostRun run = Testing::host({ QStringLiteral("convert"), fixture("MODEL.VET"), QStringLiteral("summary") });
    // Stops here when the host fails, with its error output as the message, because there would be
    // no summary to check.
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    // Output that is not JSON gives an empty object, so the comparisons below fail instead of
    // crashing.
    QJsonObject const summary = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(
        (QStringList { "34", "36", "38", "40", "42", "44", "46", "48" }), namesOf(summary.value("sizes").toArray()));
    EXPECT_EQ(QStringLiteral("40"), summary.value("baseSize").toString());
    QJsonArray const pieces = summary.value("pieces").toArray();
    // The front is listed twice because it is used in two ways: the dump test below expects one
    // entry with quantity 2, unpaired, and one with quantity 1, paired.
    EXPECT_EQ((QStringList { "FRONT", "FRONT", "BACK" }), namesOf(pieces, QStringLiteral("name")));
    QJsonObject const front = pieces[0].toObject();
    EXPECT_EQ(6, front.value("points").toInt());
    EXPECT_EQ(2, front.value("notches").toInt());
    EXPECT_EQ(1, front.value("drillHoles").toInt());
    EXPECT_EQ(1, front.value("internalLines").toInt());
    EXPECT_EQ(0, front.value("curvePoints").toInt());
    // The back's intermediate coordinate and its half circle give curve points.
    EXPECT_GT(pieces[2].toObject().value("curvePoints").toInt(), 10);
}

TEST(LectraHost, TheDumpCarriesInformationMirrorLineAndGradingAndTheDrawingMatchesIt)
{
    // The directory and the drawing in it are removed when this object goes, so it has to outlive
    // the drawing check at the end.
    QTemporaryDir work;
    QString const dxf = work.filePath(QStringLiteral("model.dxf"));
    // Dump and export are asked for in one run, so both describe the same converted model and can
    // be compared with each other.
    HostRun run = Testing::host({ QStringLiteral("convert"), fixture("MODEL.VET"), QStringLiteral("dump"),
        QStringLiteral("export"), QStringLiteral("DXF-AAMA"), dxf });
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QString const& dump = run.out;
    // Each text must occur somewhere in the dump, in any order. The grading of -0.4500 is the mean
    // of -0.3 and -0.6. In the last text the base is the fourth of the eight sizes, with delta 0,
    // and three zeros follow the back's own five values.
    for (char const* line : {
             "Info: pattern \"\" category \"\" description \"Front panel\" fabric \"DENIM\" code \"\" reference \"\" "
             "quantity 2 paired no",
             "Info: pattern \"\" category \"\" description \"Front panel\" fabric \"DENIM\" code \"\" reference \"\" "
             "quantity 1 paired yes",
             "Info: pattern \"\" category \"\" description \"Back panel\" fabric \"LINING\" code \"\" reference \"\" "
             "quantity 1 paired no",
             // The back's intermediate point halfway between corners graded by -0.3 and -0.6.
             "(8.0000, 0.0000) type 3 code 0 grading (-0.4500, ",
             "Punch holes: 1 #9",
             "line 1 kind 0 #7-#8 straight",
             // The back's five sizes are padded behind its base to the set's eight.
             "#2 (16.0000, 1.0000) type 1 code 0 grading (-0.6000, 0.0000) (-0.4000, 0.0000) (-0.2000, 0.0000) "
             "(0.0000, 0.0000) (0.2000, 0.0000) (0.0000, 0.0000) (0.0000, 0.0000) (0.0000, 0.0000)",
         })
        EXPECT_TRUE(dump.contains(QString::fromLatin1(line))) << line << "\n" << dump.toStdString();
    EXPECT_EQ(4, dump.count(QStringLiteral("notch direction"))); // two in each front
    // Both fronts keep the mirror line on their edge (the grain line turned them upright).
    EXPECT_EQ(2,
        dump.count(QRegularExpression(QStringLiteral("Mirror line: \\((\\d+\\.\\d+), (\\d+\\.\\d+)\\) "
                                                     "\\((\\d+\\.\\d+), \\2\\)"))));
    // Together with the two lines above this accounts for all three pieces.
    EXPECT_EQ(1, dump.count(QStringLiteral("Mirror line: none")));

    // The skip comes last, so the checks of the dump have already run on a system without the
    // module.
    if (!Testing::systemHasEzdxf())
        GTEST_SKIP() << "the system's python has no ezdxf";
    QString output;
    // The path is given without the .dxf ending under which the export wrote the drawing.
    EXPECT_EQ(0, Testing::checkDxfDrawing(dump, work.filePath(QStringLiteral("model")), &output))
        << output.toStdString();
}

TEST(LectraHost, ALonePieceFileConvertsOnceWithoutFabric)
{
    HostRun run = Testing::host({ QStringLiteral("convert"), fixture("FRONT.IBA"), QStringLiteral("dump") });
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    // One information line means one piece. With no variant to supply them, the fabric stays empty
    // and the piece counts once, unpaired.
    EXPECT_EQ(1, run.out.count(QStringLiteral("Info:")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("description \"Front panel\" fabric \"\" code \"\" reference \"\" "
                                                "quantity 1 paired no")))
        << run.out.toStdString();
}

TEST(LectraHost, AFileThatCannotBeConvertedIsNamed)
{
    QTemporaryDir work;
    // 30 bytes are fewer than the 74 of a header as the fixture writer lays it out, so the file
    // cannot hold a point record.
    QString const broken = Testing::writeFile(work, QStringLiteral("broken.iba"), QByteArray(30, '\x01'));
    QString const missing = work.filePath(QStringLiteral("missing.vet"));
    // The reason names the file that failed, which need not be the one given on the command line:
    // for LOST.VET it is the piece file GHOST.IBA, looked for in the same folder.
    struct Case {
        QString file;
        QString reason;
    } const cases[] = {
        { broken, QStringLiteral("failed to open ") + broken + QStringLiteral(": a point record is damaged") },
        { missing, QStringLiteral("failed to open ") + missing + QStringLiteral(": No such file or directory") },
        { fixture("LOST.VET"),
            QStringLiteral("failed to open ") + QDir(fixture("")).filePath(QStringLiteral("GHOST.IBA"))
                + QStringLiteral(": No such file or directory") },
    };
    for (Case const& c : cases) {
        HostRun run = Testing::host({ QStringLiteral("convert"), c.file, QStringLiteral("summary") });
        EXPECT_EQ(1, run.exitCode) << c.file.toStdString();
        // The whole error output is compared, so an extra message would fail as well. The
        // two-argument arg() fills both places in one pass, so a "%1" or "%2" inside a path would
        // not be replaced again.
        EXPECT_EQ(QStringLiteral("qorhost: convert %1 failed: %2\n").arg(c.file, c.reason), run.err);
        // A failed conversion must not leave a partial summary on the standard output.
        EXPECT_TRUE(run.out.isEmpty());
    }
}

} // namespace
