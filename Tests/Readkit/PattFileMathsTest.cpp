// Contour lists of the plot and cut imports: anchors, runs of curve points, closed runs,
// runs that start or end a polyline, notches and skipped types.
#include "PattFileMaths.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorImpExp/RuleTable.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/GradingNest.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSystem;
using namespace QorSystem::Import;

namespace {

struct Vertex
{
    double x;
    double y;
    int type;
};

Polyline polyline(std::vector<Vertex> const& vertices)
{
    Polyline line;
    for (Vertex const& v : vertices) {
        Point point;
        point.x = v.x;
        point.y = v.y;
        point.type = v.type;
        line.vertices.push_back(point);
    }
    return line;
}

std::list<QorContourPtr> contoursOf(std::vector<Polyline> const& lines, bool keepLineEnds = false)
{
    PattFileMaths maths(ImpExpPlot);
    std::map<int, Polyline> map;
    for (std::size_t i = 0; i < lines.size(); ++i)
        map[int(i)] = lines[i];
    GradingNest nest;
    return maths.convertToContourList(std::map<int, Polyline>(), map, nest, keepLineEnds);
}

// x, y and category of every point of the contour.
std::vector<std::vector<double>> pointsOf(QorContour const& contour)
{
    std::vector<std::vector<double>> points;
    for (QorPointPtr const& point : contour.points())
        points.push_back({point->x(), point->y(), double(point->category())});
    return points;
}

typedef std::vector<std::vector<double>> Points;

} // namespace

TEST(PlotContourList, EmptyMapGivesNoContour)
{
    EXPECT_TRUE(contoursOf({}).empty());
}

TEST(PlotContourList, AnchorsOnlyAndOneRunBetweenAnchors)
{
    std::list<QorContourPtr> anchors = contoursOf({polyline({{0, 0, 0}, {1, 0, 1}, {2, 0, 3}})});
    ASSERT_EQ(1u, anchors.size());
    EXPECT_EQ((Points{{0, 0, 1}, {1, 0, 1}, {2, 0, 1}}), pointsOf(*anchors.front()));
    EXPECT_TRUE(anchors.front()->curves().empty());

    std::list<QorContourPtr> run = contoursOf({polyline({{0, 0, 1}, {1, 1, 2}, {2, 1.5, 2}, {3, 1, 2}, {4, 0, 1}})});
    ASSERT_EQ(1u, run.size());
    QorContour const& contour = *run.front();
    EXPECT_EQ((Points{{0, 0, 1}, {1, 1, 2}, {2, 1.5, 2}, {3, 1, 2}, {4, 0, 1}}), pointsOf(contour));
    ASSERT_EQ(1u, contour.curves().size());
    EXPECT_EQ(contour.points().front(), contour.curves()[0]->p1());
    EXPECT_EQ(contour.points().back(), contour.curves()[0]->p2());
}

TEST(PlotContourList, ClosedRunStaysTwoCurves)
{
    std::list<QorContourPtr> loop =
        contoursOf({polyline({{0, 0, 1}, {1, 1, 2}, {0, 2, 2}, {-1, 1, 2}, {0, 0, 1}})});
    ASSERT_EQ(1u, loop.size());
    QorContour const& contour = *loop.front();
    // The run's middle point turns; the end is the start's position.
    EXPECT_EQ((Points{{0, 0, 1}, {1, 1, 2}, {0, 2, 1}, {-1, 1, 2}, {0, 0, 1}}), pointsOf(contour));
    ASSERT_EQ(2u, contour.curves().size());
    EXPECT_EQ(contour.points()[0], contour.curves()[0]->p1());
    EXPECT_EQ(contour.points()[2], contour.curves()[0]->p2());
    EXPECT_EQ(contour.points()[2], contour.curves()[1]->p1());
    EXPECT_EQ(contour.points()[4], contour.curves()[1]->p2());
}

