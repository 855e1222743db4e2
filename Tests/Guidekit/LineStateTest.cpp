/*
 * Builds small pieces of lines, runs CLineState on them and compares both the verdict of isValid
 * and the text of report(). The two go together: an overlap makes isValid return false and leaves
 * one record per pair, ended by a newline, while a piece without overlaps gives true and an empty
 * report. The report belongs to the last call of isValid, so the tests call isValid first and read
 * the report after it. Point numbers follow the order in which a piece creates its points, unless
 * a number is passed, and the expected records are built on that.
 */
#include "CheckTesting.h"

#include <QorCore/QorLocale.h>
#include "LineState.h"

#include <gtest/gtest.h>

#include <vector>

using namespace QorSystem;

namespace {
struct Segment
{
    // End points in centimetres, the unit a piece takes whatever unit the user has chosen for
    // display.
    double x1, y1, x2, y2;
};

// The record of one pair of lines, written out by hand from the record format.
QString record(QString const& coordinates, QString const& numbers)
{
    // Category, message and numbers are parted by a double slash. The closing newline belongs to
    // the record, so the expected report for several pairs is plain concatenation.
    return QStringLiteral("Line//An overlapped line at ") + coordinates + QStringLiteral("//") + numbers
           + QStringLiteral("\n");
}
} // namespace

