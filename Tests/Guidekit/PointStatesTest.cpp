/*
 * Runs the notch, point and point type checks, and the line check where they share a rule, on
 * small pieces and compares verdict and report text. Each check is a CAssistantState: isValid does
 * the search and returns false on a finding, and report() then gives the records of that call.
 * Some tests let the overlaps come from the coordinates; others set up an OverlapScript first,
 * which hands the check a fixed list of pairs and keeps the tolerance it was asked with. A
 * BracketTranslator puts brackets round the texts translated in one context, so the expected
 * strings show which parts go through translation.
 */
#include "CheckTesting.h"

#include <QorCore/QorLocale.h>
#include "LineState.h"
#include "NotchState.h"
#include "PointState.h"
#include "PointTypeState.h"

#include <gtest/gtest.h>

using namespace QorSystem;

namespace {
typedef CAssistantState::PointPair PointPair;

// P1 at (1, 1) with P2 and P3 within 0.02 of it but not of each other, P4 and P5 on one
// place, P6 alone.
struct SixPoints
{
    SixPoints()
    {
        // The order of creation gives the numbers 1 to 6 that the expected records use, so a point
        // added in between would shift them.
        p1 = piece.point(1, 1);
        p2 = piece.point(1.01, 1);
        // P2 is 0.01 from P1 and P3 about 0.0112, but P2 and P3 are about 0.0206 apart, just over
        // 0.02. That keeps a pair of 2 and 3 out of the reports.
        p3 = piece.point(0.99, 1.005);
        p4 = piece.point(5, 5);
        p5 = piece.point(5, 5.01);
        // No other point is near, so number 6 appears in no expected record and no pointer to it
        // is kept.
        piece.point(9, 9);
    }
    Testing::CheckPiece piece;
    CDbPointQOR* p1;
    CDbPointQOR* p2;
    CDbPointQOR* p3;
    CDbPointQOR* p4;
    CDbPointQOR* p5;
};

// The first pair is written with unit and two decimals. P3, which joins through a second pair,
// follows without a unit, and its number is added to the end of the list.
QString const kFirstRun = QStringLiteral(
    "Point//Point (1.00 cm,1.00 cm) overlapped with point (1.01 cm,1.00 cm).Point (0.99, 1.005)//1,2,3\n");
QString const kP4P5 =
    QStringLiteral("Point//Point (5.00 cm,5.00 cm) overlapped with point (5.00 cm,5.01 cm).//4,5\n");
} // namespace

