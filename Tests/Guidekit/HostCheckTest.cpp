// The checks as a user runs them: through the host, on drawn and imported pieces.
#include "CheckTesting.h"

#include <TestSupport/HostRunner.h>
#include <TestSupport/TestEnvironment.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <array>
#include <vector>

#include <gtest/gtest.h>

using namespace QorSystem;

namespace {
using Testing::HostRun;
using Testing::writeFile;

HostRun host(QTemporaryDir const& dir, QStringList const& arguments)
{
    // The import options saved by a run go to the test's own folder.
    return Testing::runHost(arguments, dir.path());
}

// The JSON line of one check: the reports of the pieces, by name.
struct CheckAnswer
{
    QString key;
    // The three lists run in step: one index means the same piece in each of them.
    QStringList names;
    QList<bool> valid;
    QStringList reports;
};

// A line that is no JSON object gives an empty key and empty lists, and a missing field reads as
// an empty string or false. Tests that index into the lists therefore assert their size first.
CheckAnswer parse(QString const& line)
{
    QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
    CheckAnswer answer;
    answer.key = object.value(QStringLiteral("check")).toString();
    for (QJsonValue const& value : object.value(QStringLiteral("pieces")).toArray()) {
        QJsonObject piece = value.toObject();
        answer.names << piece.value(QStringLiteral("name")).toString();
        answer.valid << piece.value(QStringLiteral("valid")).toBool();
        answer.reports << piece.value(QStringLiteral("report")).toString();
    }
    return answer;
}

// A DXF group is two lines, the code padded to three columns and then the value: group(0, "LINE")
// gives "  0", a line break, "LINE" and another line break.
QByteArray group(int code, QByteArray const& value)
{
    return QByteArray::number(code).rightJustified(3, ' ') + '\n' + value + '\n';
}

// Twelve significant digits keep coordinates such as 5.01 as they are written in the tests,
// without binary rounding noise.
QByteArray number(int code, double value)
{
    return group(code, QByteArray::number(value, 'g', 12));
}

// The layer decides what the importer makes of the point: faultyPiece puts its notches on layer 4
// and its internal point on layer 8.
QByteArray point(int layer, double x, double y)
{
    return group(0, "POINT") + group(8, QByteArray::number(layer)) + number(10, x) + number(20, y);
}

// One DXF-AAMA piece in centimetres: a 10 x 5 outline with two notches 0.01 apart on its
// bottom edge, two internal lines along each other from (2, 2), and an internal point.
QByteArray faultyPiece()
{
    QByteArray dxf = group(0, "SECTION") + group(2, "BLOCKS");
    dxf += group(0, "BLOCK") + group(8, "1") + group(2, "FRONT") + group(70, "0") + number(10, 0) + number(20, 0);
    // Group 66 announces the vertices that follow and group 70 with 1 closes the polyline, so the
    // outline doesn't repeat its first vertex.
    dxf += group(0, "POLYLINE") + group(8, "1") + group(66, "1") + group(70, "1");
    // The vertices at 5 and 5.01 are points 2 and 3 of the piece. They are close enough for both
    // the Point and the Notch check to report them.
    double const outline[][2] = {{0, 0}, {5, 0}, {5.01, 0}, {10, 0}, {10, 5}, {0, 5}};
    for (auto const& vertex : outline)
        dxf += group(0, "VERTEX") + group(8, "1") + number(10, vertex[0]) + number(20, vertex[1]);
    // The notches lie exactly on outline vertices 2 and 3, and the notch report names those
    // numbers; they add no points of their own to the count.
    dxf += group(0, "SEQEND") + point(4, 5, 0) + point(4, 5.01, 0);
    // Both lines start at (2, 2), and the import gives each line its own two end points: 7 and 8,
    // then 9 and 10. So the piece has overlapping lines and also overlapping points 7 and 9.
    double const lines[][4] = {{2, 2, 8, 2}, {2, 2, 5, 2}};
    for (auto const& line : lines)
        dxf += group(0, "LINE") + group(8, "8") + number(10, line[0]) + number(20, line[1]) + number(11, line[2])
               + number(21, line[3]);
    // The internal point comes last and is clear of the other points, so it takes number 11 and
    // appears in no overlap report.
    dxf += point(8, 7, 4);
    dxf += group(0, "ENDBLK") + group(0, "ENDSEC") + group(0, "SECTION") + group(2, "ENTITIES") + group(0, "ENDSEC")
           + group(0, "EOF");
    return dxf;
}
} // namespace