TEST(LineState, FindsLinesLyingAlongEachOtherFromASharedEnd)
{
    struct Case
    {
        char const* name;
        Segment first;
        Segment second;
        // True when the pair has to be reported; isValid then returns the opposite.
        bool overlap;
    };
    // The rows pin three limits. The free end may be up to 0.02 off the other line, the limit
    // included. Both lines must be longer than 0.04, so 0.0401 passes and 0.04 does not. Shared
    // ends must differ by less than 6e-05 on each axis: the row with differences of 0.00004 and
    // 0.00005 matches although the straight distance is about 0.000064. Either line may be the
    // longer one, but without a shared end even 2 to 8 inside 0 to 10 is no overlap.
    Case const cases[] = {
        {"same ends", {0, 0, 10, 0}, {0, 0, 10, 0}, true},
        {"same ends reversed", {0, 0, 10, 0}, {10, 0, 0, 0}, true},
        {"along the first from its start", {0, 0, 10, 0}, {0, 0, 5, 0}, true},
        {"along the first, ends swapped", {0, 0, 10, 0}, {5, 0, 0, 0}, true},
        {"along the first from its end", {0, 0, 10, 0}, {10, 0, 3, 0}, true},
        {"along the first to its end", {0, 0, 10, 0}, {4, 0, 10, 0}, true},
        {"longer than the first, same way", {0, 0, 10, 0}, {0, 0, 15, 0}, true},
        {"vertical", {0, 0, 0, 10}, {0, 0, 0, 4}, true},
        {"slanted", {1, 1, 7, 9}, {1, 1, 4, 5}, true},
        {"free end within 0.02 of the line", {0, 0, 10, 0}, {0, 0, 5, 0.015}, true},
        {"free end beyond 0.02 of the line", {0, 0, 10, 0}, {0, 0, 5, 0.03}, false},
        {"free end 0.0199 from the line", {0, 0, 10, 0}, {0, 0, 5, 0.0199}, true},
        {"free end 0.02 from the line", {0, 0, 10, 0}, {0, 0, 5, 0.02}, true},
        {"free end 0.0201 from the line", {0, 0, 10, 0}, {0, 0, 5, 0.0201}, false},
        {"end to end", {0, 0, 10, 0}, {10, 0, 20, 0}, false},
        {"the other way from a shared start", {0, 0, 10, 0}, {0, 0, -5, 0}, false},
        {"crossing", {0, 0, 10, 10}, {0, 10, 10, 0}, false},
        {"overlapping without a shared end", {0, 0, 10, 0}, {2, 0, 8, 0}, false},
        {"at an angle from a shared end", {0, 0, 10, 0}, {0, 0, 5, 5}, false},
        {"both 0.04 long", {0, 0, 0.04, 0}, {0, 0, 0.04, 0}, false},
        {"the first 0.04 long", {0, 0, 0.04, 0}, {0, 0, 10, 0}, false},
        {"the second 0.04 long", {0, 0, 10, 0}, {0, 0, 0.04, 0}, false},
        {"both 0.041 long", {0, 0, 0.041, 0}, {0, 0, 0.041, 0}, true},
        {"the first 0.0401 long", {0, 0, 0.0401, 0}, {0, 0, 10, 0}, true},
        {"the second 0.0401 long", {0, 0, 10, 0}, {0, 0, 0.0401, 0}, true},
        {"ends within 6e-05 count as shared", {0, 0, 10, 0}, {0.00005, 0, 5, 0}, true},
        {"ends within 6e-05 on both axes, either side of 0", {-0.00002, 0.00003, 10, 0.00003},
         {0.00002, -0.00002, 5, 0}, true},
        {"the same, the lines the other way round", {0.00002, -0.00002, 5, 0},
         {-0.00002, 0.00003, 10, 0.00003}, true},
        {"ends 6e-05 apart are not shared", {0, 0, 10, 0}, {0.00006, 0, 5, 0}, false},
        {"far from the origin", {1e6, -1e6, 1e6 + 10, -1e6}, {1e6, -1e6, 1e6 + 5, -1e6}, true},
        {"the first with equal ends", {1, 1, 1, 1}, {1, 1, 5, 1}, false},
        {"the second with equal ends", {1, 1, 5, 1}, {1, 1, 1, 1}, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::CheckPiece piece;
        piece.line(c.first.x1, c.first.y1, c.first.x2, c.first.y2);
        piece.line(c.second.x1, c.second.y1, c.second.x2, c.second.y2);
        // A new check for each row, so no record of an earlier row can be counted.
        CLineState check;
        EXPECT_EQ(!c.overlap, check.isValid(piece.group()));
        // The category with its slashes occurs once in a record, so counting it counts the
        // records.
        EXPECT_EQ(c.overlap ? 1 : 0, check.report().count(QStringLiteral("Line//")));
        // The free function answers the same on the two lines.
        QList<LineObject*> lines = piece.group()->lines();
        AssistantSegment a{lines[0]->getV1(), lines[0]->getV2(), 0.0};
        AssistantSegment b{lines[1]->getV1(), lines[1]->getV2(), 0.0};
        // Here true means overlap, the reverse of isValid.
        EXPECT_EQ(c.overlap, isSegmentOverlap(&a, &b));
    }
}

TEST(LineState, WritesOneRecordWithTheEightCoordinatesAndFourNumbers)
{
    Testing::CheckPiece piece;
    CDbPointQOR* start = piece.point(0, 0);
    piece.line(start, piece.point(10, 0));
    // Both lines start in the same point object, so its number 1 appears twice in the record. The
    // number -7 is passed explicitly and must come out with its sign.
    piece.line(start, piece.point(5, 0, CDbPointQOR::TurnPoint, -7));
    CLineState check;
    EXPECT_FALSE(check.isValid(piece.group()));
    // The second pair has its space before the comma, the first after it; the comparison is exact,
    // so the difference counts.
    EXPECT_EQ(record(QStringLiteral("(point (0.00 cm,0.00 cm), point (10.00 cm,0.00 cm)) and "
                                    "(point (0.00 cm,0.00 cm) ,point (5.00 cm,0.00 cm))."),
                     QStringLiteral("1,2,1,-7")),
              check.report());
}

TEST(LineState, CoordinatesFollowTheUsersUnit)
{
    QorLocale::setUserUnit(LengthUnit::millimeter());
    Testing::CheckPiece piece;
    // Given as coordinates, each line gets end points of its own: the two starts coincide but are
    // numbered 1 and 3. The end at 2.5 cm is written as 25.00 mm.
    piece.line(0, 0, 0, 2.5);
    piece.line(0, 0, 0, 1);
    CLineState check;
    EXPECT_FALSE(check.isValid(piece.group()));
    EXPECT_EQ(record(QStringLiteral("(point (0.00 mm,0.00 mm), point (0.00 mm,25.00 mm)) and "
                                    "(point (0.00 mm,0.00 mm) ,point (0.00 mm,10.00 mm))."),
                     QStringLiteral("1,2,3,4")),
              check.report());
}

TEST(LineState, ThreeLinesOnOneAnotherGiveThreeRecordsInPairOrder)
{
    Testing::CheckPiece piece;
    CDbPointQOR* start = piece.point(0, 0);
    // The shared start is point 1 and the far ends are 2, 3 and 4, so the numbers in a record tell
    // which two lines it pairs.
    piece.line(start, piece.point(10, 0));
    piece.line(start, piece.point(6, 0));
    piece.line(start, piece.point(3, 0));
    CLineState check;
    EXPECT_FALSE(check.isValid(piece.group()));
    QString const p0 = QStringLiteral("point (0.00 cm,0.00 cm)");
    QString const p10 = QStringLiteral("point (10.00 cm,0.00 cm)");
    QString const p6 = QStringLiteral("point (6.00 cm,0.00 cm)");
    QString const p3 = QStringLiteral("point (3.00 cm,0.00 cm)");
    auto pair = [&](QString const& a, QString const& b, QString const& c, QString const& d) {
        return QStringLiteral("(%1, %2) and (%3 ,%4).").arg(a, b, c, d);
    };
    // The first line is paired with the second and the third before the second meets the third.
    EXPECT_EQ(record(pair(p0, p10, p0, p6), QStringLiteral("1,2,1,3"))
                  + record(pair(p0, p10, p0, p3), QStringLiteral("1,2,1,4"))
                  + record(pair(p0, p6, p0, p3), QStringLiteral("1,3,1,4")),
              check.report());
}

TEST(LineState, EachPairIsReportedOnceInPairOrderWhateverEndsItShares)
{
    // The third line lies on the first (both its ends near the first's), the second shares
    // only the first's far end: (1,2), (1,3), (2,3), once each.
    Testing::CheckPiece piece;
    piece.line(0, 0, 10, 0);
    // Runs back from the first line's far end, so it lies on the first with its ends swapped.
    piece.line(10, 0, 5, 0);
    piece.line(0, 0, 10, 0);
    CLineState check;
    EXPECT_FALSE(check.isValid(piece.group()));
    QString const report = check.report();
    // The searches below find just the first occurrence, so a pair written twice would show up in
    // this count.
    EXPECT_EQ(3, report.count(QStringLiteral("Line//")));
    int const first = report.indexOf(QStringLiteral("//1,2,3,4\n"));
    int const second = report.indexOf(QStringLiteral("//1,2,5,6\n"));
    int const third = report.indexOf(QStringLiteral("//3,4,5,6\n"));
    // A missing record gives -1. With the first position at 0 or more, the strict comparisons also
    // prove the other two present.
    EXPECT_GE(first, 0);
    EXPECT_GT(second, first);
    EXPECT_GT(third, second);
}

TEST(LineState, CurvedLinesAreNeverCompared)
{
    Testing::CheckPiece piece;
    piece.line(0, 0, 10, 0);
    // All coordinates have y = 0 and the lines start at the same place, so straight lines laid
    // this way would overlap. The piece pairs straight with curved twice and curved with curved
    // once, and none may be reported.
    piece.curvedLine(0, 0, 5, 0, 10, 0);
    piece.curvedLine(0, 0, 3, 0, 5, 0);
    CLineState check;
    EXPECT_TRUE(check.isValid(piece.group()));
    EXPECT_TRUE(check.report().isEmpty());
}

TEST(LineState, ACallWithoutOverlapsEmptiesTheReport)
{
    Testing::CheckPiece overlapping;
    overlapping.line(0, 0, 10, 0);
    overlapping.line(0, 0, 5, 0);
    Testing::CheckPiece clean;
    clean.line(0, 0, 10, 0);
    // Meets the line before it at 10 but leads away from it; a shared end by itself is not
    // reported.
    clean.line(10, 0, 20, 0);
    CLineState check;
    // The failing call has to come first: it fills the report that the second call must empty.
    EXPECT_FALSE(check.isValid(overlapping.group()));
    EXPECT_TRUE(check.isValid(clean.group()));
    EXPECT_TRUE(check.report().isEmpty());
}
