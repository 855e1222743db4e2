#include "CreateRuffledCollarCommand.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPieceInfo.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorCore/QorApplication.h>
#include <Shapebase/ViewFilter.h>
#include <TestSupport/DocumentBuilders.h>

#include <QUndoStack>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace QorSystem;
using QorSystem::Testing::addSquare;

namespace {

class CreateRuffledCollarCommandTest : public testing::Test
{
protected:
    void SetUp() override { QorApplication::instance()->clearMessages(); }

    CreateRuffledCollarCommand* create(double gap, double length = 10.0, double height = 2.0, bool internal = false,
                                       bool piecesView = false)
    {
        band = CollarObjectPat();
        band.length = length;
        band.height = height;
        band.gap = gap;
        CollarObjectPat::getHeYeLingPointShape2(&band.firstEdge, &band.secondEdge, GeoPoint2D(5, 5), height / 2, gap,
                                                length, 0.0, 0);
        return CreateRuffledCollarCommand::create(document, ViewFilter(), band.firstEdge, band.secondEdge, 0.07,
                                                  piecesView, internal, &band);
    }

    // Pushes the command and answers the group of the piece it added or changed.
    CDbGroupObject* pushed(CreateRuffledCollarCommand* command)
    {
        EXPECT_NE(nullptr, command);
        if (!command)
            return nullptr;
        document->undoStack()->push(command);
        return command->modifiedPiece()->group();
    }

    // The group of an internal piece made of hand-made edges for a band of height 2.
    CDbGroupObject* handMade(std::vector<GeoPoint2D> const& first, std::vector<GeoPoint2D> const& second,
                             double length, double gap)
    {
        band.length = length;
        band.height = 2.0;
        band.gap = gap;
        return pushed(CreateRuffledCollarCommand::create(document, ViewFilter(), first, second, 0.07, false, true, &band));
    }

    // Curves per edge: one per point triple.
    int curvesPerEdge() const { return int(band.firstEdge.size() - 1) / 2; }

