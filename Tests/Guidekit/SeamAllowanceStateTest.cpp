// The seam allowance check on pieces built point by point, and the rings the sewing
// statuses give a working copy.
#include "CheckTesting.h"
#include "SeamAllowanceState.h"

#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/Sewing.h>
#include <QorCore/AssertionError.h>
#include <QorCore/Logger.h>
#include <Shapemerge/SeamOperations.h>

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace QorSystem;

namespace {
typedef std::vector<std::pair<double, double>> Points;

// A piece with a contour per ring and, on the last one, a seam line along `sew`.
struct SewnPiece
{
    Testing::CheckPiece piece;

    GabaritObject* contour(Points const& ring)
    {
        std::vector<CDbPointQOR*> points;
        for (auto const& p : ring)
            points.push_back(piece.point(p.first, p.second));
        GabaritObject* added = piece.group()->addGabarit(new GabaritObject);
        added->setRing(points);
        return added;
    }
    void sew(GabaritObject* on, Points const& sewPoints)
    {
        std::vector<CDbPointQOR*> points;
        for (auto const& p : sewPoints)
            points.push_back(piece.point(p.first, p.second));
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            LineObject* line = piece.group()->addLine(new LineObject(points[i], points[i + 1], LineObject::SewingLine));
            on->addSewing(new Sewing(line));
        }
        piece.group()->setSewingState(1);
    }
    CDbGroupObject* group() { return piece.group(); }
};

Points const kCut = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};

QPolygonF ring(Points const& points)
{
    QPolygonF polygon;
    for (auto const& p : points)
        polygon << QPointF(p.first, p.second);
    return polygon;
}
} // namespace