TEST(HostCheck, ListsTheKeys)
{
    QTemporaryDir dir;
    HostRun run = host(dir, {QStringLiteral("checks")});
    EXPECT_EQ(0, run.exitCode) << run.err.toStdString();
    // The whole output is compared, so adding, renaming or reordering a check changes this text.
    // These are the spellings that the check command takes; the prefix inside a report can differ,
    // as "Seam allowance" does.
    EXPECT_EQ(QStringLiteral("Grading\nLine\nNotch\nPoint\nPoint Type\nSeam Allowance\n"), run.out);
}

TEST(HostCheck, ReportsTwoDrawnLinesAlongEachOther)
{
    QTemporaryDir dir;
    // Each press, move and release draws one line: first (0, 0) to (10, 0), then (0, 0) to (5, 0),
    // which covers half of the first.
    QString script = writeFile(dir, QStringLiteral("lines.txt"),
                               "press 0 0\nmove 10 0\nrelease 10 0\npress 0 0\nmove 5 0\nrelease 5 0\n");
    // One run can hold several checks. Each prints a JSON line of its own, in the order of the
    // arguments, which is why lines[0] is Line and lines[1] is Point below.
    HostRun run = host(dir, {QStringLiteral("tool"), QStringLiteral("line"), script, QStringLiteral("check"),
                             QStringLiteral("Line"), QStringLiteral("check"), QStringLiteral("Point")});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(2, lines.size()) << run.out.toStdString();
    CheckAnswer line = parse(lines[0]);
    EXPECT_EQ(QStringLiteral("Line"), line.key);
    ASSERT_EQ(1, line.reports.size());
    EXPECT_FALSE(line.valid[0]);
    // The second line starts at the first line's start point (1) and ends at a new point (3).
    EXPECT_EQ(QStringLiteral("Line//An overlapped line at (point (0.00 cm,0.00 cm), point (10.00 cm,0.00 cm)) and "
                             "(point (0.00 cm,0.00 cm) ,point (5.00 cm,0.00 cm)).//1,2,1,3\n"),
              line.reports[0]);
    // The second line reuses point 1 instead of adding another at (0, 0), so no two points share a
    // place and the Point check passes although the lines overlap.
    CheckAnswer points = parse(lines[1]);
    EXPECT_EQ(QList<bool>({true}), points.valid);
    EXPECT_EQ(QStringList({QString()}), points.reports);
}

TEST(HostCheck, ReportsWhatAnImportedPieceHolds)
{
    QTemporaryDir dir;
    QString file = writeFile(dir, QStringLiteral("front.dxf"), faultyPiece());
    QStringList arguments = {QStringLiteral("import"), QStringLiteral("DXF-AAMA"), file};
    // The answers are read by position further down, so the order of these keys and the indexes
    // into lines must change together.
    for (char const* key : {"Line", "Notch", "Point", "Point Type"})
        arguments << QStringLiteral("check") << QString::fromLatin1(key);
    HostRun run = host(dir, QStringList({QStringLiteral("option"), QStringLiteral("aama_import_options"),
                                         QStringLiteral("1,1,0,0")})
                                + arguments);
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(4, lines.size()) << run.out.toStdString();
    // Outline points 1 to 6 in drawing order, then the ends of the two internal lines and
    // the internal point.
    CheckAnswer line = parse(lines[0]);
    EXPECT_EQ(QStringList({QStringLiteral("FRONT")}), line.names);
    EXPECT_EQ(QStringList({QStringLiteral("Line//An overlapped line at (point (2.00 cm,2.00 cm), point (8.00 cm,2.00 cm)) "
                                          "and (point (2.00 cm,2.00 cm) ,point (5.00 cm,2.00 cm)).//7,8,9,10\n")}),
              line.reports);
    // Unlike the Line and Point records, this one gives no coordinates, only the numbers of the
    // two notch points.
    EXPECT_EQ(QStringList({QStringLiteral("Notch//Notch Overlapped Error//2,3\n")}), parse(lines[1]).reports);
    // Two records, in the order of their first point: 2 and 3 are 0.01 apart, 7 and 9 are at the
    // same place. The imported lines don't share their start point as the drawn ones do.
    EXPECT_EQ(QStringList({QStringLiteral(
                  "Point//Point (5.00 cm,0.00 cm) overlapped with point (5.01 cm,0.00 cm).//2,3\n"
                  "Point//Point (2.00 cm,2.00 cm) overlapped with point (2.00 cm,2.00 cm).//7,9\n")}),
              parse(lines[2]).reports);
    // With the fourth import option at 0 no untyped points are kept, so this check passes on the
    // same drawing that fails it in the next test.
    CheckAnswer pointType = parse(lines[3]);
    EXPECT_EQ(QList<bool>({true}), pointType.valid);
    EXPECT_EQ(QStringList({QString()}), pointType.reports);
}