    DocumentPatPtr document = boost::make_shared<DocumentPat>();
    CollarObjectPat band;
};

TEST_F(CreateRuffledCollarCommandTest, GapTooSmallWarnsAndAddsNothing)
{
    EXPECT_EQ(nullptr, create(0.01));
    ASSERT_EQ(1u, QorApplication::instance()->messages().size());
    QorApplication::Message const& message = QorApplication::instance()->messages().front();
    EXPECT_EQ(QorApplication::Message::Warning, message.kind);
    EXPECT_EQ(QStringLiteral("Gap must be 0 or more than 0.015."), message.text);
    EXPECT_TRUE(message.detail.isEmpty());
    EXPECT_TRUE(document->pieces().isEmpty());
}

TEST_F(CreateRuffledCollarCommandTest, GapZeroOrAtLeastTheSmallestIsAccepted)
{
    for (double gap : {0.0, 1e-13, 0.015, 0.5}) {
        CollarObjectPat fresh;
        band = fresh;
        CreateRuffledCollarCommand* command = create(gap);
        ASSERT_NE(nullptr, command) << gap;
        EXPECT_EQ(QStringLiteral("Add Ruffle"), command->text());
        delete command;
    }
    EXPECT_TRUE(QorApplication::instance()->messages().empty());
}

TEST_F(CreateRuffledCollarCommandTest, UndoAndRedoExchangeTheNewPiece)
{
    QUndoStack* stack = document->undoStack();
    CreateRuffledCollarCommand* command = create(0.0);
    ASSERT_NE(nullptr, command);
    stack->push(command);
    ASSERT_EQ(1, document->pieces().size());
    PiecePatPtr piece = document->pieces().front();
    EXPECT_EQ(piece, command->modifiedPiece());
    stack->undo();
    EXPECT_TRUE(document->pieces().isEmpty());
    stack->redo();
    ASSERT_EQ(1, document->pieces().size());
    EXPECT_EQ(piece, document->pieces().front());
}

TEST_F(CreateRuffledCollarCommandTest, RefusesMissingDocumentOrBandAndMalformedEdges)
{
    std::vector<GeoPoint2D> three(3), four(4);
    EXPECT_EQ(nullptr, CreateRuffledCollarCommand::create(DocumentPatPtr(), ViewFilter(), three, three, 0.07, false,
                                                          false, &band));
    EXPECT_EQ(nullptr, CreateRuffledCollarCommand::create(document, ViewFilter(), four, four, 0.07, false, false, &band));
    EXPECT_EQ(nullptr, CreateRuffledCollarCommand::create(document, ViewFilter(), three, four, 0.07, false, false, &band));
    // Sound edges without a band: refused, never read.
    EXPECT_EQ(nullptr, CreateRuffledCollarCommand::create(document, ViewFilter(), three, three, 0.07, false, false,
                                                          nullptr));
    EXPECT_TRUE(document->pieces().isEmpty());
}

TEST_F(CreateRuffledCollarCommandTest, GapRulesAndTestLength)
{
    // 3 * 2 * 3.1415926 / 2 = 9.4247778
    EXPECT_NEAR(9.4247778, CreateRuffledCollarCommand::testLength(2.0), 1e-9);
    EXPECT_FALSE(9.42 > CreateRuffledCollarCommand::testLength(2.0));
    EXPECT_TRUE(9.43 > CreateRuffledCollarCommand::testLength(2.0));
    EXPECT_TRUE(CreateRuffledCollarCommand::gapCountsAsZero(-1e-12));
    EXPECT_FALSE(CreateRuffledCollarCommand::gapCountsAsZero(2e-12));
    EXPECT_TRUE(CreateRuffledCollarCommand::gapRefused(0.0149));
    // Each bound a hair on each side.
    EXPECT_FALSE(9.4247777 > CreateRuffledCollarCommand::testLength(2.0));
    EXPECT_TRUE(9.4247779 > CreateRuffledCollarCommand::testLength(2.0));
    EXPECT_TRUE(CreateRuffledCollarCommand::gapCountsAsZero(1e-12));
    EXPECT_FALSE(CreateRuffledCollarCommand::gapCountsAsZero(-1.000001e-12));
    EXPECT_FALSE(CreateRuffledCollarCommand::gapRefused(1e-12));
    EXPECT_TRUE(CreateRuffledCollarCommand::gapRefused(1.000001e-12));
    EXPECT_TRUE(CreateRuffledCollarCommand::gapRefused(-0.5));
    EXPECT_TRUE(CreateRuffledCollarCommand::gapRefused(0.014999999));
    EXPECT_FALSE(CreateRuffledCollarCommand::gapRefused(0.015000001));
    EXPECT_FALSE(CreateRuffledCollarCommand::gapRefused(0.015));
    EXPECT_FALSE(CreateRuffledCollarCommand::gapRefused(0.0));
}

bool near(GeoPoint2D const& a, GeoPoint2D const& b)
{
    return std::fabs(a.x() - b.x()) < 1e-9 && std::fabs(a.y() - b.y()) < 1e-9;
}

// The group's straight line from a point at `from`, or null.
LineObject const* straightLineFrom(CDbGroupObject const& group, GeoPoint2D const& from)
{
    for (LineObject const* line : group.lines()) {
        if (!line->getCurve() && near(line->getV1()->position(), from))
            return line;
    }
    return nullptr;
}

TEST_F(CreateRuffledCollarCommandTest, GapOfTheSmallestSizeClosesTheBandAtItsEnds)
{
    // Internal segments without a selected piece: a new piece whose lines stay lines.
    CDbGroupObject* group = pushed(create(0.015, 10.0, 2.0, true));
    ASSERT_NE(nullptr, group);
    EXPECT_TRUE(group->gabarits().isEmpty());
    LineObject const* atStart = straightLineFrom(*group, band.firstEdge.front());
    LineObject const* atEnd = straightLineFrom(*group, band.secondEdge.back());
    ASSERT_NE(nullptr, atStart);
    ASSERT_NE(nullptr, atEnd);
    EXPECT_TRUE(near(band.secondEdge.front(), atStart->getV2()->position()));
    EXPECT_TRUE(near(band.firstEdge.back(), atEnd->getV2()->position()));
}

TEST_F(CreateRuffledCollarCommandTest, CurvesOfTheFirstEdgeOnTheSecondAreDropped)
{
    struct Case
    {
        double gap, length;
        int droppedFromFirstEdge;
    };
    // Height 2: T = 9.4247778. Up to T the first edge runs its first two rings, at 9.43 one
    // curve of the third ring lies on the second edge's first curve; at 30 every first-edge
    // curve after the first two rings (four curves a ring) lies on the second edge.
    Case const cases[] = {
        {0.0, 9.42, 0}, {0.0, 9.43, 1}, {0.5, 9.0, 0}, {0.0, 30.0, -8},
    };
    for (Case const& c : cases) {
        document = boost::make_shared<DocumentPat>();
        CDbGroupObject* group = pushed(create(c.gap, c.length, 2.0, true));
        ASSERT_NE(nullptr, group);
        int curves = curvesPerEdge();
        int keptFirst = c.droppedFromFirstEdge >= 0 ? curves - c.droppedFromFirstEdge : -c.droppedFromFirstEdge;
        EXPECT_EQ(curves + keptFirst + 2, group->lines().size()) << c.gap << " " << c.length;
        EXPECT_EQ(curves + keptFirst, group->curves().size()) << c.length;
    }
}

TEST_F(CreateRuffledCollarCommandTest, JoinedEndFallsBackToTheLastPointOfTheFirstEdgeInThePiece)
{
    // At 9.43 the last first-edge curve is dropped; its end lies 0.005 from the second edge's
    // first point, which is also where the last kept curve ends (the third ring's start).
    CDbGroupObject* group = pushed(create(0.0, 9.43, 2.0, true));
    ASSERT_NE(nullptr, group);
    LineObject const* atEnd = straightLineFrom(*group, band.secondEdge.back());
    ASSERT_NE(nullptr, atEnd);
    GeoPoint2D thirdRingStart = band.firstEdge[16];
    EXPECT_TRUE(near(thirdRingStart, atEnd->getV2()->position()));
    EXPECT_TRUE(group->isGroupVector(atEnd->getV2()));
    // The band's first point is a point of the piece: the start line begins there.
    LineObject const* atStart = straightLineFrom(*group, band.firstEdge.front());
    ASSERT_NE(nullptr, atStart);
    EXPECT_TRUE(near(band.secondEdge.front(), atStart->getV2()->position()));
}

TEST_F(CreateRuffledCollarCommandTest, WideJoinedBandEndsOnTheTurnBeforeAndKeepsItsContour)
{
    // Without a gap the band's end lies on the turn before, but that turn is a chain of curves
    // through points whole degrees apart: by hand, such a curve and its eight chords stray from
    // the circle by up to about 0.3% of the radius (0.18 at the radius 97.5 of the first case,
    // 0.10 at 56.4 in the second), more than the tolerance of 0.07.
    struct Case
    {
        double length, height;
    };
    Case const cases[] = {{30000.0, 1.0}, {50000.0, 0.2}};
    for (Case const& c : cases) {
        document = boost::make_shared<DocumentPat>();
        CDbGroupObject* group = pushed(create(0.0, c.length, c.height, true));
        ASSERT_NE(nullptr, group);
        GeoPoint2D lastA = band.firstEdge.back(), lastB = band.secondEdge.back();
        LineObject const* atEnd = straightLineFrom(*group, lastB);
        ASSERT_NE(nullptr, atEnd) << c.length;
        // The closing line runs on along the band's end, one height inwards, and stops on a
        // line of the piece, not on a point of its own.
        GeoPoint2D end = atEnd->getV2()->position();
        GeoPoint2D along = lastA - lastB, to = end - lastB;
        EXPECT_NEAR(0.0, (along.x() * to.y() - along.y() * to.x()) / c.height, 1e-6) << c.length;
        EXPECT_LT(end.distance(lastA), 0.004 * lastA.distance(GeoPoint2D(5, 5))) << c.length;
        int linesThrough = 0;
        for (LineObject const* line : group->lines()) {
            std::vector<CDbPointQOR*> points = line->points();
            linesThrough += std::count(points.begin(), points.end(), atEnd->getV2());
        }
        EXPECT_EQ(2, linesThrough) << c.length;

        // As a new piece: the outer turn, closed by that line, is the contour.
        document = boost::make_shared<DocumentPat>();
        group = pushed(create(0.0, c.length, c.height, false, true));
        ASSERT_NE(nullptr, group);
        ASSERT_EQ(1, group->gabarits().size()) << c.length;
        std::vector<CDbPointQOR*> const& contour = group->getFirstGabarit()->points();
        EXPECT_TRUE(std::any_of(contour.begin(), contour.end(),
                                [&](CDbPointQOR const* p) { return near(lastB, p->position()); }))
            << c.length;
        EXPECT_TRUE(group->hasOwnGrainLine());
    }
}

TEST_F(CreateRuffledCollarCommandTest, LongJoinedBandsEndOnTheTurnBeforeAndKeepTheirContour)
{
    // On a long band the chords of the turn before pass inside its circle by more than the
    // band's height (0.3% of radii of 1000 and 1950 is 3 and 6), and the closing line still
    // ends on that turn.
    for (double length : {1.3e6, 6e6}) {
        document = boost::make_shared<DocumentPat>();
        CDbGroupObject* group = pushed(create(0.0, length, 2.0, false, true));
        ASSERT_NE(nullptr, group);
        ASSERT_EQ(1, group->gabarits().size()) << length;
        std::vector<CDbPointQOR*> const& contour = group->getFirstGabarit()->points();
        GeoPoint2D lastB = band.secondEdge.back();
        EXPECT_TRUE(std::any_of(contour.begin(), contour.end(),
                                [&](CDbPointQOR const* p) { return near(lastB, p->position()); }))
            << length;
    }
}

TEST_F(CreateRuffledCollarCommandTest, OverlapDropsACurveOnlyOnABandLongerThanItsFirstTurn)
{
    // Hand-made edges: the first first-edge curve lies within the second edge's one curve
    // without being equal to it; the next one leads away. Height 2: T = 9.4247778.
    std::vector<GeoPoint2D> second{GeoPoint2D(0, 0), GeoPoint2D(1, 0), GeoPoint2D(2, 0)};
    std::vector<GeoPoint2D> first{GeoPoint2D(0.5, 0), GeoPoint2D(1, 0), GeoPoint2D(1.5, 0), GeoPoint2D(1.5, 1),
                                  GeoPoint2D(1.5, 2)};
    for (double length : {9.0, 10.0}) {
        document = boost::make_shared<DocumentPat>();
        CDbGroupObject* group = handMade(first, second, length, 0.5);
        ASSERT_NE(nullptr, group);
        EXPECT_EQ(length > 9.4247778 ? 4 : 5, group->lines().size()) << length;
        // The curve that leads away stays; only the one within the second edge's may go.
        bool leadingAway = false, within = false;
        for (LineObject const* line : group->lines()) {
            leadingAway = leadingAway || (line->getCurve() && near(line->getV1()->position(), GeoPoint2D(1.5, 0)));
            within = within || (line->getCurve() && near(line->getV1()->position(), GeoPoint2D(0.5, 0)));
        }
        EXPECT_TRUE(leadingAway) << length;
        EXPECT_EQ(length < 9.4247778, within) << length;
    }
}

TEST_F(CreateRuffledCollarCommandTest, AnEqualCurveIsDroppedOnABandOfAnyLength)
{
    // Hand-made edges: the first first-edge curve equals the second edge's second curve (it
    // also starts on the end of the first, which it does not overlap); the next one leads
    // away. Equal curves go whatever the length, below T = 9.4247778 too.
    std::vector<GeoPoint2D> second{GeoPoint2D(0, 0), GeoPoint2D(1, 0), GeoPoint2D(2, 0), GeoPoint2D(3, 0),
                                   GeoPoint2D(4, 0)};
    std::vector<GeoPoint2D> first{GeoPoint2D(2, 0), GeoPoint2D(3, 0), GeoPoint2D(4, 0), GeoPoint2D(4, 1),
                                  GeoPoint2D(4, 2)};
    for (double length : {9.0, 10.0}) {
        document = boost::make_shared<DocumentPat>();
        CDbGroupObject* group = handMade(first, second, length, 0.5);
        ASSERT_NE(nullptr, group);
        // Two second-edge curves, the first-edge curve leading away and two closing lines.
        EXPECT_EQ(5, group->lines().size()) << length;
        EXPECT_EQ(3, group->curves().size()) << length;
    }
}

TEST_F(CreateRuffledCollarCommandTest, JoinedEndOnTheBandsFirstPointGivesWayToTheFirstEdge)
{
    // The last first-edge curve is dropped (no gap, longer than T); its end lies 0.03 from the
    // second edge's first point, so the closing line goes to the first edge's last point
    // in the piece instead.
    std::vector<GeoPoint2D> second{GeoPoint2D(0, 0), GeoPoint2D(1, 1), GeoPoint2D(2, 0)};
    std::vector<GeoPoint2D> first{GeoPoint2D(0, 3), GeoPoint2D(1, 4), GeoPoint2D(2, 3), GeoPoint2D(1, 1.5),
                                  GeoPoint2D(0.03, 0)};
    CDbGroupObject* group = handMade(first, second, 10.0, 0.0);
    ASSERT_NE(nullptr, group);
    LineObject const* atEnd = straightLineFrom(*group, GeoPoint2D(2, 0));
    ASSERT_NE(nullptr, atEnd);
    EXPECT_EQ(GeoPoint2D(2, 3), atEnd->getV2()->position());
    LineObject const* atStart = straightLineFrom(*group, GeoPoint2D(0, 3));
    ASSERT_NE(nullptr, atStart);
    EXPECT_EQ(GeoPoint2D(0, 0), atStart->getV2()->position());
    // The dropped curve's end is not in the piece.
    for (CDbPointQOR const* p : group->vectors())
        EXPECT_NE(GeoPoint2D(0.03, 0), p->position());
}

TEST_F(CreateRuffledCollarCommandTest, JoinedEndWithNoPointNearTakesTheFootOnTheNearestStep)
{
    // The one first-edge curve is dropped (no gap, longer than T); its end lies 0.03 above the
    // straight second edge, midway between two of its points (a quarter apart), so the closing
    // line ends on a point put in straight below it.
    std::vector<GeoPoint2D> second{GeoPoint2D(0, 0), GeoPoint2D(1, 0), GeoPoint2D(2, 0), GeoPoint2D(3, 0),
                                   GeoPoint2D(4, 0)};
    std::vector<GeoPoint2D> first{GeoPoint2D(0, 5), GeoPoint2D(0.5, 3), GeoPoint2D(1.125, 0.03)};
    CDbGroupObject* group = handMade(first, second, 10.0, 0.0);
    ASSERT_NE(nullptr, group);
    LineObject const* atEnd = straightLineFrom(*group, GeoPoint2D(4, 0));
    ASSERT_NE(nullptr, atEnd);
    EXPECT_NEAR(1.125, atEnd->getV2()->position().x(), 1e-9);
    EXPECT_NEAR(0.0, atEnd->getV2()->position().y(), 1e-9);
    EXPECT_TRUE(group->isGroupVector(atEnd->getV2()));
}

TEST_F(CreateRuffledCollarCommandTest, FirstEdgeCurvesWithinTheOverlapDistanceOfTheSecondAreDropped)
{
    // A band without a gap, closed straight (as with a gap), its first edge moved off the
    // second by less than the overlap distance of 0.015: the same first-edge curves are dropped
    // as where it lies on the second edge (all after the first two rings but for the partial
    // last one), wherever on the spiral they lie. Moved further, none is.
    struct Case
    {
        double length, a, dx, dy;
        bool dropped;
    };
    // Half heights of 1 and of 0.1 (turns ten times closer, a shift a tenth of their spacing).
    Case const cases[] = {{3000.0, 1.0, 0.012, 0.006, true},    {3e5, 1.0, 0.012, 0.006, true},
                          {3e5, 1.0, -0.006, 0.0135, true},     {3e5, 1.0, 0.0, -0.0145, true},
                          {3e5, 1.0, 0.0106, -0.0106, true},    {3000.0, 1.0, 0.02, 0.0, false},
                          {30000.0, 0.1, 0.0145, 0.0, true},     {30000.0, 0.1, -0.0145, 0.0, true},
                          {30000.0, 0.1, 0.0, 0.0145, true},     {30000.0, 0.1, 0.0, -0.0145, true}};
    auto curvesKept = [this](double length, double a, double dx, double dy) {
        document = boost::make_shared<DocumentPat>();
        band = CollarObjectPat();
        EXPECT_TRUE(CollarObjectPat::getHeYeLingPointShape2(&band.firstEdge, &band.secondEdge, GeoPoint2D(5, 5), a, 0.0,
                                                            length, 0.0, 0));
        for (GeoPoint2D& p : band.firstEdge)
            p = GeoPoint2D(p.x() + dx, p.y() + dy);
        CDbGroupObject* group = handMade(band.firstEdge, band.secondEdge, length, 0.5);
        return group ? group->curves().size() : -1;
    };
    for (Case const& c : cases) {
        int const onTheSecondEdge = curvesKept(c.length, c.a, 0.0, 0.0);
        int const moved = curvesKept(c.length, c.a, c.dx, c.dy);
        int const curves = curvesPerEdge();
        EXPECT_EQ(curves + 9, onTheSecondEdge) << c.length;
        EXPECT_EQ(c.dropped ? onTheSecondEdge : 2 * curves, moved) << c.length << " " << c.dx << " " << c.dy;
    }
}

TEST_F(CreateRuffledCollarCommandTest, NewPieceTakesTheClosedBandAsContourAndPieceInformation)
{
    document->setName(QStringLiteral("Blouse"));
    CDbGroupObject* group = pushed(create(0.5, 9.0, 2.0, false, true));
    ASSERT_NE(nullptr, group);
    // A band with a gap is one ring: both edges and the two closing lines.
    ASSERT_EQ(1, group->gabarits().size());
    GabaritObject const* contour = group->getFirstGabarit();
    EXPECT_EQ(group->vectors().size(), contour->pointCount());
    EXPECT_EQ(2 * curvesPerEdge(), int(contour->curves().size()));
    // Every end point of the band is a turn point (type 1).
    for (CurveObject const* curve : contour->curves()) {
        EXPECT_EQ(1, int(curve->getStartPoint()->type()));
        EXPECT_EQ(1, int(curve->getEndPoint()->type()));
    }
    EXPECT_TRUE(group->lines().isEmpty());
    EXPECT_TRUE(group->isPiece());
    EXPECT_TRUE(group->isSelected());
    EXPECT_EQ(QStringLiteral("Blouse"), group->pieceInfo()->patternNumber);
    EXPECT_TRUE(group->hasOwnGrainLine());

    // Outside the pieces view: the contour, but no piece information.
    document = boost::make_shared<DocumentPat>();
    group = pushed(create(0.5, 9.0, 2.0, false, false));
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(1, group->gabarits().size());
    EXPECT_FALSE(group->isPiece());
    EXPECT_FALSE(group->hasOwnGrainLine());
}

TEST_F(CreateRuffledCollarCommandTest, InternalSegmentsGoIntoACopyOfTheSelectedPiece)
{
    PiecePatPtr square = addSquare(*document, 0.0, 0.0, 20.0);
    square->group()->setSelected(true);
    int squareLines = square->group()->lines().size();
    CreateRuffledCollarCommand* command = create(0.5, 9.0, 2.0, true);
    ASSERT_NE(nullptr, command);
    ASSERT_EQ(1, command->beforePieces().size());
    EXPECT_EQ(square, command->beforePieces().front());
    PiecePatPtr copy = command->modifiedPiece();
    ASSERT_NE(square, copy);
    document->undoStack()->push(command);
    ASSERT_EQ(1, document->pieces().size());
    CDbGroupObject* group = document->pieces().front()->group();
    EXPECT_EQ(1, group->gabarits().size());
    EXPECT_EQ(squareLines + 2 * curvesPerEdge() + 2, group->lines().size());
    document->undoStack()->undo();
    ASSERT_EQ(1, document->pieces().size());
    EXPECT_EQ(squareLines, document->pieces().front()->group()->lines().size());
    document->undoStack()->redo();
    EXPECT_EQ(squareLines + 2 * curvesPerEdge() + 2, document->pieces().front()->group()->lines().size());
}

TEST_F(CreateRuffledCollarCommandTest, TheBandsPointsInAGradedPieceGetAZeroOffsetForEverySize)
{
    PiecePatPtr square = addSquare(*document, 0.0, 0.0, 20.0);
    square->group()->setSizeCount(3);
    square->group()->setSelected(true);
    QList<CDbPointQOR*> const corners = square->group()->vectors();
    CDbGroupObject* group = pushed(create(0.5, 9.0, 2.0, true));
    ASSERT_NE(nullptr, group);
    int bandPoints = 0;
    for (CDbPointQOR const* point : group->vectors()) {
        bool const corner = std::any_of(corners.begin(), corners.end(), [point](CDbPointQOR const* c) {
            return c->position().distance(point->position()) < 1e-9;
        });
        if (corner)
            continue;
        ++bandPoints;
        ASSERT_EQ(3u, point->gradingCount());
        for (int size = 0; size < 3; ++size) {
            EXPECT_EQ(0.0, point->delta(size).x());
            EXPECT_EQ(0.0, point->delta(size).y());
        }
    }
    EXPECT_GE(bandPoints, int(band.firstEdge.size() + band.secondEdge.size()));
}

TEST_F(CreateRuffledCollarCommandTest, RefusedPropagationGivesNoCommand)
{
    PiecePatPtr square = addSquare(*document, 0.0, 0.0, 20.0);
    square->group()->setSelected(true);
    QorUndoCommand::setPropagationRefused(true);
    CreateRuffledCollarCommand* command = create(0.5, 9.0, 2.0, true);
    QorUndoCommand::setPropagationRefused(false);
    EXPECT_EQ(nullptr, command);
    ASSERT_EQ(1, document->pieces().size());
    EXPECT_EQ(square, document->pieces().front());
    EXPECT_EQ(0, square->group()->lines().size());
}

TEST_F(CreateRuffledCollarCommandTest, LockedSelectionShowsTheReportAndAddsANewPieceWithoutContour)
{
    PiecePatPtr square = addSquare(*document, 0.0, 0.0, 20.0);
    square->group()->setSelected(true);
    square->group()->setLockGroup(true);
    CDbGroupObject* group = pushed(create(0.5, 9.0, 2.0, true));
    ASSERT_NE(nullptr, group);
    EXPECT_NE(square->group(), group);
    EXPECT_EQ(2, document->pieces().size());
    EXPECT_TRUE(group->gabarits().isEmpty());
    EXPECT_EQ(2 * curvesPerEdge() + 2, group->lines().size());
    ASSERT_EQ(1u, QorApplication::instance()->messages().size());
    EXPECT_TRUE(QorApplication::instance()->messages().front().text.contains(QStringLiteral("Square")));

    // An unselected piece is not looked at: nothing to report.
    QorApplication::instance()->clearMessages();
    square->group()->setSelected(false);
    EXPECT_NE(nullptr, pushed(create(0.5, 9.0, 2.0, true)));
    EXPECT_TRUE(QorApplication::instance()->messages().empty());
}

// Any piece, a clone too, must be unlocked to take the ruffle: a locked clone is no target,
// an unlocked one is.
TEST_F(CreateRuffledCollarCommandTest, ALockedCloneIsNoTarget)
{
    PiecePatPtr master = addSquare(*document, 0.0, 0.0, 20.0);
    PiecePatPtr clone = addSquare(*document, 40.0, 0.0, 20.0);
    clone->group()->setCloneOf(master->group());
    master->group()->setSelected(false);
    clone->group()->setSelected(true);
    clone->group()->setLockGroup(true);
    CreateRuffledCollarCommand* command = create(0.5, 9.0, 2.0, true);
    ASSERT_NE(nullptr, command);
    ASSERT_EQ(1, command->beforePieces().size());
    EXPECT_EQ(PiecePatPtr(), command->beforePieces().front()) << "a new piece, no piece before";
    EXPECT_EQ(1u, QorApplication::instance()->messages().size());
    delete command;

    QorApplication::instance()->clearMessages();
    clone->group()->setLockGroup(false);
    command = create(0.5, 9.0, 2.0, true);
    ASSERT_NE(nullptr, command);
    ASSERT_EQ(1, command->beforePieces().size());
    EXPECT_EQ(clone, command->beforePieces().front());
    EXPECT_TRUE(QorApplication::instance()->messages().empty());
    delete command;
}

TEST_F(CreateRuffledCollarCommandTest, CommandWithoutPiecesHasNoModifiedPiece)
{
    CreateRuffledCollarCommand command(document);
    EXPECT_EQ(PiecePatPtr(), command.modifiedPiece());
}

TEST(RuffleCurves, EqualityAndOverlap)
{
    CDbPointQOR a(0, 0), b(2, 0), a2(0, 0.00005), b2(2, 0.00005), far(0, 1);
    CurveObjectPAT curve(&a, GeoPoint2D(1, 1), &b);
    CurveObjectPAT close(&a2, GeoPoint2D(1, 1.00005), &b2);
    CurveObjectPAT reversed(&b, GeoPoint2D(1, 1), &a);
    CurveObjectPAT other(&far, GeoPoint2D(1, 1), &b);
    EXPECT_TRUE(curve == close);
    EXPECT_FALSE(curve == reversed);
    EXPECT_FALSE(curve == other);
    EXPECT_TRUE(testCurveOverlap(&curve, &reversed));
    EXPECT_FALSE(testCurveOverlap(&other, &curve));
    EXPECT_FALSE(testCurveOverlap(&curve, nullptr));
    // Within 0.015 of the other curve, and not.
    CDbPointQOR c(0.5, 0.014), d(1.5, 0.014), e(0.5, 0.016);
    CurveObjectPAT inside(&c, GeoPoint2D(1, 0.014), &d);
    CurveObjectPAT outside(&e, GeoPoint2D(1, 0.014), &d);
    CDbPointQOR s(0, 0), t(2, 0);
    CurveObjectPAT straight(&s, GeoPoint2D(1, 0), &t);
    EXPECT_TRUE(testCurveOverlap(&inside, &straight));
    EXPECT_FALSE(testCurveOverlap(&outside, &straight));
    // The end point counts as well: a's end a hair within 0.015 of b's end, and a hair beyond.
    CDbPointQOR nearEnd(1.986, 0), farEnd(1.984, 0);
    CurveObjectPAT shortNear(&s, GeoPoint2D(0.993, 0), &nearEnd);
    CurveObjectPAT shortFar(&s, GeoPoint2D(0.992, 0), &farEnd);
    EXPECT_TRUE(testCurveOverlap(&straight, &shortNear));
    EXPECT_FALSE(testCurveOverlap(&straight, &shortFar));
}

TEST(RuffleCurves, EqualityHoldsWithin6e05OnEachOfTheThreePoints)
{
    CDbPointQOR a(0, 0), b(2, 0);
    CurveObjectPAT curve(&a, GeoPoint2D(1, 1), &b);
    CDbPointQOR a1(0.000059, -0.000059), b1(2.000059, 0.000059);
    CurveObjectPAT inside(&a1, GeoPoint2D(0.999941, 1.000059), &b1);
    EXPECT_TRUE(curve == inside);
    CDbPointQOR a2(0.000061, 0), b2(2, -0.000061);
    CurveObjectPAT startOff(&a2, GeoPoint2D(1, 1), &b);
    CurveObjectPAT endOff(&a, GeoPoint2D(1, 1), &b2);
    CurveObjectPAT controlOff(&a, GeoPoint2D(1, 1.000061), &b);
    EXPECT_FALSE(curve == startOff);
    EXPECT_FALSE(curve == endOff);
    EXPECT_FALSE(curve == controlOff);
}

} // namespace