TEST(NotchState, ReportsOverlappingNotchesThatBothHaveAnOrientation)
{
    struct Case
    {
        char const* name;
        bool firstOriented;
        bool secondOriented;
    };
    Case const cases[] = {{"both", true, true}, {"only the first", true, false}, {"only the second", false, true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::CheckPiece piece;
        piece.notch(5, 0, c.firstOriented);
        // 0.01 away from the first, inside the tolerance, so the orientation alone decides. The
        // notch at 8 is oriented but has no neighbour.
        piece.notch(5.01, 0, c.secondOriented);
        piece.notch(8, 0, true);
        CNotchState check;
        bool both = c.firstOriented && c.secondOriented;
        EXPECT_EQ(!both, check.isValid(piece.group()));
        EXPECT_EQ(both ? QStringLiteral("Notch//Notch Overlapped Error//1,2\n") : QString(), check.report());
    }
}

TEST(NotchState, PointsThatAreNoNotchesAreNotReported)
{
    Testing::CheckPiece piece;
    piece.point(5, 0);
    // The same place as the point before, so distance cannot be what keeps the pair out of the
    // report.
    piece.point(5, 0);
    CNotchState check;
    EXPECT_TRUE(check.isValid(piece.group()));
    EXPECT_TRUE(check.report().isEmpty());
}

TEST(NotchState, AsksForPairsWithin002AndWritesEveryPair)
{
    Testing::CheckPiece piece;
    CDbPointQOR* a = piece.notch(0, 0, true);
    CDbPointQOR* b = piece.notch(0, 0, true);
    CDbPointQOR* c = piece.notch(3, 0, true);
    c->setNumber(-12);
    // Notch c lies 3 away from a, so the check must take the scripted pairs as they are and not
    // measure again. The pair (c, a) also shows that the numbers keep the order of the pair:
    // -12,1.
    Testing::OverlapScript script({PointPair(a, b), PointPair(c, a)});
    CNotchState check;
    EXPECT_FALSE(check.isValid(piece.group()));
    // Known once isValid has asked for the pairs, so it is read here and not earlier.
    EXPECT_DOUBLE_EQ(0.02, script.tolerance());
    EXPECT_EQ(QStringLiteral("Notch//Notch Overlapped Error//1,2\nNotch//Notch Overlapped Error//-12,1\n"),
              check.report());
}

TEST(PointState, GroupsThePairsOfOneFirstPoint)
{
    SixPoints points;
    CPointState check;
    EXPECT_FALSE(check.isValid(points.piece.group()));
    // The pairs of P1 come one after the other and merge into the record 1,2,3; P4 begins the next
    // one.
    EXPECT_EQ(kFirstRun + kP4P5, check.report());
}

TEST(PointState, PairsOfOneFirstPointApartMakeRecordsOfTheirOwn)
{
    SixPoints points;
    // P4 and P5 stand between the two pairs of P1. Grouping joins neighbouring pairs and does not
    // collect or sort them, so P1 opens a second record.
    Testing::OverlapScript script(
        {PointPair(points.p1, points.p2), PointPair(points.p4, points.p5), PointPair(points.p1, points.p3)});
    CPointState check;
    EXPECT_FALSE(check.isValid(points.piece.group()));
    EXPECT_DOUBLE_EQ(0.02, script.tolerance());
    // P3 is now the second point of its own record and is written with unit and two decimals. Its
    // y of 1.005 is stored as a double slightly below that value and so comes out as 1.00.
    EXPECT_EQ(QStringLiteral("Point//Point (1.00 cm,1.00 cm) overlapped with point (1.01 cm,1.00 cm).//1,2\n") + kP4P5
                  + QStringLiteral(
                      "Point//Point (1.00 cm,1.00 cm) overlapped with point (0.99 cm,1.00 cm).//1,3\n"),
              check.report());
}

TEST(PointState, FurtherPointsAreWrittenInPlainCentimetresWithSixDigits)
{
    QorLocale::setUserUnit(LengthUnit::millimeter());
    Testing::CheckPiece piece;
    CDbPointQOR* first = piece.point(0, 0);
    CDbPointQOR* second = piece.point(0, 0.01);
    // Far from the first point, so it is the script that pairs them. Six significant digits turn
    // 1234.5678 into 1234.57 and -0.000123456789 into -0.000123457. Neither is scaled to
    // millimetres, unlike the 0.01 cm of the second point, which is written as 0.10 mm.
    CDbPointQOR* third = piece.point(1234.5678, -0.000123456789);
    third->setNumber(-3);
    Testing::OverlapScript script({PointPair(first, second), PointPair(first, third)});
    CPointState check;
    EXPECT_FALSE(check.isValid(piece.group()));
    EXPECT_EQ(QStringLiteral("Point//Point (0.00 mm,0.00 mm) overlapped with point (0.00 mm,0.10 mm)."
                             "Point (1234.57, -0.000123457)//1,2,-3\n"),
              check.report());
}

TEST(PointState, ACallWithoutOverlapsEmptiesTheReport)
{
    SixPoints points;
    Testing::CheckPiece apart;
    apart.point(0, 0);
    apart.point(1, 0);
    CPointState check;
    // Fills the report with two records first, otherwise the empty report at the end would prove
    // nothing.
    EXPECT_FALSE(check.isValid(points.piece.group()));
    EXPECT_TRUE(check.isValid(apart.group()));
    EXPECT_TRUE(check.report().isEmpty());
}

TEST(PointTypeState, ReportsPointsWithoutTypeOrFeature)
{
    Testing::CheckPiece piece;
    piece.point(1, 2, CDbPointQOR::NoType);
    // A type or a feature code is enough to pass. Points 2 and 3 have a type, 4 and 5 have NoType
    // but a feature, so the first and the last point remain.
    piece.point(4, 4, CDbPointQOR::TurnPoint);
    piece.point(5, 5, CDbPointQOR::CurveInnerPoint);
    piece.point(6, 6, CDbPointQOR::NoType)->setFeatureCode(PointFeature::PunchHole);
    piece.point(7, 7, CDbPointQOR::NoType)->setFeatureCode(PointFeature::SingleNotch);
    piece.point(-3.5, 0.25, CDbPointQOR::NoType, -4);
    CPointTypeState check;
    EXPECT_FALSE(check.isValid(piece.group()));
    // The message ends in a newline of its own, ahead of the numbers, so a record of this check
    // covers two lines.
    EXPECT_EQ(QStringLiteral("Point Type//Error point type at (1.00 cm,2.00 cm).\n//1\n"
                             "Point Type//Error point type at (-3.50 cm,0.25 cm).\n//-4\n"),
              check.report());
    // Two records with two newlines each.
    EXPECT_EQ(4, check.report().count(QLatin1Char('\n')));
}

TEST(PointTypeState, TypedPointsPassAndEmptyTheReport)
{
    Testing::CheckPiece untyped;
    untyped.point(0, 0, CDbPointQOR::NoType);
    Testing::CheckPiece typed;
    typed.point(0, 0, CDbPointQOR::TurnPoint);
    // Passes through its feature code alone.
    typed.point(1, 0, CDbPointQOR::NoType)->setFeatureCode(PointFeature::UserPunchHole);
    CPointTypeState check;
    EXPECT_FALSE(check.isValid(untyped.group()));
    EXPECT_TRUE(check.isValid(typed.group()));
    EXPECT_TRUE(check.report().isEmpty());
}

TEST(PointChecks, NoPieceFindsNothing)
{
    CLineState line;
    CNotchState notch;
    CPointState point;
    CPointTypeState pointType;
    // The list type is spelled out because pointers to four different classes do not deduce to a
    // common element type.
    for (CAssistantState* check : std::initializer_list<CAssistantState*>{&line, &notch, &point, &pointType}) {
        SCOPED_TRACE(check->name().toStdString());
        // A null piece is accepted and counts as valid.
        EXPECT_TRUE(check->isValid(nullptr));
        EXPECT_TRUE(check->report().isEmpty());
    }
}

TEST(PointChecks, MessagesAreTranslatedInTheContextOfTheirCheck)
{
    SixPoints points;
    // One piece has to fail three checks: P1 and P2 become notches with a direction, since a pair
    // with one unoriented notch is not reported, and P4 loses its type.
    points.p1->setFeatureCode(PointFeature::SingleNotch);
    points.p1->setNotchDirection(0.0f, 1.0f);
    points.p2->setFeatureCode(PointFeature::SingleNotch);
    points.p2->setNotchDirection(0.0f, 1.0f);
    points.p4->setType(CDbPointQOR::NoType);
    {
        // Each of these translators lives in a block of its own, so it is gone before the next
        // context is tried.
        Testing::BracketTranslator translator("CNotchState");
        CNotchState check;
        check.isValid(points.piece.group());
        EXPECT_EQ(QStringLiteral("Notch//[Notch Overlapped Error]//1,2\n"), check.report());
    }
    {
        // Every text of the record but the category, numbers and coordinates included.
        Testing::BracketTranslator translator("CPointState");
        CPointState check;
        check.isValid(points.piece.group());
        // The sentence, the further point, the slashes with the first two numbers, and the third
        // number are translated one by one, while the comma before 3 and the newline stay outside.
        EXPECT_EQ(QStringLiteral("Point//[Point (1.00 cm,1.00 cm) overlapped with point (1.01 cm,1.00 cm).]"
                                 "[Point (0.99, 1.005)][//1,2],[3]\n"
                                 "Point//[Point (5.00 cm,5.00 cm) overlapped with point (5.00 cm,5.01 cm).][//4,5]\n"),
                  check.report());
    }
    {
        Testing::BracketTranslator translator("CPointTypeState");
        CPointTypeState check;
        check.isValid(points.piece.group());
        // Here the brackets close before the newline and the number, so just the sentence is
        // translated.
        EXPECT_EQ(QStringLiteral("Point Type//[Error point type at (5.00 cm,5.00 cm).]\n//4\n"), check.report());
    }
    // A translator of another context changes nothing.
    Testing::BracketTranslator translator("CLineState");
    CNotchState check;
    check.isValid(points.piece.group());
    EXPECT_EQ(QStringLiteral("Notch//Notch Overlapped Error//1,2\n"), check.report());
}

TEST(PointChecks, LineAndNotchReplaceTheReportOfTheirLastCall)
{
    // One piece that fails both checks: the lines share their start and run the same way, and the
    // notches are 0.01 apart.
    Testing::CheckPiece found;
    CDbPointQOR* start = found.point(0, 0);
    found.line(start, found.point(10, 0));
    found.line(start, found.point(5, 0));
    found.notch(20, 0, true);
    found.notch(20, 0.01, true);
    Testing::CheckPiece clean;
    clean.line(0, 0, 10, 0);
    clean.notch(20, 0, true);
    clean.notch(21, 0, true);
    CLineState line;
    CNotchState notch;
    for (CAssistantState* check : std::initializer_list<CAssistantState*>{&line, &notch}) {
        SCOPED_TRACE(check->name().toStdString());
        EXPECT_FALSE(check->isValid(found.group()));
        // Without this, a check that writes no report at all could pass the last expectation.
        EXPECT_FALSE(check->report().isEmpty());
        EXPECT_TRUE(check->isValid(clean.group()));
        EXPECT_TRUE(check->report().isEmpty());
    }
}

TEST(PointState, OnlyTheVeryFirstPointExtendsAGroup)
{
    // A second point with the place and the number of P1 starts a record of its own.
    SixPoints points;
    CDbPointQOR* twin = points.piece.point(1, 1, CDbPointQOR::TurnPoint, 1);
    // The two pairs are neighbours and their first points agree in coordinates and number, so
    // comparing either would yield one record 1,2,3. Two records are expected because the points
    // are different objects.
    Testing::OverlapScript script({PointPair(points.p1, points.p2), PointPair(twin, points.p3)});
    CPointState check;
    EXPECT_FALSE(check.isValid(points.piece.group()));
    EXPECT_EQ(QStringLiteral("Point//Point (1.00 cm,1.00 cm) overlapped with point (1.01 cm,1.00 cm).//1,2\n"
                             "Point//Point (1.00 cm,1.00 cm) overlapped with point (0.99 cm,1.00 cm).//1,3\n"),
              check.report());
}