TEST(HostCheck, KeptImportPointsHaveNoType)
{
    QTemporaryDir dir;
    QString file = writeFile(dir, QStringLiteral("front.dxf"), faultyPiece());
    // The fourth option keeps the drawing's points beside the piece's own, untyped.
    HostRun run = host(dir, {QStringLiteral("option"), QStringLiteral("aama_import_options"),
                             QStringLiteral("1,1,0,1"), QStringLiteral("import"), QStringLiteral("DXF-AAMA"), file,
                             QStringLiteral("check"), QStringLiteral("Point Type")});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    CheckAnswer answer = parse(run.out.trimmed());
    ASSERT_EQ(1, answer.reports.size());
    EXPECT_FALSE(answer.valid[0]);
    QString const& report = answer.reports[0];
    // One for each of the six outline points, the four line ends and the internal point.
    EXPECT_EQ(11, report.count(QStringLiteral("Point Type//")));
    // Each record holds two line breaks, one after its sentence and one after its point number, so
    // 11 records make 22.
    EXPECT_EQ(22, report.count(QLatin1Char('\n')));
    // The last record is the kept copy of the internal point. Its number is 22 because the piece's
    // own points take 1 to 11 and the kept ones follow as 12 to 22.
    EXPECT_TRUE(report.endsWith(QStringLiteral("Point Type//Error point type at (7.00 cm,4.00 cm).\n//22\n")))
        << report.toStdString();
}

TEST(HostCheck, EveryPieceGetsACheckOfItsOwn)
{
    QTemporaryDir dir;
    // Two pieces: the first with lines along each other, the second with lines end to end.
    QString script = writeFile(dir, QStringLiteral("lines.txt"),
                               "press 0 0\nmove 10 0\nrelease 10 0\npress 0 0\nmove 5 0\nrelease 5 0\n"
                               "press 30 0\nmove 40 0\nrelease 40 0\npress 40 0\nmove 50 0\nrelease 50 0\n");
    HostRun run = host(dir, {QStringLiteral("tool"), QStringLiteral("line"), script, QStringLiteral("check"),
                             QStringLiteral("Line")});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    CheckAnswer answer = parse(run.out.trimmed());
    // The third line starts at x = 30, away from the first two, and the fourth starts at the
    // third's end. Lines that only meet at an end are no overlap, so the second piece passes.
    EXPECT_EQ(QList<bool>({false, true}), answer.valid);
    ASSERT_EQ(2, answer.reports.size());
    EXPECT_TRUE(answer.reports[0].startsWith(QStringLiteral("Line//")));
    // A report carried over from the first piece would show up here.
    EXPECT_EQ(QString(), answer.reports[1]);
}

TEST(HostCheck, AnUnknownKeyFailsWithOneLine)
{
    QTemporaryDir dir;
    // Keys are matched with their case: "grading" and "line" fail although "Grading" and "Line"
    // are in the list of keys.
    for (char const* key : {"grading", "line", ""}) {
        SCOPED_TRACE(key);
        HostRun run = host(dir, {QStringLiteral("check"), QString::fromLatin1(key)});
        EXPECT_EQ(1, run.exitCode);
        EXPECT_EQ(QStringLiteral("qorhost: no check \"%1\"\n").arg(QString::fromLatin1(key)), run.err);
        EXPECT_TRUE(run.out.isEmpty());
    }
    // A missing key is a different failure from an unknown one: it is answered with the usage
    // text, and the test asks only for some exit code other than 0.
    HostRun missing = host(dir, {QStringLiteral("check")});
    EXPECT_NE(0, missing.exitCode);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("usage: check KEY")));
}