TEST(PlotContourList, LeadingAndTrailingRuns)
{
    // A polyline that begins with curve points: the first becomes a point of the contour.
    std::list<QorContourPtr> leading = contoursOf({polyline({{0, 0, 2}, {1, 1, 2}, {2, 0, 1}})}, true);
    ASSERT_EQ(1u, leading.size());
    EXPECT_EQ((Points{{0, 0, 2}, {1, 1, 2}, {2, 0, 1}}), pointsOf(*leading.front()));
    ASSERT_EQ(1u, leading.front()->curves().size());
    EXPECT_EQ(leading.front()->points()[0], leading.front()->curves()[0]->p1());

    // One that ends in curve points after two contour points closes back onto the first.
    std::list<QorContourPtr> trailing =
        contoursOf({polyline({{0, 0, 1}, {4, 0, 1}, {4, 4, 2}, {0, 4, 2}})}, true);
    ASSERT_EQ(1u, trailing.size());
    QorContour const& contour = *trailing.front();
    EXPECT_EQ((Points{{0, 0, 1}, {4, 0, 1}, {4, 4, 2}, {0, 4, 2}, {0, 0, 1}}), pointsOf(contour));
    ASSERT_EQ(1u, contour.curves().size());
    EXPECT_EQ(contour.points()[1], contour.curves()[0]->p1());
    EXPECT_EQ(contour.points()[4], contour.curves()[0]->p2());

    // Line ends are turned into anchors unless kept: the same polyline then has no run at its end.
    EXPECT_EQ(4u, contoursOf({polyline({{0, 0, 1}, {4, 0, 1}, {4, 4, 2}, {0, 4, 2}})}).front()->points().size());
}

// A run that returns to its start closes wherever it lies; one between two places that mirror
// each other about the y axis does not.
TEST(PlotContourList, ClosedRunAwayFromTheOriginAndAnOpenRunAcrossIt)
{
    std::list<QorContourPtr> loop = contoursOf({polyline({{5, 3, 1}, {6, 4, 2}, {5, 5, 2}, {4, 4, 2}, {5, 3, 1}})});
    ASSERT_EQ(1u, loop.size());
    EXPECT_EQ((Points{{5, 3, 1}, {6, 4, 2}, {5, 5, 1}, {4, 4, 2}, {5, 3, 1}}), pointsOf(*loop.front()));
    EXPECT_EQ(2u, loop.front()->curves().size());

    std::list<QorContourPtr> open = contoursOf({polyline({{-3, 0, 1}, {0, 1, 2}, {3, 0, 1}})});
    ASSERT_EQ(1u, open.size());
    EXPECT_EQ((Points{{-3, 0, 1}, {0, 1, 2}, {3, 0, 1}}), pointsOf(*open.front()));
    EXPECT_EQ(1u, open.front()->curves().size());
}

// A run after a single contour point ends on its own last point: every point is kept.
TEST(PlotContourList, TrailingRunAfterOnePoint)
{
    std::list<QorContourPtr> trailing = contoursOf({polyline({{0, 0, 1}, {1, 1, 2}, {2, 1, 2}})}, true);
    ASSERT_EQ(1u, trailing.size());
    QorContour const& contour = *trailing.front();
    EXPECT_EQ((Points{{0, 0, 1}, {1, 1, 2}, {2, 1, 2}}), pointsOf(contour));
    ASSERT_EQ(1u, contour.curves().size());
    EXPECT_EQ(contour.points()[0], contour.curves()[0]->p1());
    EXPECT_EQ(contour.points()[2], contour.curves()[0]->p2());
}

// An anchor keeps its grading when it has more than one vector, and none otherwise.
TEST(PlotContourList, AnchorsKeepAGradingOfSeveralVectors)
{
    Polyline line = polyline({{0, 0, 1}, {4, 0, 1}});
    line.vertices.front().grading = {GeoPoint2D(0.5, 0), GeoPoint2D(1, 0)};
    line.vertices.back().grading = {GeoPoint2D(0.5, 0)};
    std::list<QorContourPtr> contours = contoursOf({line});
    ASSERT_EQ(1u, contours.size());
    ASSERT_EQ(2u, contours.front()->points().size());
    EXPECT_EQ(2u, contours.front()->points()[0]->grading.size());
    EXPECT_TRUE(contours.front()->points()[1]->grading.empty());
}

