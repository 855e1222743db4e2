// Drawings that ezdxf writes, each stating its unit in its own way, come in at their true
// size through the host with the options as they come; a unit the user chose is followed,
// with one warning where it contradicts the file.
#include "EzdxfImportCheck.h"

#include <TestSupport/HostRunner.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

const double kCmPerInch = 2.5396825396825;
const double kNear = 1e-4;

struct Imported
{
    double width = 0.0;
    double height = 0.0;
    double grade = 0.0; // the largest offset of a point in the size after the base size
    int warnings = 0;
    int notches = 0;
};

// One host run: the panel filled first when asked, then the import.
Imported import(QString const& format, QString const& path, QString const& config, QStringList const& before)
{
    QStringList arguments = before;
    arguments << QStringLiteral("import") << format << path << QStringLiteral("summary") << QStringLiteral("dump");
    HostRun const run = runHost(arguments, config);
    EXPECT_EQ(0, run.exitCode) << run.err.toStdString();
    Imported imported;
    int const dumpStart = run.out.indexOf(QStringLiteral("Document "));
    QJsonObject const summary = QJsonDocument::fromJson(run.out.left(dumpStart).toUtf8()).object();
    QJsonArray const box = summary.value(QStringLiteral("pieces")).toArray().at(0).toObject().value(QStringLiteral("bbox")).toArray();
    imported.width = box.at(2).toDouble() - box.at(0).toDouble();
    imported.height = box.at(3).toDouble() - box.at(1).toDouble();
    static const QRegularExpression grading(QStringLiteral("grading \\(\\S+, \\S+\\) \\(0\\.0000, 0\\.0000\\) \\((\\S+), (\\S+)\\)"));
    for (QRegularExpressionMatchIterator it = grading.globalMatch(run.out.mid(dumpStart)); it.hasNext();)
        imported.grade = std::max(imported.grade, it.next().captured(1).toDouble());
    imported.warnings = run.err.count(QStringLiteral("The file states its unit"));
    imported.notches = summary.value(QStringLiteral("pieces")).toArray().at(0).toObject().value(QStringLiteral("notches")).toInt();
    return imported;
}

} // namespace

TEST(DrawingUnitEzdxf, StatedUnitGivesTheTrueSizeAndAChosenUnitIsFollowedWithAWarning)
{
    QTemporaryDir folder;
    QString error;
    if (!systemHasEzdxf())
        GTEST_SKIP() << "the system's python has no ezdxf";
    ASSERT_TRUE(runDrawingScript(QStringLiteral("write_unit_drawings.py"), folder.path(), &error)) << error.toStdString();
    QJsonObject const expected = readJson(folder.filePath(QStringLiteral("expected.json")));
    ASSERT_EQ(10, expected.size());

    for (QString const& name : expected.keys()) {
        SCOPED_TRACE(name.toStdString());
        QJsonObject const wanted = expected.value(name).toObject();
        QString const format = wanted.value(QStringLiteral("format")).toString();
        QString const key = format == QLatin1String("DXF-ASTM") ? QStringLiteral("astm_import_options")
                                                                : QStringLiteral("aama_import_options");
        QString const path = folder.filePath(name);
        bool const inInches = wanted.value(QStringLiteral("unit")).toString() == QLatin1String("inch");
        bool const graded = !wanted.value(QStringLiteral("grade")).isNull();

        // Fresh options, and options stored as every import stored them (inches, not chosen).
        QStringList const fresh;
        QStringList const stored{QStringLiteral("option"), key, QStringLiteral("0,1,0,0")};
        for (QStringList const& before : {fresh, stored}) {
            QTemporaryDir config;
            Imported const got = import(format, path, config.path(), before);
            EXPECT_NEAR(wanted.value(QStringLiteral("width")).toDouble(), got.width, kNear);
            EXPECT_NEAR(wanted.value(QStringLiteral("height")).toDouble(), got.height, kNear);
            if (graded) {
                EXPECT_NEAR(wanted.value(QStringLiteral("grade")).toDouble(), got.grade, kNear);
            }
            EXPECT_EQ(0, got.warnings);
            EXPECT_EQ(wanted.value(QStringLiteral("notches")).toInt(), got.notches);
        }

        // Inches chosen in the panel, then the same choice as saved: the numbers are inches,
        // the rule offsets too, and a file that states another unit says so once.
        QTemporaryDir config;
        QStringList const choose{QStringLiteral("panel"), QStringLiteral("import"), format, QStringLiteral("selectUnit=Inch")};
        for (QStringList const& before : {choose, QStringList()}) {
            Imported const got = import(format, path, config.path(), before);
            EXPECT_NEAR(wanted.value(QStringLiteral("numbersWide")).toDouble() * kCmPerInch, got.width, kNear);
            EXPECT_NEAR(wanted.value(QStringLiteral("numbersHigh")).toDouble() * kCmPerInch, got.height, kNear);
            if (graded) { // a metric rule file: millimetres read as inches
                EXPECT_NEAR(wanted.value(QStringLiteral("grade")).toDouble() / 0.1 * kCmPerInch, got.grade, kNear);
            }
            EXPECT_EQ(inInches || name.startsWith(QLatin1String("nothing")) ? 0 : 1, got.warnings);
        }
    }
}