namespace {
// A graded DXF-AAMA piece in centimetres: the outline (0, 0), (10, 0), (10, 5), (0, 5), its
// top right corner graded by rule 1 and its top left corner by rule 2 of "cross.rul".
QByteArray gradedPiece()
{
    QByteArray dxf = group(0, "SECTION") + group(2, "BLOCKS");
    dxf += group(0, "BLOCK") + group(8, "1") + group(2, "FRONT") + group(70, "0") + number(10, 0) + number(20, 0);
    dxf += group(0, "POLYLINE") + group(8, "1") + group(66, "1") + group(70, "1");
    double const outline[][2] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};
    for (auto const& vertex : outline)
        dxf += group(0, "VERTEX") + group(8, "1") + number(10, vertex[0]) + number(20, vertex[1]);
    dxf += group(0, "SEQEND");
    // A rule mark is a text placed exactly on the corner it grades: "# 1" on (10, 5) and "# 2" on
    // (0, 5). The two bottom corners carry no mark. If an outline vertex is moved, its text must
    // move with it.
    dxf += group(0, "TEXT") + group(8, "1") + number(10, 10) + number(20, 5) + number(40, 0.3) + group(1, "# 1");
    dxf += group(0, "TEXT") + group(8, "1") + number(10, 0) + number(20, 5) + number(40, 0.3) + group(1, "# 2");
    dxf += group(0, "ENDBLK") + group(0, "ENDSEC") + group(0, "SECTION") + group(2, "ENTITIES");
    // The table name ties the drawing to its rules: crossRules writes the same name, and the test
    // saves the table as cross.rul. This text stands among the entities, outside the block of the
    // piece.
    dxf += group(0, "TEXT") + group(8, "1") + number(10, 0) + number(20, -5) + number(40, 0.3)
           + group(1, "GRADE RULE TABLE: cross");
    dxf += group(0, "ENDSEC") + group(0, "EOF");
    return dxf;
}

// Sizes S, M (base) and L; each rule is its three deltas in millimetres.
QByteArray crossRules(QByteArray const& rule1, QByteArray const& rule2)
{
    // The deltas of a rule follow the order of the size list, S M L, so the middle one belongs to
    // the base size and stays 0,0. They are in millimetres while the drawing is in centimetres:
    // -200,0 moves a corner 20 cm to the left.
    return "ASTM/D13 Proposal 1 VERSION: 1.0\nUNITS: METRIC\nGRADE RULE TABLE: cross\nSAMPLE SIZE: M\n"
           "NUMBER OF SIZES: 3\nSIZE LIST: S M L\nRULE: DELTA 1\n"
           + rule1 + "\nRULE: DELTA 2\n" + rule2 + "\nEND\n";
}
} // namespace

TEST(HostCheck, GradingReportsAContourCrossingItselfInASize)
{
    // The record names neither size nor contour and comes once for a piece, so the case with two
    // crossing sizes expects the same text as those with one.
    QString const crossing = QStringLiteral("Grading//Grading Error//");
    // In the sound case rule 1 moves (10, 5) to (9, 5) in S and to (11, 6) in L, while rule 2
    // moves (0, 5) to (1, 5) in L. The corners shift but no side meets another.
    struct Case
    {
        char const* name;
        QByteArray rule1;
        QByteArray rule2;
        bool valid;
        QString report;
    } const cases[] = {
        // (10, 5) moves to (-10, 5) in L (or S): the right side crosses the left one.
        {"the last size only", "0,0  0,0  -200,0", "0,0  0,0  0,0", false, crossing},
        {"the first size only", "-200,0  0,0  0,0", "0,0  0,0  0,0", false, crossing},
        {"two sizes", "-200,0  0,0  -200,0", "0,0  0,0  0,0", false, crossing},
        {"graded but sound", "-10,0  0,0  10,10", "0,0  0,0  10,0", true, QString()},
        // In L (10, 5) lands on (0, 5): the repeated point is dropped, the triangle is sound.
        {"repeated point", "0,0  0,0  -100,0", "0,0  0,0  0,0", true, QString()},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QString file = writeFile(dir, QStringLiteral("front.dxf"), gradedPiece());
        // No argument names the rule file. It has to lie beside front.dxf under the table's name
        // for the import to find it.
        writeFile(dir, QStringLiteral("cross.rul"), crossRules(c.rule1, c.rule2));
        HostRun run = host(dir, {QStringLiteral("option"), QStringLiteral("aama_import_options"),
                                 QStringLiteral("1,1,0,0"), QStringLiteral("import"), QStringLiteral("DXF-AAMA"), file,
                                 QStringLiteral("check"), QStringLiteral("Grading")});
        ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
        CheckAnswer answer = parse(run.out.trimmed());
        EXPECT_EQ(QList<bool>({c.valid}), answer.valid);
        EXPECT_EQ(QStringList({c.report}), answer.reports);
    }
}