TEST(SeamAllowance, GetPolygonClosesTheLastContoursRing)
{
    SewnPiece sewn;
    EXPECT_TRUE(getPolygon(sewn.group()).isEmpty());
    sewn.contour({{50, 50}, {60, 50}, {60, 60}});
    sewn.contour(kCut);
    EXPECT_EQ(ring({{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}), getPolygon(sewn.group()));
    EXPECT_THROW(getPolygon(nullptr), AssertionError);
}

TEST(SeamAllowance, SewingStatusesGiveTheCutLineAndTheSeamLine)
{
    SewnPiece sewn;
    GabaritObject* contour = sewn.contour(kCut);
    // A seam line along the bottom and the right side, one cm in.
    sewn.sew(contour, {{1, 1}, {9, 1}, {9, 4}});
    sewingGabaritBuildSewingsState(sewn.group(), nullptr, 2);
    EXPECT_EQ(2, sewn.group()->getSewingState());
    EXPECT_EQ(ring({{1, 1}, {9, 1}, {9, 4}, {0, 5}, {1, 1}}), getPolygon(sewn.group()));
    sewingGabaritBuildSewingsState(sewn.group(), nullptr, 2);
    EXPECT_EQ(ring({{1, 1}, {9, 1}, {9, 4}, {0, 5}, {1, 1}}), getPolygon(sewn.group()));
    sewingGabaritBuildSewingsState(sewn.group(), nullptr, 1);
    EXPECT_EQ(ring({{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}), getPolygon(sewn.group()));
}

TEST(SeamAllowance, ReportsOfSewnPieces)
{
    QString const seamError = QStringLiteral("Seam allowance//Seam Allowance Error//");
    QString const linesOutside = QStringLiteral("\nSeam allowance//Internal line is outside the contour//");
    struct Case
    {
        char const* name;
        Points sew;
        std::vector<std::array<double, 4>> lines;
        QString report;
    } const cases[] = {
        {"inside", {{1, 1}, {9, 1}, {9, 4}, {1, 4}, {1, 1}}, {{2, 2, 8, 2}}, QString()},
        // Points 1-4 the contour, 5-9 the seam line (its last point repeats none: a new one).
        {"seam outside", {{1, 1}, {9, 1}, {11, 6}, {1, 4}}, {}, seamError + linesOutside + QStringLiteral("6,7,7,8")},
        // A line end on the cut line within 1e-6 is inside; one 1e-4 or 2e-6 off is not,
        // one 9e-7 off is.
        {"ends on the cut line", {}, {{0, 2, 5, 2}, {5, 5 + 1e-7, 5, 1}, {5, 2, 10.0001, 2}},
         linesOutside + QStringLiteral("9,10")},
        {"ends a hair off the cut line", {}, {{5, 3, 10.000002, 3}, {5, 3.5, 10.0000009, 3.5}, {5, -9e-7, 5, 1}},
         linesOutside + QStringLiteral("5,6")},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SewnPiece sewn;
        GabaritObject* contour = sewn.contour(kCut);
        if (c.sew.empty())
            sewn.group()->setSewingState(2);
        else
            sewn.sew(contour, c.sew);
        for (auto const& l : c.lines)
            sewn.piece.line(l[0], l[1], l[2], l[3]);
        CSeamAllowanceState check;
        EXPECT_EQ(c.report.isEmpty(), check.isValid(sewn.group()));
        EXPECT_EQ(c.report, check.report());
        // The piece itself keeps its cut line.
        EXPECT_EQ(ring({{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}), getPolygon(sewn.group()));
    }
}

TEST(SeamAllowance, BuildsTheCutLineThenTheSeamLineWhateverThePieceShows)
{
    // The piece shows its seam line (status 2) when checked: the check still compares the
    // seam line with the cut line, built for statuses 1 and 2 in that order.
    SewnPiece sewn;
    GabaritObject* contour = sewn.contour(kCut);
    sewn.sew(contour, {{1, 1}, {9, 1}, {11, 6}, {1, 4}});
    sewingGabaritBuildSewingsState(sewn.group(), nullptr, 2);
    Sinks::clearAll();
    CSeamAllowanceState check;
    EXPECT_FALSE(check.isValid(sewn.group()));
    EXPECT_TRUE(check.report().startsWith(QStringLiteral("Seam allowance//Seam Allowance Error//")));
    std::vector<std::string> const builds = {"sewingGabaritBuildSewingsState 1", "sewingGabaritBuildSewingsState 2"};
    EXPECT_EQ(builds, Sinks::logLines(3));
    EXPECT_EQ(2, sewn.group()->getSewingState());
}

TEST(SeamAllowance, ASeamLineOutsideWithEveryLineEndInsideFailsAlone)
{
    // An L-shaped cut line; the seam line's last stretch cuts across the notch, but every line
    // end lies inside: the seam record alone, and the answer false.
    SewnPiece sewn;
    GabaritObject* contour = sewn.contour({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 4}, {0, 4}});
    sewn.sew(contour, {{1, 1}, {9, 1}, {9, 9}, {1, 3}});
    CSeamAllowanceState check;
    EXPECT_FALSE(check.isValid(sewn.group()));
    EXPECT_EQ(QStringLiteral("Seam allowance//Seam Allowance Error//"), check.report());
}

TEST(SeamAllowance, UnsewnPiecesPassAndKeepTheReport)
{
    SewnPiece withoutContour;
    withoutContour.group()->setIdentifier(17);
    CSeamAllowanceState check;
    EXPECT_FALSE(check.isValid(withoutContour.group()));
    QString const missing = QStringLiteral("Seam allowance at the entire piece 17 does not exist.");
    EXPECT_EQ(missing, check.report());
    for (int state : {0, 3}) {
        SewnPiece sewn;
        sewn.contour(kCut);
        sewn.piece.line(2, 2, 20, 2);
        sewn.group()->setSewingState(state);
        EXPECT_TRUE(check.isValid(sewn.group())) << state;
        EXPECT_EQ(missing, check.report()) << state;
    }
    // A sewn piece that passes leaves the report as it was too.
    SewnPiece sound;
    sound.sew(sound.contour(kCut), {{1, 1}, {9, 1}, {9, 4}, {1, 4}, {1, 1}});
    EXPECT_TRUE(check.isValid(sound.group()));
    EXPECT_EQ(missing, check.report());
}