TEST(PlotContourList, NotchesAndSkippedTypes)
{
    Polyline line = polyline({{0, 0, 1}, {1, 0, 3}, {2, 0, 3}, {3, 0, 5}, {4, 0, -1}, {5, 0, 1}});
    auto notch = std::next(line.vertices.begin());
    notch->notchAngle = 90.0;
    auto vNotch = std::next(notch);
    vNotch->attr3 = 0.5;
    vNotch->attr1 = -2.0;
    std::list<QorContourPtr> contours = contoursOf({line});
    ASSERT_EQ(1u, contours.size());
    std::vector<QorPointPtr> const& points = contours.front()->points();
    ASSERT_EQ(4u, points.size());
    EXPECT_EQ(2, points[1]->notchKind());
    EXPECT_NEAR(0.0, points[1]->notchA(), 1e-12);
    EXPECT_NEAR(1.0, points[1]->notchB(), 1e-12);
    EXPECT_EQ(4, points[2]->notchKind());
    EXPECT_EQ(-1.0, points[2]->notchA());
    EXPECT_EQ(-2.0, points[2]->notchB());
    EXPECT_FALSE(points[3]->hasNotch());
    EXPECT_EQ(5.0, points[3]->x());

    std::list<QorContourPtr> nothing = contoursOf({polyline({{0, 0, 5}, {1, 0, -1}, {2, 0, 7}})}, true);
    ASSERT_EQ(1u, nothing.size());
    EXPECT_TRUE(nothing.front()->points().empty());
    EXPECT_TRUE(nothing.front()->curves().empty());
}

TEST(PlotRecordPieces, EmptyPolylinesAndEmptyRecordsBuildPlainPieces)
{
    PattFileMaths maths(ImpExpPlot);
    std::vector<DxfPieces> records(2);
    records[0].boundary[0] = Polyline();
    records[0].internalLines[0] = Polyline();
    RuleTable rules;
    DocumentPat built;
    maths.addRecordPieces(built, records, rules, true);
    ASSERT_EQ(2, built.pieces().size());
    for (PiecePatPtr const& piece : built.pieces()) {
        EXPECT_TRUE(piece->group()->gabarits().isEmpty());
        EXPECT_TRUE(piece->group()->lines().isEmpty());
        EXPECT_EQ(QString(), piece->name());
    }
}

// Built pieces handed over leave the building document, every one of them, the first too: they
// belong to the document alone, also once the building document is gone.
TEST(PlotRecordPieces, HandedOverPiecesBelongToTheDocumentAlone)
{
    DocumentPat document;
    {
        PattFileMaths maths(ImpExpPlot);
        std::vector<DxfPieces> records(3);
        RuleTable rules;
        DocumentPat built;
        maths.addRecordPieces(built, records, rules, true);
        ASSERT_EQ(3, built.pieces().size());
        G_HandOverPieces(built, document);
        EXPECT_TRUE(built.pieces().isEmpty());
    }
    ASSERT_EQ(3, document.pieces().size());
    for (PiecePatPtr const& piece : document.pieces())
        EXPECT_NE(nullptr, piece->group()->document());
}

// A notch's third value decides its kind: at most 1e-12 (either sign) a direction notch
// (kind 2), above it a V notch (kind 4) whose sign is 1 for a first value above 0, else -1.
TEST(PlotContourList, NotchKindAndSignAtTheirBounds)
{
    struct Case
    {
        double third, first;
        int kind;
        double a, b;
    };
    const Case cases[] = {
        {1e-12, 5.0, 2, 1.0, 0.0},  {-1e-12, 5.0, 2, 1.0, 0.0}, {2e-12, 5.0, 4, 1.0, 5.0},
        {-2e-12, 5.0, 4, 1.0, 5.0}, {0.5, 0.0, 4, -1.0, 0.0},   {0.5, 1e-300, 4, 1.0, 1e-300},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "third " << c.third << ", first " << c.first);
        Polyline line = polyline({{0, 0, 1}, {1, 0, 3}, {2, 0, 1}});
        Point& notch = *std::next(line.vertices.begin());
        notch.attr3 = c.third;
        notch.attr1 = c.first;
        notch.notchAngle = 0.0;
        std::list<QorContourPtr> contours = contoursOf({line});
        ASSERT_EQ(1u, contours.size());
        ASSERT_EQ(3u, contours.front()->points().size());
        QorPointPtr const& point = contours.front()->points()[1];
        EXPECT_EQ(c.kind, point->notchKind());
        EXPECT_NEAR(c.a, point->notchA(), 1e-12);
        EXPECT_EQ(c.b, point->notchB());
    }
}