TEST(HostCheck, GradingPassesPiecesWithoutSizes)
{
    QTemporaryDir dir;
    // No rule file: the piece has no sizes. A drawn piece has no contour.
    QString file = writeFile(dir, QStringLiteral("front.dxf"), faultyPiece());
    QString script = writeFile(dir, QStringLiteral("lines.txt"), "press 0 0\nmove 10 0\nrelease 10 0\n");
    // Each input is only the start of an argument list; the check is appended below, so both ways
    // of making a piece are held to the same answer.
    for (QStringList const& input : {QStringList({QStringLiteral("import"), QStringLiteral("DXF-AAMA"), file}),
                                     QStringList({QStringLiteral("tool"), QStringLiteral("line"), script})}) {
        HostRun run = host(dir, input + QStringList({QStringLiteral("check"), QStringLiteral("Grading")}));
        ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
        CheckAnswer answer = parse(run.out.trimmed());
        EXPECT_EQ(QList<bool>({true}), answer.valid);
        EXPECT_EQ(QStringList({QString()}), answer.reports);
    }
}

TEST(HostCheck, GradingFindsNothingInTheSampleShirt)
{
    QTemporaryDir dir;
    HostRun run = host(dir, {QStringLiteral("import"), QStringLiteral("DXF-AAMA"),
                             Testing::samplePattern(), QStringLiteral("check"),
                             QStringLiteral("Grading")});
    ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
    // The list also fixes the number of pieces: the sample has to give exactly three, and all of
    // them pass.
    EXPECT_EQ(QList<bool>({true, true, true}), parse(run.out.trimmed()).valid);
}

namespace {
QByteArray closedPolyline(int layer, std::vector<std::pair<double, double>> const& vertices)
{
    // The closing edge comes from group 70, so callers list each corner once. The layer is written
    // on the polyline and again on each vertex.
    QByteArray dxf = group(0, "POLYLINE") + group(8, QByteArray::number(layer)) + group(66, "1") + group(70, "1");
    for (auto const& vertex : vertices)
        dxf += group(0, "VERTEX") + group(8, QByteArray::number(layer)) + number(10, vertex.first)
               + number(20, vertex.second);
    return dxf + group(0, "SEQEND");
}

// A 10 x 5 outline (points 1 to 4), a closed sew line (points 5 to 8) and internal lines.
QByteArray sewnPiece(std::vector<std::pair<double, double>> const& sew, std::vector<std::array<double, 4>> const& lines)
{
    QByteArray dxf = group(0, "SECTION") + group(2, "BLOCKS");
    dxf += group(0, "BLOCK") + group(8, "1") + group(2, "FRONT") + group(70, "0") + number(10, 0) + number(20, 0);
    // The order fixes the point numbers quoted in the expected reports: the outline on layer 1
    // takes 1 to 4, the sew line on layer 14 takes 5 to 8, and the internal lines go on from 9,
    // two for each line. Both polylines must keep four corners for this to hold.
    dxf += closedPolyline(1, {{0, 0}, {10, 0}, {10, 5}, {0, 5}}) + closedPolyline(14, sew);
    for (auto const& line : lines)
        dxf += group(0, "LINE") + group(8, "8") + number(10, line[0]) + number(20, line[1]) + number(11, line[2])
               + number(21, line[3]);
    return dxf + group(0, "ENDBLK") + group(0, "ENDSEC") + group(0, "SECTION") + group(2, "ENTITIES")
           + group(0, "ENDSEC") + group(0, "EOF");
}
} // namespace