// A seam line keeps every vertex the file gives it, in both flavours, with or without its
// finer curve: the piece holds the cut line's points and the seam's.
TEST(SeamLineEzdxf, EveryVertexOfTheSeamLineComesIn)
{
    QTemporaryDir folder;
    QString error;
    if (!systemHasEzdxf())
        GTEST_SKIP() << "the system's python has no ezdxf";
    ASSERT_TRUE(runDrawingScript(QStringLiteral("write_seam_drawings.py"), folder.path(), &error)) << error.toStdString();
    QJsonObject const expected = readJson(folder.filePath(QStringLiteral("expected.json")));
    ASSERT_EQ(8, expected.size());
    static const QRegularExpression points(QStringLiteral("\n  Points: (\\d+)\n"));
    static const QRegularExpression ring(QStringLiteral("\n  Contour 1: (\\d+) points"));
    for (QString const& name : expected.keys()) {
        SCOPED_TRACE(name.toStdString());
        QJsonObject const wanted = expected.value(name).toObject();
        QString const format = wanted.value(QStringLiteral("format")).toString();
        QTemporaryDir config;
        HostRun const run = runHost({QStringLiteral("panel"), QStringLiteral("import"), format,
                                     QStringLiteral("checkSewing=on"), QStringLiteral("import"), format,
                                     folder.filePath(name), QStringLiteral("dump")},
                                    config.path());
        ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
        int const all = points.match(run.out).captured(1).toInt();
        int const cut = ring.match(run.out).captured(1).toInt();
        EXPECT_EQ(wanted.value(QStringLiteral("cutVertices")).toInt(), cut);
        EXPECT_EQ(wanted.value(QStringLiteral("seamVertices")).toInt(), all - cut) << run.out.toStdString();
    }
}

// Valentina's AAMA and ASTM exports of one of its bundled patterns state millimetres in
// $INSUNITS alone: with the options as they come they have the size ezdxf reads.
TEST(ValentinaDrawing, AamaAndAstmExportsComeInAtTheirTrueSize)
{
    QString const pattern = QStringLiteral("/usr/share/doc/valentina/examples/collection/TestDart.val");
    if (!QFile::exists(QStringLiteral("/usr/bin/valentina")) || !QFile::exists(pattern) || !systemHasEzdxf())
        GTEST_SKIP() << "Debian's valentina with its examples, or ezdxf, is not installed";
    struct Case
    {
        char const* format;
        char const* valentinaFormat; // AutoCAD DXF 2000 AAMA, ASTM
    } const cases[] = {{"DXF-AAMA", "19"}, {"DXF-ASTM", "28"}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.format);
        QTemporaryDir folder;
        // Valentina locks the pattern it opens: each run opens a copy of its own.
        QString const copy = folder.filePath(QStringLiteral("dart.val"));
        ASSERT_TRUE(QFile::copy(pattern, copy));
        QProcess valentina;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), folder.path());
        valentina.setProcessEnvironment(environment);
        valentina.start(QStringLiteral("/usr/bin/valentina"),
                        {QStringLiteral("-b"), QStringLiteral("dart"), QStringLiteral("-f"), QLatin1String(c.valentinaFormat),
                         QStringLiteral("--exportOnlyDetails"), QStringLiteral("-d"), folder.path(), copy});
        ASSERT_TRUE(valentina.waitForFinished(-1) && valentina.exitCode() == 0);
        QString const drawing = folder.filePath(QStringLiteral("dart_1.dxf"));
        ASSERT_TRUE(QFile::exists(drawing));

        // The cut line's extent as ezdxf reads it, in centimetres from $INSUNITS.
        ToolRun const python = runTool(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import ezdxf,sys\n"
                                     "d=ezdxf.readfile(sys.argv[1])\n"
                                     "cm={1:2.5396825396825,4:0.1,5:1.0}[d.header['$INSUNITS']]\n"
                                     "p=[q for b in d.blocks for e in b if e.dxftype()=='LWPOLYLINE' and e.dxf.layer=='1'"
                                     " for q in e.get_points()]\n"
                                     "print((max(q[0] for q in p)-min(q[0] for q in p))*cm,"
                                     " (max(q[1] for q in p)-min(q[1] for q in p))*cm)"),
                      drawing});
        ASSERT_TRUE(python.ran) << python.err.toStdString();
        QStringList const extent = QString::fromLatin1(python.out).split(QLatin1Char(' '));
        ASSERT_EQ(2, extent.size());

        QTemporaryDir config;
        HostRun const run = runHost({QStringLiteral("import"), QLatin1String(c.format), drawing, QStringLiteral("summary")},
                                    config.path());
        ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
        QJsonObject const piece =
            QJsonDocument::fromJson(run.out.toUtf8()).object().value(QStringLiteral("pieces")).toArray().at(0).toObject();
        QJsonArray const box = piece.value(QStringLiteral("bbox")).toArray();
        EXPECT_NEAR(extent[0].toDouble(), box.at(2).toDouble() - box.at(0).toDouble(), 1e-3);
        EXPECT_NEAR(extent[1].toDouble(), box.at(3).toDouble() - box.at(1).toDouble(), 1e-3);
        EXPECT_FALSE(run.err.contains(QStringLiteral("The file states its unit")));
    }
}