// A closed boundary whose control points leave two anchors keeps them all as control points:
// two curves, from each anchor to the other. (One anchor alone would leave one curve back to
// itself, so its middle control point turns.)
TEST(PlotRecordPieces, ARingOfTwoAnchorsKeepsItsCurves)
{
    PattFileMaths maths(ImpExpPlot);
    std::vector<DxfPieces> records(1);
    records[0].boundary[0] = polyline({{0, 0, 1}, {5, -2, 2}, {10, 0, 1}, {5, 8, 2}, {0, 0, 1}});
    RuleTable rules;
    DocumentPat built;
    maths.addRecordPieces(built, records, rules, false);
    ASSERT_EQ(1, built.pieces().size());
    ASSERT_EQ(1, built.pieces()[0]->group()->gabarits().size());
    EXPECT_EQ(2u, built.pieces()[0]->group()->gabarits().front()->curves().size());
}

// A polyline of control points alone runs from its first to its last one, each taken out of
// the run once: the points as drawn, one curve from the first to the last.
TEST(PlotContourList, ARunAloneRunsFromItsFirstToItsLastPoint)
{
    std::list<QorContourPtr> alone = contoursOf({polyline({{0, 0, 2}, {1, 1, 2}, {2, 0, 2}})}, true);
    ASSERT_EQ(1u, alone.size());
    QorContour const& contour = *alone.front();
    EXPECT_EQ((Points{{0, 0, 2}, {1, 1, 2}, {2, 0, 2}}), pointsOf(contour));
    ASSERT_EQ(1u, contour.curves().size());
    EXPECT_EQ(contour.points()[0], contour.curves()[0]->p1());
    EXPECT_EQ(contour.points()[2], contour.curves()[0]->p2());
}

// A run that closes a polyline back onto the contour's first point ends on a point there with
// that point's grading.
TEST(PlotContourList, AClosingRunEndsWithTheFirstPointsGrading)
{
    Polyline line = polyline({{0, 0, 1}, {4, 0, 1}, {4, 4, 2}, {0, 4, 2}});
    line.vertices.front().grading = {GeoPoint2D(0.5, 0), GeoPoint2D(1, 0.25)};
    std::list<QorContourPtr> contours = contoursOf({line}, true);
    ASSERT_EQ(1u, contours.size());
    std::vector<QorPointPtr> const& points = contours.front()->points();
    ASSERT_EQ(5u, points.size());
    EXPECT_EQ(points.front()->grading, points.back()->grading);
}

// A run's ends coincide when they lie at most 1e-12 apart in x and in y (either sign): the
// run is closed, its middle point turns and two curves meet there; a hair farther apart in
// either direction it is one open curve through every control point.
TEST(PlotContourList, ARunClosesWithinATrillionthOfItsStart)
{
    struct Case
    {
        double dx, dy;
        bool closed;
    };
    const Case cases[] = {
        {1e-12, 0.0, true},   {-1e-12, 0.0, true}, {0.0, 1e-12, true},  {0.0, -1e-12, true},
        {1e-12, 1e-12, true}, {2e-12, 0.0, false}, {-2e-12, 0.0, false}, {0.0, 2e-12, false},
        {0.0, -2e-12, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "end " << c.dx << ", " << c.dy << " from the start");
        std::list<QorContourPtr> contours =
            contoursOf({polyline({{0, 0, 1}, {1, 1, 2}, {0, 2, 2}, {-1, 1, 2}, {c.dx, c.dy, 1}})});
        ASSERT_EQ(1u, contours.size());
        QorContour const& contour = *contours.front();
        ASSERT_EQ(5u, contour.points().size());
        EXPECT_EQ(c.closed ? 1 : 2, int(contour.points()[2]->category()));
        EXPECT_EQ(c.closed ? 2u : 1u, contour.curves().size());
    }
}