TEST(HostCheck, SeamAllowanceReportsSeamLinesAndInternalLinesOutsideTheCutLine)
{
    QString const seamError = QStringLiteral("Seam allowance//Seam Allowance Error//");
    // The text begins with a line break, even when no seam error stands before it. A report on
    // internal lines alone therefore starts with an empty line.
    QString const linesOutside = QStringLiteral("\nSeam allowance//Internal line is outside the contour//");
    std::vector<std::pair<double, double>> const inside = {{1, 1}, {9, 1}, {9, 4}, {1, 4}};
    // This sew line lies 1 cm beyond the 10 x 5 outline on every side, so all four of its edges
    // are outside the cut line.
    std::vector<std::pair<double, double>> const outside = {{-1, -1}, {11, -1}, {11, 6}, {-1, 6}};
    struct Case
    {
        char const* name;
        std::vector<std::pair<double, double>> sew;
        std::vector<std::array<double, 4>> lines;
        QString report;
    } const cases[] = {
        // A line with an end on the cut line counts as inside.
        {"all inside", inside, {{2, 2, 8, 2}, {0, 2.5, 5, 2.5}}, QString()},
        {"sew line outside", outside, {{2, 2, 8, 2}}, seamError + linesOutside + QStringLiteral("5,6,6,7,7,8,8,5")},
        // Sew lines are 5 to 8; the internal lines 9-10 (inside), 11-12 and 13-14.
        {"internal lines outside", inside, {{2, 2, 8, 2}, {2, 2, 12, 2}, {0, 3, -3, 3}},
         linesOutside + QStringLiteral("11,12,13,14")},
        {"both", outside, {{2, 2, 12, 2}}, seamError + linesOutside + QStringLiteral("5,6,6,7,7,8,8,5,9,10")},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QString file = writeFile(dir, QStringLiteral("front.dxf"), sewnPiece(c.sew, c.lines));
        // Centimetres, sew lines read.
        HostRun run = host(dir, {QStringLiteral("option"), QStringLiteral("aama_import_options"),
                                 QStringLiteral("1,1,1,0"), QStringLiteral("import"), QStringLiteral("DXF-AAMA"), file,
                                 QStringLiteral("check"), QStringLiteral("Seam Allowance")});
        ASSERT_EQ(0, run.exitCode) << run.err.toStdString();
        CheckAnswer answer = parse(run.out.trimmed());
        // A piece is valid exactly when nothing is reported, so the table needs no verdict of its
        // own.
        EXPECT_EQ(QList<bool>({c.report.isEmpty()}), answer.valid);
        EXPECT_EQ(QStringList({c.report}), answer.reports);
    }
}

TEST(HostCheck, SeamAllowanceNeedsAContourAndLooksOnlyAtSewnPieces)
{
    QTemporaryDir dir;
    // A drawn line makes a piece without contour; the sample shirt has no seam lines.
    QString script = writeFile(dir, QStringLiteral("lines.txt"), "press 0 0\nmove 10 0\nrelease 10 0\n");
    HostRun drawn = host(dir, {QStringLiteral("tool"), QStringLiteral("line"), script, QStringLiteral("check"),
                               QStringLiteral("Seam Allowance")});
    ASSERT_EQ(0, drawn.exitCode) << drawn.err.toStdString();
    CheckAnswer none = parse(drawn.out.trimmed());
    // Having no contour fails this check, while the Grading check lets the same kind of drawn
    // piece pass.
    EXPECT_EQ(QList<bool>({false}), none.valid);
    ASSERT_EQ(1, none.reports.size());
    // Only the start and the end of the sentence are compared, which leaves the words between them
    // open.
    EXPECT_TRUE(none.reports[0].startsWith(QStringLiteral("Seam allowance at the entire piece ")));
    EXPECT_TRUE(none.reports[0].endsWith(QStringLiteral(" does not exist.")));
    HostRun shirt = host(dir, {QStringLiteral("import"), QStringLiteral("DXF-AAMA"),
                               Testing::samplePattern(), QStringLiteral("check"),
                               QStringLiteral("Seam Allowance")});
    ASSERT_EQ(0, shirt.exitCode) << shirt.err.toStdString();
    // These pieces do have a contour; without seam lines there is nothing to hold against it, and
    // all three pass.
    EXPECT_EQ(QList<bool>({true, true, true}), parse(shirt.out.trimmed()).valid);
}