// A closed boundary of one anchor turns its middle control point (the third of four), so
// that two curves meet there: from the anchor to it and back.
TEST(PlotRecordPieces, ARingOfOneAnchorTurnsItsMiddleControlPoint)
{
    PattFileMaths maths(ImpExpPlot);
    std::vector<DxfPieces> records(1);
    records[0].boundary[0] =
        polyline({{0, 0, 1}, {4, -2, 2}, {8, 0, 2}, {8, 6, 2}, {4, 8, 2}, {0, 0, 1}});
    RuleTable rules;
    DocumentPat built;
    maths.addRecordPieces(built, records, rules, false);
    ASSERT_EQ(1, built.pieces().size());
    ASSERT_EQ(1, built.pieces()[0]->group()->gabarits().size());
    std::vector<CurveObject*> const& curves = built.pieces()[0]->group()->gabarits().front()->curves();
    ASSERT_EQ(2u, curves.size());
    for (CurveObject const* curve : curves) {
        CDbPointQOR const* turn = curve->getStartPoint()->x() == 0.0 ? curve->getEndPoint() : curve->getStartPoint();
        EXPECT_EQ(8.0, turn->x());
        EXPECT_EQ(6.0, turn->y());
    }
}

// A plotted ring of 36 gentle corners round a circle (radius 5, 10 degrees apart, the first
// at (5, 0) and repeated at the end) is marked smooth but at its ends. With one other point
// before the repeat, the middle of its curve points turns: the 18th of 35 (the one at
// (-5, 0)), or, when the first point is a curve point already (so the second stays plain),
// the 18th of the first and the 34 after the second, again (-5, 0). A notch at the 10th
// corner leaves it and its neighbours plain: four such points, and none turns.
TEST(PlotRecordPieces, APlottedRingTurnsTheMiddleOfItsCurvePointsWhenOneOtherPointLeavesIt)
{
    struct Case
    {
        const char* name;
        int firstType;
        int notchAt;
        int turnPoints;
        bool oppositeTurns;
    };
    const Case cases[] = {
        {"all plain", Point::PlainPoint, -1, 2, true},
        {"first a curve point", Point::CurvePoint, -1, -1, true},
        {"a notch", Point::PlainPoint, 9, 4, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vertex> ring;
        for (int k = 0; k <= 36; ++k) {
            double const angle = 2.0 * M_PI * (k % 36) / 36.0;
            int const type = k == 0 ? c.firstType : k == c.notchAt ? int(Point::Notch) : int(Point::PlainPoint);
            ring.push_back({5.0 * std::cos(angle), 5.0 * std::sin(angle), type});
        }
        PattFileMaths maths(ImpExpPlot);
        std::vector<DxfPieces> records(1);
        records[0].boundary[0] = polyline(ring);
        RuleTable rules;
        DocumentPat built;
        maths.addRecordPieces(built, records, rules, true);
        ASSERT_EQ(1, built.pieces().size());
        GabaritObject const* contour = built.pieces()[0]->group()->getFirstGabarit();
        ASSERT_NE(nullptr, contour);
        int turns = 0;
        int opposite = -1;
        int next = -1;
        double const nextX = 5.0 * std::cos(2.0 * M_PI * 19 / 36.0);
        double const nextY = 5.0 * std::sin(2.0 * M_PI * 19 / 36.0);
        for (CDbPointQOR const* point : contour->points()) {
            turns += point->type() == CDbPointQOR::TurnPoint ? 1 : 0;
            if (std::fabs(point->x() + 5.0) < 1e-9 && std::fabs(point->y()) < 1e-9)
                opposite = point->type();
            if (std::fabs(point->x() - nextX) < 1e-9 && std::fabs(point->y() - nextY) < 1e-9)
                next = point->type();
        }
        if (c.turnPoints >= 0)
            EXPECT_EQ(c.turnPoints, turns);
        EXPECT_EQ(c.oppositeTurns ? int(CDbPointQOR::TurnPoint) : int(CDbPointQOR::CurveInnerPoint), opposite);
        EXPECT_EQ(int(CDbPointQOR::CurveInnerPoint), next);
    }
}
