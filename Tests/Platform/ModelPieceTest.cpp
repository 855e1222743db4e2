/*
 * Exercises the piece model from building to undo: outlines given as QorContour, QorPoint and
 * QorCurve go in through a piece's editor and come back as contours, lines, curves and points of
 * its group. Most tests use a fixture that sets up a graded document with one piece in it, then
 * compare the group's objects by position, type or identity. Others copy the piece, change the
 * copy and check that the original stays as it was, or push commands and follow the document's
 * list and its plan together. The tests at the end work on bare groups, points and curves without
 * a document.
 */
#include <TestSupport/DocumentBuilders.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbInternalDart.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/GradationData.h>
#include <QorConjoin/LineObject.h>
#include <QorConjoin/TextQOR.h>
#include <QorConjoin/t_Plan.h>
#include <Shapebase/GradingNest.h>
#include <Shapebase/PieceEditor.h>
#include <Shapebase/QorUndoCommand.h>

#include <QUndoStack>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

using namespace QorSystem;
using Testing::deltaOf;

namespace {

// Finds a point by its base position, not the one it has in the size being shown, so the lookup
// works on a group in any size. The first match wins, and the result is null when no point lies
// there.
CDbPointQOR* pointAt(CDbGroupObject const* group, double x, double y)
{
    for (CDbPointQOR* p : group->vectors()) {
        if (p->basePosition() == GeoPoint2D(x, y))
            return p;
    }
    return nullptr;
}

// Gives each test a fresh graded document with one piece, front, already in it. Tests may
// therefore change, replace or drop any of the three members without affecting one another.
class PieceModel : public testing::Test
{
protected:
    void SetUp() override
    {
        document = Testing::gradedDocument();
        front = Testing::addFront(*document);
        group = front->group();
    }

    DocumentPatPtr document;
    PiecePatPtr front;
    // Taken from front at set-up and not updated afterwards. It still names front's original group
    // after a command has put another piece in the document, which the undo tests use to tell the
    // two apart.
    CDbGroupObjectPAT* group = nullptr;
};

TEST_F(PieceModel, EditorBuildsContourCurveNotchAndFreePoints)
{
    GabaritObject* contour = group->getFirstGabarit();
    ASSERT_NE(nullptr, contour);
    ASSERT_EQ(6, contour->pointCount());
    ASSERT_EQ(1u, contour->curves().size());
    CurveObject* top = contour->curves().front();
    EXPECT_EQ(pointAt(group, 10, 5), top->getStartPoint());
    EXPECT_EQ(pointAt(group, 0, 5), top->getEndPoint());
    // pointNumber counts both ends, so one inner point makes three. Indices start at 1: 1 is the
    // start, 2 the inner point, 3 the end, and 4 is refused with an AssertionError.
    ASSERT_EQ(3, top->pointNumber());
    CDbPointQOR* inner = top->getCurvePointByIndex(2);
    EXPECT_EQ(CDbPointQOR::CurveInnerPoint, inner->type());
    EXPECT_TRUE(contour->isIntermediateInGabaritCurve(inner));
    EXPECT_THROW(top->getCurvePointByIndex(4), AssertionError);

    CDbPointQOR* notch = pointAt(group, 5, 0);
    EXPECT_EQ(PointFeature::SingleNotch, notch->featureCode());
    EXPECT_TRUE(notch->isNotchOriented());
    // The notch sits on the bottom edge at (5, 0), so a positive y points into the piece.
    EXPECT_FLOAT_EQ(1.0f, notch->notchDirectionY());
    EXPECT_EQ(contour, notch->contour());

    ASSERT_EQ(1, group->punchHoles().size());
    EXPECT_EQ(0, group->punchHoles().front()->type());
    ASSERT_EQ(1, group->lines().size());
    EXPECT_TRUE(group->isInALine(group->lines().front()->getV1()));
    // The group has a punch hole and a line, yet no internal points: punch holes are listed apart,
    // and the line's ends count as points of the line.
    EXPECT_TRUE(group->internalPoints().isEmpty());
    EXPECT_EQ(QStringLiteral("SHELL"), group->pieceInfo()->category);
    EXPECT_EQ(2, group->pieceInfo()->quantity);
    EXPECT_TRUE(group->pieceInfo()->paired);
    ASSERT_EQ(2, group->texts().size());
    EXPECT_EQ(QStringLiteral("Front\nCoat"), group->texts()[1]->content());
}

TEST_F(PieceModel, CurveWithoutPointsGetsComputedInnerPoints)
{
    PiecePatPtr piece = PiecePat::create(*document, QStringLiteral("Arc"), false);
    QorContourPtr outline(new QorContour);
    QorPointPtr a(new QorPoint(0, 0, QorPoint::PlainPoint));
    QorPointPtr b(new QorPoint(4, 0, QorPoint::PlainPoint));
    QorPointPtr c(new QorPoint(4, 4, QorPoint::PlainPoint));
    // A V notch after the computed points points into the piece from its own place.
    c->setNotch(0.5, 0.5, PointFeature::VNotch);
    outline->addPoint(a);
    outline->addPoint(b);
    outline->addPoint(c);
    QorCurvePtr bulge(new QorCurve(a, b));
    bulge->control()->set(2, -2);
    outline->addCurve(bulge);
    piece->startEdition()->addContour(outline);

    GabaritObject* contour = piece->group()->getFirstGabarit();
    // The three corners stay and the curve adds its computed points. A curve cut into
    // kGeneratedSteps steps has one inner point fewer than it has steps.
    ASSERT_EQ(3 + CurveObject::kGeneratedSteps - 1, contour->pointCount());
    CurveObject* curve = contour->curves().front();
    EXPECT_TRUE(curve->isGenerated());
    // The middle of the quadratic from (0,0) through control (2,-2) to (4,0).
    CDbPointQOR* middle = curve->getCurvePointByIndex(short(1 + CurveObject::kGeneratedSteps / 2));
    EXPECT_NEAR(2.0, middle->x(), 1e-9);
    EXPECT_NEAR(-1.0, middle->y(), 1e-9);
    // The generated points follow the start in the ring.
    EXPECT_EQ(curve->getCurvePointByIndex(2), contour->points()[1]);
    // The computed points went in after the first corner, so c is still the ring's last point. Its
    // neighbours are therefore b and, round the end of the ring, a.
    CDbPointQOR const* notch = contour->points().back();
    ASSERT_EQ(PointFeature::VNotch, notch->featureCode());
    // Across the chord of its neighbours (4,0) and (0,0), into the ring.
    EXPECT_NEAR(0.0f, notch->notchDirectionX(), 1e-6f);
    // The direction is worked out from the ring: the (0.5, 0.5) given with the notch does not come
    // through, and from (4, 4) the way into the ring is straight down.
    EXPECT_FLOAT_EQ(-1.0f, notch->notchDirectionY());
}

// An outline handed over (moved) builds the same piece as one lent; one that someone else
// still holds keeps every point.
TEST_F(PieceModel, ACurveGivenWithoutItsControlRunsStraightBetweenItsEnds)
{
    QorPointPtr a(new QorPoint(1, 2, QorPoint::PlainPoint));
    QorPointPtr b(new QorPoint(5, -4, QorPoint::PlainPoint));
    QorCurvePtr straight(new QorCurve(a, b));
    EXPECT_EQ(a, straight->p1());
    EXPECT_EQ(b, straight->p2());
    // A new curve puts its control halfway between its ends: ((1 + 5) / 2, (2 - 4) / 2) = (3, -1).
    // A quadratic with its control there has no bulge.
    EXPECT_EQ(GeoPoint2D(3, -1), *straight->control());
    EXPECT_EQ(int(QorPoint::ControlPoint), straight->control()->category());

    PiecePatPtr piece = PiecePat::create(*document, QStringLiteral("Chord"), false);
    QorContourPtr outline(new QorContour);
    outline->addPoint(a);
    outline->addPoint(b);
    outline->addPoint(QorPointPtr(new QorPoint(5, 4, QorPoint::PlainPoint)));
    outline->addCurve(straight);
    piece->startEdition()->addContour(outline);
    CurveObject* curve = piece->group()->getFirstGabarit()->curves().front();
    // Every computed point on the chord from (1,2) to (5,-4): 3x + 2y = 7.
    for (short k = 2; k <= CurveObject::kGeneratedSteps; ++k) {
        // The loop runs over the computed points only: index 1 is the start and kGeneratedSteps +
        // 1 is the end. Both ends satisfy the equation too, as 3 + 4 = 7 and 15 - 8 = 7.
        CDbPointQOR const* inner = curve->getCurvePointByIndex(k);
        EXPECT_NEAR(7.0, 3 * inner->x() + 2 * inner->y(), 1e-9) << k;
    }
}

// Runs the same outline through addContour twice, once with the test's only reference moved in and
// once with a second reference kept, and expects the same ring, notch and curve both times.
TEST_F(PieceModel, HandedOverContourBuildsTheSamePieceAndAHeldOneStaysWhole)
{
    // Makes a new outline for each round, because one that has been handed over must not be
    // counted on afterwards.
    auto outline = [] {
        QorContourPtr made(new QorContour);
        QorPointPtr topRight(new QorPoint(10, 5, QorPoint::PlainPoint));
        QorPointPtr topLeft(new QorPoint(0, 5, QorPoint::PlainPoint));
        QorPointPtr notch(new QorPoint(5, 0, QorPoint::PlainPoint));
        notch->setNotch(0.0, 1.0, PointFeature::SingleNotch);
        made->addPoint(QorPointPtr(new QorPoint(0, 0, QorPoint::PlainPoint)));
        made->addPoint(notch);
        made->addPoint(QorPointPtr(new QorPoint(10, 0, QorPoint::PlainPoint)));
        made->addPoint(topRight);
        made->addPoint(QorPointPtr(new QorPoint(5, 6, QorPoint::CurvePoint)));
        made->addPoint(topLeft);
        QorCurvePtr top(new QorCurve(topRight, topLeft));
        top->control()->set(5, 7);
        made->addCurve(top);
        return made;
    };
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "held elsewhere" : "handed over");
        PiecePatPtr piece = PiecePat::create(*document, QStringLiteral("Yoke"), false);
        QorContourPtr given = outline();
        // The second reference is what makes the outline held elsewhere. In the other round kept
        // is null and the editor receives the only one.
        QorContourPtr const kept = held ? given : QorContourPtr();
        piece->startEdition()->addContour(std::move(given));
        // Only a held outline is looked at after the call, and each of its points must still be
        // there. What is left of a handed-over one is not checked.
        if (kept) {
            for (QorPointPtr const& point : kept->points())
                EXPECT_TRUE(point);
        }
        GabaritObject* contour = piece->group()->getFirstGabarit();
        ASSERT_NE(nullptr, contour);
        ASSERT_EQ(6, contour->pointCount());
        // The order is that of the outline's addPoint calls. The point given as a CurvePoint, (5,
        // 6), must become an inner point of the curve, while the notch point stays a turn point.
        std::vector<std::tuple<double, double, int>> const expected = {
            {0, 0, CDbPointQOR::TurnPoint},  {5, 0, CDbPointQOR::TurnPoint}, {10, 0, CDbPointQOR::TurnPoint},
            {10, 5, CDbPointQOR::TurnPoint}, {5, 6, CDbPointQOR::CurveInnerPoint}, {0, 5, CDbPointQOR::TurnPoint}};
        for (std::size_t i = 0; i < expected.size(); ++i) {
            CDbPointQOR const* point = contour->points()[i];
            EXPECT_EQ(GeoPoint2D(std::get<0>(expected[i]), std::get<1>(expected[i])), point->basePosition()) << i;
            EXPECT_EQ(std::get<2>(expected[i]), point->type()) << i;
        }
        CDbPointQOR const* notch = contour->points()[1];
        EXPECT_EQ(PointFeature::SingleNotch, notch->featureCode());
        EXPECT_FLOAT_EQ(0.0f, notch->notchDirectionX());
        EXPECT_FLOAT_EQ(1.0f, notch->notchDirectionY());
        ASSERT_EQ(1u, contour->curves().size());
        // Start, the given point and end make three: a curve that comes with a point of its own
        // gets no computed ones.
        EXPECT_EQ(3, contour->curves().front()->pointNumber());
    }
}

// A point takes its offsets cut or padded to the nest's sizes: one size keeps its one offset,
// and a point given none gets zero offsets, as many as there are sizes.
TEST_F(PieceModel, NewPointsTakeAnOffsetPerSizeOfTheNest)
{
    for (int sizes : {1, 3}) {
        SCOPED_TRACE(sizes);
        GradingNest nest;
        for (int s = 0; s < sizes; ++s)
            nest.insertSize(GradingSize(36 + 2 * s, SizeBreak::medium, QString()), false);
        PiecePatPtr piece = PiecePat::create(*document, QStringLiteral("Cuff"), false);
        boost::shared_ptr<PieceEditor> editor = piece->startEdition();
        // The nest is set before the points are added, since each point takes its number of
        // offsets from the nest when it is made.
        editor->setGradingNest(nest);
        QorPointPtr graded(new QorPoint(1, 1, QorPoint::PlainPoint));
        // Four offsets are more than either nest has sizes, so both rounds have to cut: to the
        // first one, and to the first three.
        graded->grading = {GeoPoint2D(0.5, -0.25), GeoPoint2D(1, 2), GeoPoint2D(3, 4), GeoPoint2D(5, 6)};
        editor->addInternalPoint(graded);
        editor->addInternalPoint(QorPointPtr(new QorPoint(2, 2, QorPoint::PlainPoint)));
        CDbPointQOR const* first = pointAt(piece->group(), 1, 1);
        CDbPointQOR const* second = pointAt(piece->group(), 2, 2);
        // Stops here if a lookup failed, since the lines below dereference both pointers.
        ASSERT_TRUE(first && second);
        ASSERT_EQ(std::size_t(sizes), first->grading().size());
        ASSERT_EQ(std::size_t(sizes), second->grading().size());
        for (int s = 0; s < sizes; ++s) {
            EXPECT_EQ(graded->grading[std::size_t(s)], first->grading()[std::size_t(s)]) << s;
            EXPECT_EQ(GeoPoint2D(), second->grading()[std::size_t(s)]) << s;
        }
    }
}

TEST(ContourModel, CompanionPointsStandBesideTheirPoints)
{
    QorContour contour;
    QorPointPtr companion(new QorPoint(1, 1, QorPoint::PlainPoint));
    contour.addPoint(QorPointPtr(new QorPoint(0, 0, QorPoint::PlainPoint)));
    contour.addPoint(QorPointPtr(new QorPoint(2, 0, QorPoint::PlainPoint)), companion);
    contour.addPoint(QorPointPtr(new QorPoint(2, 2, QorPoint::PlainPoint)));
    // otherPoints runs parallel to the points, with a null entry for each one added without a
    // companion. Index i in one list therefore belongs to index i in the other.
    std::vector<QorPointPtr> const others = contour.otherPoints();
    ASSERT_EQ(3u, others.size());
    EXPECT_FALSE(others[0]);
    EXPECT_EQ(companion, others[1]);
    EXPECT_FALSE(others[2]);
}

// A computed inner point k of n grades as the quadratic of its curve's start, control and end
// offsets at t = k / (n + 1), also in copies, until it is given offsets of its own or turned.
TEST_F(PieceModel, ComputedInnerPointsGradeAlongTheirCurve)
{
    PiecePatPtr piece = PiecePat::create(*document, QStringLiteral("Arc"), false);
    piece->startEdition()->setGradingNest(document->gradingNest());
    QorContourPtr outline(new QorContour);
    QorPointPtr a(new QorPoint(0, 0, QorPoint::PlainPoint));
    QorPointPtr b(new QorPoint(4, 0, QorPoint::PlainPoint));
    // The start grades along x and the end along y, with the control differing from both, so an
    // offset blended with the wrong weights or taken from one end alone would show.
    a->grading = { GeoPoint2D(0, 0), GeoPoint2D(1, 0), GeoPoint2D(2, 0) };
    b->grading = { GeoPoint2D(0, 0), GeoPoint2D(0, 1), GeoPoint2D(0, 2) };
    QorPointPtr c(new QorPoint(4, 4, QorPoint::PlainPoint));
    // A V notch after the computed points points into the piece from its own place.
    c->setNotch(0.5, 0.5, PointFeature::VNotch);
    outline->addPoint(a);
    outline->addPoint(b);
    outline->addPoint(c);
    QorCurvePtr bulge(new QorCurve(a, b));
    bulge->control()->set(2, -2);
    bulge->control()->grading = { GeoPoint2D(0, 0), GeoPoint2D(1, 1), GeoPoint2D(3, 3) };
    outline->addCurve(bulge);
    piece->startEdition()->addContour(outline);

    // Works out the offset the model should give, from the outline's own values. For size 1 at t =
    // 1/2 it is 0.25 * (1, 0) + 0.5 * (1, 1) + 0.25 * (0, 1) = (0.75, 0.75).
    auto expected = [&](int k, int size) {
        double const t = double(k) / CurveObject::kGeneratedSteps, u = 1.0 - t;
        return a->grading[size_t(size)] * (u * u) + bulge->control()->grading[size_t(size)] * (2.0 * u * t)
            + b->grading[size_t(size)] * (t * t);
    };
    // Checks each computed point of a curve in all three sizes, leaving out the step named by
    // skipped; since k starts at 1, passing 0 leaves out none. It reads x through delta and y
    // through grading, so the two ways of asking for an offset are both covered.
    auto expectAlongTheCurve = [&](CurveObject const* curve, int skipped) {
        for (int k = 1; k < CurveObject::kGeneratedSteps; ++k) {
            CDbPointQOR const* p = curve->getCurvePointByIndex(short(k + 1));
            ASSERT_EQ(3u, p->grading().size());
            for (int size = 0; size < 3 && k != skipped; ++size) {
                EXPECT_NEAR(expected(k, size).x(), p->delta(size).x(), 1e-12) << k << ' ' << size;
                EXPECT_NEAR(expected(k, size).y(), p->grading()[size_t(size)].y(), 1e-12) << k << ' ' << size;
            }
        }
    };
    CurveObject* curve = piece->group()->getFirstGabarit()->curves().front();
    expectAlongTheCurve(curve, 0);
    // The copy is made before any point gets offsets of its own, so it keeps the offsets along the
    // curve that the rotation below relies on.
    PiecePatPtr copy = piece->workingCopy();
    expectAlongTheCurve(copy->group()->getFirstGabarit()->curves().front(), 0);

    // Its own offsets for one point leave the others as they were.
    CDbPointQOR* second = curve->getCurvePointByIndex(3);
    second->setGrading({ GeoPoint2D(0, 0), GeoPoint2D(9, 9), GeoPoint2D(9, 9) });
    EXPECT_EQ(GeoPoint2D(9, 9), second->delta(1));
    expectAlongTheCurve(curve, 2);

    // Turned a quarter, the copy's offsets turn with it: (x, y) becomes (-y, x).
    copy->group()->rotate(90.0, GeoPoint2D(0, 0));
    // Index 4 is step k = 3, hence expected(3, 2) in the checks. Size 2 is used because its
    // offsets are not zero, unlike those of size 0.
    CDbPointQOR const* third = copy->group()->getFirstGabarit()->curves().front()->getCurvePointByIndex(4);
    EXPECT_NEAR(-expected(3, 2).y(), third->delta(2).x(), 1e-9);
    EXPECT_NEAR(expected(3, 2).x(), third->delta(2).y(), 1e-9);
}

TEST_F(PieceModel, InternalSegmentMakesOneLinePerStretchWithItsCurve)
{
    PiecePatPtr piece = PiecePat::create(*document, QStringLiteral("Lines"), false);
    QorContourPtr chain(new QorContour);
    QorPointPtr a(new QorPoint(0, 0, QorPoint::PlainPoint));
    QorPointPtr b(new QorPoint(4, 0, QorPoint::PlainPoint));
    chain->addPoint(a);
    // Given as a CurvePoint, this point lies inside a stretch and does not end it. The four points
    // therefore make two lines, from a to b and from b to (4, 3), not three.
    chain->addPoint(QorPointPtr(new QorPoint(2, 1, QorPoint::CurvePoint)));
    chain->addPoint(b);
    chain->addPoint(QorPointPtr(new QorPoint(4, 3, QorPoint::PlainPoint)));
    chain->addCurve(QorCurvePtr(new QorCurve(a, b)));
    piece->startEdition()->addInternalSegment(chain, false);

    QList<LineObject*> lines = piece->group()->lines();
    ASSERT_EQ(2, lines.size());
    // The curve runs from a to b, exactly the first stretch, so the first line gets it. It keeps
    // the given inner point (2, 1) and computes none, which leaves three points with the ends.
    ASSERT_NE(nullptr, lines[0]->getCurve());
    EXPECT_EQ(3, lines[0]->getCurve()->pointNumber());
    EXPECT_EQ(GeoPoint2D(2, 1), lines[0]->getCurve()->getCurvePointByIndex(2)->position());
    EXPECT_EQ(CDbPointQOR::CurveInnerPoint, lines[0]->getCurve()->getCurvePointByIndex(2)->type());
    EXPECT_EQ(nullptr, lines[1]->getCurve());
    // The lines share their common end.
    EXPECT_EQ(lines[0]->getV2(), lines[1]->getV1());
    EXPECT_EQ(GeoPoint2D(4, 3), lines[1]->getV2()->position());
    // Every point lies on a line: none is an internal point.
    EXPECT_TRUE(piece->group()->internalPoints().isEmpty());
}

// The computed inner points of a contour's curve and of a line's curve are made side by side
// in memory, each curve's in order, for the curve to keep them in less room.
TEST_F(PieceModel, ComputedInnerPointsAreMadeSideBySide)
{
    PiecePatPtr piece = PiecePat::create(*document, QStringLiteral("Runs"), false);
    QorContourPtr outline(new QorContour);
    QorContourPtr chain(new QorContour);
    std::vector<QorPointPtr> corners;
    for (GeoPoint2D const& at : {GeoPoint2D(0, 0), GeoPoint2D(4, 0), GeoPoint2D(4, 4), GeoPoint2D(0, 4)}) {
        corners.emplace_back(new QorPoint(at.x(), at.y(), QorPoint::PlainPoint));
        outline->addPoint(corners.back());
    }
    // Neither curve gets a control or points of its own, so both have their inner points computed.
    // They lie on opposite sides of the square, which gives the contour two separate runs.
    outline->addCurve(QorCurvePtr(new QorCurve(corners[0], corners[1])));
    outline->addCurve(QorCurvePtr(new QorCurve(corners[2], corners[3])));
    QorPointPtr a(new QorPoint(1, 1, QorPoint::PlainPoint));
    QorPointPtr b(new QorPoint(3, 1, QorPoint::PlainPoint));
    chain->addPoint(a);
    chain->addPoint(b);
    chain->addCurve(QorCurvePtr(new QorCurve(a, b)));
    // Points let go just before: their room is handed out again one by one, last first.
    auto letSomeGo = [] {
        std::vector<std::unique_ptr<CDbPointQOR>> gone;
        for (int i = 0; i < 3 * CurveObject::kGeneratedSteps; ++i)
            gone.emplace_back(new CDbPointPAT(0, 0));
    };
    // Done before each of the two builds, so that the contour's curves and the line's curve both
    // start from a heap with such gaps.
    letSomeGo();
    piece->startEdition()->addContour(outline);
    letSomeGo();
    piece->startEdition()->addInternalSegment(chain, false);

    std::vector<CurveObject*> curves;
    for (CurveObject* curve : piece->group()->getFirstGabarit()->curves())
        curves.push_back(curve);
    ASSERT_EQ(1, piece->group()->lines().size());
    // The line's curve joins the contour's two, so one loop holds all three to the same rule.
    curves.push_back(piece->group()->lines().front()->getCurve());
    ASSERT_EQ(3u, curves.size());
    for (CurveObject const* curve : curves) {
        ASSERT_NE(nullptr, curve);
        ASSERT_TRUE(curve->isGenerated());
        CurveInnerPoints const inner = curve->innerPoints();
        ASSERT_EQ(std::size_t(CurveObject::kGeneratedSteps - 1), inner.size());
        // Point k must lie exactly k * sizeof(CDbPointQOR) bytes after the first. The addresses
        // are compared as bytes, and the objects made must be no larger than CDbPointQOR, or the
        // spacing would differ.
        for (std::size_t k = 0; k < inner.size(); ++k)
            EXPECT_EQ(reinterpret_cast<unsigned char const*>(inner[0]) + k * sizeof(CDbPointQOR),
                      reinterpret_cast<unsigned char const*>(inner[k]))
                << k;
    }
}

// Curves that overlap leave no turn point between them: the one stretch left runs from the
// first curve's start to the second one's end, a stretch neither curve runs, so it is straight.
TEST_F(PieceModel, AStretchNoCurveRunsFromEndToEndIsStraight)
{
    PiecePatPtr piece = PiecePat::create(*document, QStringLiteral("Overlap"), false);
    QorContourPtr chain(new QorContour);
    std::vector<QorPointPtr> points;
    for (int i = 0; i < 6; ++i) {
        // The points zigzag through (0, 0), (1, 1), (2, 0), (3, 1), (4, 0) and (5, 1). Only the
        // first and last are plain, so only these can end a stretch by their own kind.
        points.emplace_back(new QorPoint(i, i % 2, i == 0 || i == 5 ? QorPoint::PlainPoint : QorPoint::CurvePoint));
        chain->addPoint(points.back());
    }
    // This curve covers indices 0 to 3 and the next one 2 to 5. Each has an end inside the other,
    // at index 3 and at index 2, so neither end divides the chain.
    chain->addCurve(QorCurvePtr(new QorCurve(points[0], points[3])));
    chain->addCurve(QorCurvePtr(new QorCurve(points[2], points[5])));
    piece->startEdition()->addInternalSegment(chain, false);

    QList<LineObject*> lines = piece->group()->lines();
    ASSERT_EQ(1, lines.size());
    // No curve runs from index 0 to index 5, so the single line must not borrow one that covers
    // only part of it.
    EXPECT_EQ(nullptr, lines[0]->getCurve());
    EXPECT_EQ(GeoPoint2D(0, 0), lines[0]->getV1()->position());
    EXPECT_EQ(GeoPoint2D(5, 1), lines[0]->getV2()->position());
}

// Internal points are the points on no contour and no line, the curves' inner points of
// both included, in the order the piece holds them.
TEST_F(PieceModel, InternalPointsAreThePointsOffEveryLineAndContour)
{
    PiecePatPtr piece = Testing::addSquare(*document, 0, 0, 20);
    QorContourPtr chain(new QorContour);
    QorPointPtr a(new QorPoint(2, 2, QorPoint::PlainPoint));
    QorPointPtr b(new QorPoint(8, 2, QorPoint::PlainPoint));
    chain->addPoint(a);
    chain->addPoint(QorPointPtr(new QorPoint(5, 4, QorPoint::CurvePoint)));
    chain->addPoint(b);
    chain->addPoint(QorPointPtr(new QorPoint(8, 6, QorPoint::PlainPoint)));
    // The chain gives two lines: a to b, curved through (5, 4), and b to (8, 6). Together with the
    // square's contour they hold each point except the two added singly below.
    chain->addCurve(QorCurvePtr(new QorCurve(a, b)));
    auto editor = piece->startEdition();
    editor->addInternalSegment(chain, false);
    editor->addInternalPoint(QorPointPtr(new QorPoint(15, 15, QorPoint::PlainPoint)));
    editor->addInternalPoint(QorPointPtr(new QorPoint(12, 3, QorPoint::PlainPoint)));

    CDbGroupObject* group = piece->group();
    QList<CDbPointQOR*> internal = group->internalPoints();
    // The list keeps the order in which the points were added, (15, 15) before (12, 3), and is not
    // sorted by place.
    ASSERT_EQ(2, internal.size());
    EXPECT_EQ(GeoPoint2D(15, 15), internal[0]->position());
    EXPECT_EQ(GeoPoint2D(12, 3), internal[1]->position());
    // Both calls must give the same points in the same order.
    EXPECT_EQ(internal, group->pointsOffLines());
    int onLines = 0;
    for (CDbPointQOR* p : group->vectors()) {
        bool off = internal.contains(p);
        // isInALine has to be the exact opposite of being listed as internal, so it is true for
        // contour points and curve inner points as well as for line ends.
        EXPECT_EQ(!off, group->isInALine(p)) << p->position().x() << " " << p->position().y();
        onLines += off ? 0 : 1;
    }
    // Guards against a loop that passes because the group is nearly empty: all points but the two
    // internal ones must have been found on a line or contour.
    EXPECT_EQ(group->vectors().size() - 2, onLines);
}

// Of two curves from one point, the later one makes the stretch's curve.
TEST_F(PieceModel, OfTwoCurvesFromOnePointTheLaterMakesTheLine)
{
    PiecePatPtr piece = PiecePat::create(*document, QStringLiteral("Twice"), false);
    QorContourPtr chain(new QorContour);
    QorPointPtr a(new QorPoint(0, 0, QorPoint::PlainPoint));
    QorPointPtr q(new QorPoint(2, 1, QorPoint::CurvePoint));
    QorPointPtr d(new QorPoint(3, 0, QorPoint::PlainPoint));
    chain->addPoint(a);
    chain->addPoint(QorPointPtr(new QorPoint(1, 1, QorPoint::CurvePoint)));
    chain->addPoint(q);
    chain->addPoint(d);
    // The first curve stops at q, the third point of the chain, while the later one runs on to d
    // and so covers the whole chain.
    chain->addCurve(QorCurvePtr(new QorCurve(a, q)));
    QorCurvePtr later(new QorCurve(a, d));
    later->control()->set(1.5, 2);
    chain->addCurve(later);
    piece->startEdition()->addInternalSegment(chain, false);

    QList<LineObject*> lines = piece->group()->lines();
    ASSERT_EQ(1, lines.size());
    ASSERT_NE(nullptr, lines[0]->getCurve());
    // The line's curve has a, (1, 1), q and d, four points. That and the control (1.5, 2) show it
    // is the later curve, as the first would end at q with three.
    EXPECT_EQ(4, lines[0]->getCurve()->pointNumber());
    EXPECT_EQ(GeoPoint2D(1.5, 2), lines[0]->getCurve()->control());
    EXPECT_EQ(GeoPoint2D(3, 0), lines[0]->getV2()->position());
}

// A point that the line passes twice: a curve from it starts where the line first reaches it.
TEST_F(PieceModel, CurveEndOnARepeatedPointIsItsFirstPlace)
{
    PiecePatPtr piece = PiecePat::create(*document, QStringLiteral("Loop"), false);
    QorContourPtr chain(new QorContour);
    QorPointPtr b(new QorPoint(2, 0, QorPoint::PlainPoint));
    QorPointPtr c(new QorPoint(2, 2, QorPoint::PlainPoint));
    chain->addPoint(QorPointPtr(new QorPoint(0, 0, QorPoint::PlainPoint)));
    // The same point object goes in twice, at index 1 and again at index 3, so an end of a curve
    // has to be looked up among two places.
    chain->addPoint(b);
    chain->addPoint(c);
    chain->addPoint(b);
    chain->addPoint(QorPointPtr(new QorPoint(4, 0, QorPoint::PlainPoint)));
    chain->addCurve(QorCurvePtr(new QorCurve(b, c)));
    piece->startEdition()->addInternalSegment(chain, false);

    QList<LineObject*> lines = piece->group()->lines();
    // Five places in the chain make four stretches. Only the one from index 1 to index 2 is
    // curved; the way back from c to b, index 2 to 3, stays straight although it joins the same
    // two points.
    ASSERT_EQ(4, lines.size());
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(i == 1, lines[i]->getCurve() != nullptr) << i;
    EXPECT_EQ(GeoPoint2D(2, 0), lines[1]->getV1()->position());
    EXPECT_EQ(GeoPoint2D(2, 2), lines[1]->getV2()->position());
}

// A ring given as points with one curve between each point and the next, the last curve back
// to the first point (as a circle comes in), makes one curved line per curve.
TEST_F(PieceModel, InternalSegmentClosedByCurveBackToFirstPoint)
{
    // createPiece also puts the new piece into the document, as the next check shows.
    PiecePatPtr piece = document->createPiece(QStringLiteral("Ring"));
    EXPECT_TRUE(document->contains(piece.get()));
    EXPECT_EQ(QStringLiteral("Ring"), piece->name());
    QorContourPtr ring(new QorContour);
    std::vector<QorPointPtr> corners;
    for (auto const& xy : {std::make_pair(0, 0), std::make_pair(4, 0), std::make_pair(4, 4), std::make_pair(0, 4)}) {
        corners.push_back(QorPointPtr(new QorPoint(xy.first, xy.second, QorPoint::PlainPoint)));
        ring->addPoint(corners.back());
    }
    // The modulo joins the last corner to the first: for i = 3 the curve runs from corner 3 to
    // corner 0. The first point is not repeated in the ring, so this curve alone closes it.
    for (size_t i = 0; i < corners.size(); ++i)
        ring->addCurve(QorCurvePtr(new QorCurve(corners[i], corners[(i + 1) % corners.size()])));
    piece->startEdition()->addInternalSegment(ring, false);

    QList<LineObject*> lines = piece->group()->lines();
    ASSERT_EQ(4, lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(nullptr, lines[i]->getCurve());
        EXPECT_EQ(GeoPoint2D(corners[size_t(i)]->x(), corners[size_t(i)]->y()), lines[i]->getV1()->position());
        // Each line must end on the very point where the next one starts, with the fourth running
        // back to the first, so the ring closes on shared points.
        EXPECT_EQ(lines[(i + 1) % 4]->getV1(), lines[i]->getV2());
    }
    // Every corner stays a turn point: none lies inside another line's curve.
    int turnPoints = 0;
    for (CDbPointQOR const* p : piece->group()->vectors())
        turnPoints += p->type() == CDbPointQOR::TurnPoint ? 1 : 0;
    EXPECT_EQ(4, turnPoints);
}

// Follows the copy's links first and then changes the copy in several ways, because a link or
// value still shared with the original would let one of these changes through.
TEST_F(PieceModel, WorkingCopyIsIndependentAndInternallyLinked)
{
    PiecePatPtr copy = front->workingCopy();
    CDbGroupObjectPAT* copied = copy->group();
    ASSERT_NE(group, copied);
    EXPECT_FALSE(document->contains(copy.get()));
    EXPECT_EQ(front->name(), copy->name());

    // Every link of the copy stays inside the copy.
    GabaritObject* contour = copied->getFirstGabarit();
    for (CDbPointQOR* p : contour->points()) {
        EXPECT_TRUE(copied->isGroupVector(p));
        EXPECT_EQ(contour, p->contour());
    }
    CurveObject* curve = contour->curves().front();
    EXPECT_TRUE(copied->isGroupVector(curve->getStartPoint()));
    EXPECT_TRUE(copied->isGroupVector(curve->getCurvePointByIndex(2)));
    LineObject* line = copied->lines().front();
    EXPECT_TRUE(copied->isGroupVector(line->getV1()));
    // The group's way to its first line has to lead to the copied line as well, not back into the
    // original group.
    EXPECT_EQ(line, copied->firstLine());

    // Editing the copy leaves the original as it was.
    GeoPoint2D offset(3, 4);
    // Moves the copy's points, control and all, by (3, 4). The original's first corner must stay
    // at (0, 0) and its curve's control at (5, 7).
    copied->translationTotal(&offset, false, 0);
    copied->pieceInfo()->name = QStringLiteral("Back");
    copied->texts()[1]->setContent(QStringLiteral("changed"));
    contour->points().front()->setGrading({ GeoPoint2D(9, 9) });
    EXPECT_EQ(GeoPoint2D(0, 0), group->getFirstGabarit()->points().front()->basePosition());
    // The copy's first corner was given a single offset of (9, 9) above; the original keeps one
    // for each size, including this last one.
    EXPECT_EQ(deltaOf(0, 0, 2), group->getFirstGabarit()->points().front()->delta(2));
    EXPECT_EQ(QStringLiteral("Front"), front->name());
    EXPECT_EQ(QStringLiteral("Front\nCoat"), group->texts()[1]->content());
    EXPECT_EQ(GeoPoint2D(5, 7), group->getFirstGabarit()->curves().front()->control());
}

// The contour finds a point's curve through its index: the index follows new inner points,
// curves set anew, a curve taken by another contour or destroyed, and the copies commands make.
TEST_F(PieceModel, ContourFindsTheCurveOfEachPointAfterEveryChange)
{
    GabaritObject* contour = group->getFirstGabarit();
    CurveObject* top = contour->curves().front();
    CDbPointQOR* first = top->getCurvePointByIndex(2);
    CDbPointQOR* corner = top->getStartPoint();
    // Both lookups run before any change, so that an index exists which the later steps could
    // leave out of date.
    EXPECT_EQ(top, contour->curveOf(first));
    EXPECT_EQ(nullptr, contour->curveOf(corner)) << "an end is no inner point";

    CDbPointQOR* added = group->groupAddVector(new CDbPointPAT(7, 6, CDbPointQOR::CurveInnerPoint));
    // setInnerPoints replaces the whole list, so keeping first means naming it again. The next
    // call leaves it out, and the contour must then stop finding a curve for it.
    top->setInnerPoints({ first, added });
    EXPECT_EQ(top, contour->curveOf(added));
    top->setInnerPoints({ added });
    EXPECT_EQ(nullptr, contour->curveOf(first)) << "a point the curve gave up";
    EXPECT_TRUE(contour->isIntermediateInGabaritCurve(added));

    // A copy's contour answers with the copy's curve.
    PiecePatPtr copy = front->workingCopy();
    GabaritObject* copiedContour = copy->group()->getFirstGabarit();
    CurveObject* copiedTop = copiedContour->curves().front();
    EXPECT_NE(top, copiedTop);
    EXPECT_EQ(copiedTop, copiedContour->curveOf(copiedTop->getCurvePointByIndex(2)));
    // The copy was made while added belonged to the curve, so it has a counterpart of that point;
    // the original pointer itself must mean nothing to the copied contour.
    EXPECT_EQ(nullptr, copiedContour->curveOf(added)) << "the original's point";

    // Taken by another contour, the curve leaves the first.
    std::unique_ptr<GabaritObject> other(new GabaritObject);
    // A curve belongs to one contour at a time: adding it here also takes it out of the first
    // contour's list and index.
    other->addCurve(top);
    EXPECT_EQ(nullptr, contour->curveOf(added));
    EXPECT_TRUE(contour->curves().empty());
    EXPECT_EQ(top, other->curveOf(added));
    // The same rule in the other direction, through setCurves: the curve comes back and other is
    // left without any.
    contour->setCurves({ top });
    EXPECT_EQ(top, contour->curveOf(added));
    EXPECT_EQ(nullptr, other->curveOf(added));
    EXPECT_TRUE(other->curves().empty());

    // A destroyed curve is gone from its contour.
    CurveObject* loose = new CurveObjectPAT(corner, GeoPoint2D(3, 3), top->getEndPoint());
    CDbPointQOR* looseInner = group->groupAddVector(new CDbPointPAT(3, 6, CDbPointQOR::CurveInnerPoint));
    loose->setInnerPoints({ looseInner });
    contour->addCurve(loose);
    EXPECT_EQ(loose, contour->curveOf(looseInner));
    // The curve has to sign off from its contour while being destroyed. Otherwise the list and the
    // index would keep a pointer to freed memory and the next lookup would return it.
    delete loose;
    EXPECT_EQ(nullptr, contour->curveOf(looseInner));
    ASSERT_EQ(1u, contour->curves().size());
    EXPECT_EQ(top, contour->curves().front());
}

TEST_F(PieceModel, DesizingMovesToBasePlusDeltaAndCleanUpRestores)
{
    GradationData const* grading = document->wrappedGradingNest();
    ASSERT_EQ(3, grading->gradationNum());
    // Sizes are numbered from 1 here, so 2 is the middle one of three and the one in which the
    // piece has its base shape.
    EXPECT_EQ(2, grading->sampleSize().value);

    PiecePatPtr copy = front->workingCopy();
    CDbGroupObjectPAT* g = copy->group();
    CDbPointQOR* corner = pointAt(g, 10, 5);
    CDbPointQOR* curvePoint = pointAt(g, 5, 6);
    CurveObject* curve = g->getFirstGabarit()->curves().front();

    // Shows size 1, which uses offset index 0. The corner (10, 5) has the offset (-1, -1) there
    // and goes to (9, 4); the curve point (5, 6) has (-0.5, -1.2) and goes to (4.5, 4.8).
    g->generatesDesizing(1, grading, false);
    EXPECT_EQ(1, g->desizedSize());
    EXPECT_EQ(GeoPoint2D(9, 4), corner->position());
    EXPECT_EQ(GeoPoint2D(4.5, 4.8), curvePoint->position());
    EXPECT_EQ(GeoPoint2D(5, 7) + deltaOf(5, 7, 0), curve->control());
    // Only the shown position changes with the size. The base position stays, which is what lets
    // cleanDesizing bring the shape back.
    EXPECT_EQ(GeoPoint2D(10, 5), corner->basePosition());
    g->cleanDesizing(grading, false);

    g->generatesDesizing(3, grading, false);
    EXPECT_EQ(GeoPoint2D(11, 6), corner->position());
    g->cleanDesizing(grading, false);
    // 0 means that no size is being shown; it cannot be mistaken for a size, as these start at 1.
    EXPECT_EQ(0, g->desizedSize());
    EXPECT_EQ(GeoPoint2D(10, 5), corner->position());
    EXPECT_EQ(GeoPoint2D(5, 7), curve->control());

    // A size outside the grading leaves the base shape.
    g->generatesDesizing(4, grading, false);
    EXPECT_EQ(GeoPoint2D(10, 5), corner->position());

    GeoPoint2D inL;
    // Asks for the point's place in size 3 without showing that size: (10, 5) + (1, 1) = (11, 6),
    // while the point itself stays at its base.
    corner->transferGradationInAbsoluteSpeed(grading->getNumberBreakIndex(3), &inL);
    EXPECT_EQ(GeoPoint2D(11, 6), inL);
    GeoRectangle all = group->getGroupBoundRectInGrading(grading);
    EXPECT_DOUBLE_EQ(11.0, all.maxX());
    // The highest point over all sizes is (5, 6) in size 3, at 6 + 1.2 = 7.2. The curve's control
    // lies higher even in the base size, at 7, and would reach beyond this, so the box goes by
    // points alone.
    EXPECT_DOUBLE_EQ(7.2, all.maxY());
    EXPECT_DOUBLE_EQ(0.0, all.minX());
}

TEST_F(PieceModel, RotationTurnsPositionsAndGradingTogether)
{
    PiecePatPtr copy = front->workingCopy();
    GradationData const* grading = document->wrappedGradingNest();
    // Taken from the original, which stays unturned, so that the expected places are worked out
    // apart from the copy being tested.
    GeoPoint2D centre = group->getGroupBoundRect(false).center();

    // The editor takes radians and turns the other way round from rotated, which takes degrees:
    // -pi/2 here matches rotated(90.0) below.
    copy->startEdition()->rotationGroupe(-M_PI / 2.0);
    // Points keep their numbers in a copy, so the number of the original's corner finds its
    // counterpart even after the copy has been turned.
    CDbPointQOR* corner = copy->group()->vectorByNumber(pointAt(group, 10, 5)->number());
    EXPECT_EQ(GeoPoint2D(10, 5).rotated(90.0, centre), corner->basePosition());
    copy->group()->generatesDesizing(3, grading, false);
    // Size 3 must land where the graded corner (11, 6) would go if turned itself. This holds only
    // if the offset turns with the point, from (1, 1) to (-1, 1).
    EXPECT_EQ(GeoPoint2D(11, 6).rotated(90.0, centre), corner->position());
    EXPECT_FALSE(copy->group()->hasOwnGrainLine());

    copy->startEdition()->layoutPiece(QorPoint(1, -2, QorPoint::PlainPoint));
    // The given point is a shift, not a target: its (1, -2) is added to the place where the corner
    // already is.
    EXPECT_EQ(GeoPoint2D(10, 5).rotated(90.0, centre) + GeoPoint2D(1, -2), corner->basePosition());
}

TEST(PointModel, UserNotchShapeFollowsItsPointThroughCopyAndMirror)
{
    // Pointing up from (1, 2), a stroke to 0.5 along and 0.3 to the left: (0.7, 2.5).
    CDbPointPAT point(1, 2);
    point.setFeatureCode(PointFeature::UserNotch);
    point.setNotchDirection(0.0f, 1.0f);
    NotchInside shape;
    shape.addStroke(GeoPoint2D(0, 0), GeoPoint2D(0.5, 0.3));
    point.setNotchInside(shape);
    // Returns the far end of the shape's first stroke, worked out from the point's own position,
    // direction and shape, so a mistake in any of the three moves the result.
    auto endOf = [](CDbPointQOR const& p) {
        return CDbPointQOR::getNotchSegments(p.position(), GeoPoint2D(p.notchDirectionX(), p.notchDirectionY()),
                                             p.notchInside())
            .at(0)
            .second;
    };
    EXPECT_EQ(GeoPoint2D(0.7, 2.5), endOf(point));
    std::unique_ptr<CDbPointQOR> copy(point.clone());
    EXPECT_EQ(GeoPoint2D(0.7, 2.5), endOf(*copy));
    // Mirrored in the y axis, the shape turns over with the point: (-0.7, 2.5).
    copy->mirror(GeoPoint2D(0, 0), GeoPoint2D(0, 1));
    // The point goes to (-1, 2) and still looks up. Had the stroke kept its side it would end at
    // (-1.3, 2.5); turned over it ends at -1 + 0.3 = -0.7.
    EXPECT_EQ(GeoPoint2D(-0.7, 2.5), endOf(*copy));
    copy->rotate(90.0, GeoPoint2D(0, 0));
    EXPECT_EQ(GeoPoint2D(-0.7, 2.5).rotated(90.0, GeoPoint2D(0, 0)), endOf(*copy));
}

TEST(PointModel, NotchAndPunchDataAreKeptAndCopiedApartFromTheOriginal)
{
    // A point given no notch or punch data answers with defaults: zeros, the default depth and no
    // punch feature.
    CDbPointPAT plain(0, 0);
    EXPECT_EQ(0.0f, plain.notchDirectionX());
    EXPECT_EQ(0.0, plain.notchValue2());
    EXPECT_DOUBLE_EQ(NotchInside::kDefaultDepth, plain.notchInside().depth());
    EXPECT_FALSE(plain.punchFeature());

    CDbPointPAT point(1, 2);
    point.setNotchDirection(-0.0f, 0.25f);
    point.setNotchThird(0.5f);
    point.setNotchValues(-0.0, 3.5);
    NotchInside shape;
    shape.setDepth(0.8);
    point.setNotchInside(shape);
    point.setPunchFeature(PunchFeature::drillHole());
    std::unique_ptr<CDbPointQOR> copy(point.clone());
    // The original changes only after the copy was made, so a copy that shared its notch or punch
    // data would show the sevens or lose its punch.
    point.setNotchDirection(7.0f, 7.0f);
    point.setNotchValues(7.0, 7.0);
    point.setPunchFeature(boost::shared_ptr<PunchFeature>());

    // Checked by the sign bit because -0.0 compares equal to 0.0, so an ordinary comparison would
    // not notice a lost sign.
    EXPECT_TRUE(std::signbit(copy->notchDirectionX())) << "a -0 stays -0";
    EXPECT_EQ(0.25f, copy->notchDirectionY());
    EXPECT_EQ(0.5f, copy->notchThird());
    EXPECT_TRUE(std::signbit(copy->notchValue1()));
    EXPECT_EQ(3.5, copy->notchValue2());
    EXPECT_DOUBLE_EQ(0.8, copy->notchInside().depth());
    ASSERT_TRUE(copy->punchFeature());
    EXPECT_EQ(0.3f, copy->punchFeature()->value(PunchFeature::Octagon));
    EXPECT_EQ(7.0f, point.notchDirectionX());
    EXPECT_FALSE(point.punchFeature());

    // A -0 given to a point without notch data is kept too.
    CDbPointPAT signedZero(0, 0);
    // Both values equal zero in a comparison, so a check for nothing to store that uses == would
    // drop the sign.
    signedZero.setNotchValues(0.0, -0.0);
    EXPECT_TRUE(std::signbit(signedZero.notchValue2()));
}

TEST(CurveModel, ControlOffsetsTurnAndMirrorWithTheCurve)
{
    CDbPointPAT start(0, 0), end(10, 0);
    CurveObjectPAT curve(&start, GeoPoint2D(5, 5), &end);
    curve.setControlGrading({GeoPoint2D(1, 0), GeoPoint2D(0, 2)});
    ASSERT_EQ(2u, curve.controlGradingCount());
    // The index counts from 0, so 1 picks the offset (0, 2) and the control moves from (5, 5) to
    // (5, 7).
    curve.setControlSize(t_0_Based(1));
    EXPECT_EQ(GeoPoint2D(5, 7), curve.control());

    // A quarter turn takes (x, y) to (-y, x): the offsets (1, 0) and (0, 2) become (0, 1) and (-2,
    // 0). They are differences, so only the angle matters for them, not the centre.
    curve.rotate(90.0, GeoPoint2D(0, 0));
    std::vector<GeoPoint2D> turned = curve.controlGrading();
    EXPECT_NEAR(0.0, turned[0].x(), 1e-12);
    EXPECT_NEAR(1.0, turned[0].y(), 1e-12);
    EXPECT_NEAR(-2.0, turned[1].x(), 1e-12);
    EXPECT_NEAR(0.0, turned[1].y(), 1e-12);

    // In the y axis: x changes sign.
    curve.mirror(GeoPoint2D(0, 0), GeoPoint2D(0, 1));
    std::vector<GeoPoint2D> mirrored = curve.controlGrading();
    EXPECT_NEAR(0.0, mirrored[0].x(), 1e-12);
    EXPECT_NEAR(1.0, mirrored[0].y(), 1e-12);
    EXPECT_NEAR(2.0, mirrored[1].x(), 1e-12);
    EXPECT_NEAR(0.0, mirrored[1].y(), 1e-12);
}

TEST(PointModel, FeatureDataGoesWithCopiesAndAssignments)
{
    // Each value alone on a point that carries nothing else.
    std::vector<std::function<void(PointFeature&)>> const setters = {
        [](PointFeature& f) { f.setNotchDirection(0.0f, -0.5f); },
        [](PointFeature& f) { f.setNotchThird(2.5f); },
        [](PointFeature& f) { f.setNotchValues(0.0, 1.25); },
        [](PointFeature& f) {
            NotchInside deeper;
            deeper.setDepth(0.8);
            f.setNotchInside(deeper);
        },
        [](PointFeature& f) { f.setPunchFeature(PunchFeature::drillHole()); },
    };
    // Gathers the readable values into one tuple, so that two features compare in a single check.
    // The punch feature counts only as present or absent.
    auto values = [](PointFeature const& f) {
        return std::make_tuple(f.notchDirectionX(), f.notchDirectionY(), f.notchThird(), f.notchValue1(),
                               f.notchValue2(), f.notchInside().depth(), bool(f.punchFeature()));
    };
    PointFeature const plain;
    EXPECT_EQ(std::make_tuple(0.0f, 0.0f, 0.0f, 0.0, 0.0, NotchInside::kDefaultDepth, false), values(plain));
    for (std::size_t i = 0; i < setters.size(); ++i) {
        SCOPED_TRACE(i);
        CDbPointPAT point(1, 2);
        setters[i](point);
        // Makes sure that the setter had an effect that values can see; without it the comparisons
        // below could pass on two plain features.
        EXPECT_NE(values(plain), values(point));
        std::unique_ptr<CDbPointQOR> copy(point.clone());
        EXPECT_EQ(values(point), values(*copy));
        PointFeature assigned;
        assigned = point;
        EXPECT_EQ(values(point), values(assigned));
        // Assigning a plain feature must also clear what the target held, not just skip the empty
        // source.
        assigned = plain;
        EXPECT_EQ(values(plain), values(assigned));
    }
    // A direction of -0 stays -0.
    PointFeature negative;
    negative.setNotchDirection(-0.0f, 0.0f);
    EXPECT_TRUE(std::signbit(negative.notchDirectionX()));
}

TEST_F(PieceModel, UndoCommandSwapsThePieceInPlace)
{
    PiecePatPtr back = PiecePat::create(*document, QStringLiteral("Back"), true);
    document->updatePiece(back, true);
    PiecePatPtr copy = front->workingCopy();
    GeoPoint2D offset(1, 1);
    copy->group()->translationTotal(&offset, false, 0);
    // Forgets the calls and changes made while setting up, so the records checked below come from
    // the command alone.
    document->clearRecords();

    QUndoStack* stack = document->undoStack();
    // Pushing hands the command to the stack and runs its redo at once, so the copy is in the
    // document as soon as push returns.
    stack->push(QorUndoCommand::fromWorkingCopy(document, front, copy, QStringLiteral("Move")));
    ASSERT_EQ(2, document->pieces().size());
    EXPECT_EQ(copy, document->pieces()[0]);
    EXPECT_EQ(back, document->pieces()[1]);
    // The plan's groups stand in the same order as the document's pieces, and a swap has to keep
    // both in step: the copy takes index 0 in each, and back stays at 1.
    EXPECT_EQ(copy->group(), document->database()->plan()->groups()[0]);
    ASSERT_EQ(1, document->updateCalls().size());
    EXPECT_EQ(copy, document->updateCalls()[0].piece);
    EXPECT_TRUE(document->updateCalls()[0].flag);
    EXPECT_FALSE(document->changeRecord().isEmpty());

    stack->undo();
    EXPECT_EQ(front, document->pieces()[0]);
    // Undo brings back the very group object that front had before, not an equal one.
    EXPECT_EQ(group, document->database()->plan()->groups()[0]);
    EXPECT_EQ(2, document->database()->plan()->count());
    EXPECT_EQ(front, document->updateCalls().last().piece);

    stack->redo();
    EXPECT_EQ(copy, document->pieces()[0]);
    EXPECT_EQ(GeoPoint2D(1, 1), document->pieces()[0]->group()->getFirstGabarit()->points().front()->position());

    // A command with a new piece only adds it, and its undo takes it out again.
    QorUndoCommand* add = new QorUndoCommand(document, QStringLiteral("Add"));
    PiecePatPtr extra = back->workingCopy();
    add->appendModified(extra);
    stack->push(add);
    EXPECT_EQ(3, document->pieces().size());
    EXPECT_EQ(add->modifiedPiece(), extra);
    stack->undo();
    EXPECT_EQ(2, document->pieces().size());
    EXPECT_FALSE(document->contains(extra.get()));
}

// Membership follows removals and replacements: a piece taken out and put back is in the
// document's list and plan once again, at the end.
TEST_F(PieceModel, PieceTakenOutAndPutBackIsMemberAgain)
{
    PiecePatPtr other = document->createPiece(QStringLiteral("Other"));
    t_Plan* plan = document->database()->plan();
    ASSERT_EQ(2, plan->count());
    // Taking the piece out also takes its group out of the plan. front and group stay usable, as
    // the fixture still holds the piece.
    document->removePiece(front);
    EXPECT_FALSE(document->contains(front.get()));
    EXPECT_FALSE(plan->contains(group));
    EXPECT_EQ(1, plan->count());
    document->addPiece(front);
    EXPECT_TRUE(document->contains(front.get()));
    EXPECT_TRUE(plan->contains(group));
    // Putting a piece back appends it: other has moved up to index 0 in the meantime, so front now
    // stands at 1 in the list and its group at 1 in the plan.
    EXPECT_EQ(1, document->indexOf(front.get()));
    EXPECT_EQ(1, plan->indexOf(group));

    PiecePatPtr copy = front->workingCopy();
    // Unlike taking out and adding, a replacement keeps the place: the copy gets index 1 and other
    // stays at 0.
    document->replacePiece(front, copy);
    EXPECT_FALSE(document->contains(front.get()));
    EXPECT_FALSE(plan->contains(group));
    EXPECT_TRUE(document->contains(copy.get()));
    EXPECT_EQ(1, plan->indexOf(copy->group()));
    EXPECT_EQ(0, document->indexOf(other.get()));
}

TEST_F(PieceModel, ChangeAppliedInPlaceKeepsThePieceObjectForTheStack)
{
    // A pushed command adds a piece; a change made without the stack then edits it.
    QUndoStack* stack = document->undoStack();
    PiecePatPtr added = front->workingCopy();
    QorUndoCommand* add = new QorUndoCommand(document, QStringLiteral("Add"));
    // A change without a piece to replace is an addition, so undoing it takes the piece out again.
    add->addChange(PiecePatPtr(), added);
    stack->push(add);
    ASSERT_EQ(2, document->pieces().size());

    PiecePatPtr copy = added->workingCopy();
    GeoPoint2D offset(3, 0);
    copy->group()->translationTotal(&offset, false, 0);
    copy->setImage(true);
    std::unique_ptr<QorUndoCommand> edit(QorUndoCommand::fromWorkingCopy(document, added, copy, QStringLiteral("Move")));
    // Brings the copy's content into the piece object that is already in the document. The command
    // on the stack refers to that object, so putting another in its place would leave its undo
    // with a piece the document no longer has.
    edit->applyInPlace();
    ASSERT_EQ(2, document->pieces().size());
    EXPECT_EQ(added, document->pieces()[1]) << "the document keeps its piece object";
    EXPECT_EQ(added->group(), document->database()->plan()->groups()[1]);
    EXPECT_TRUE(added->isImage());
    EXPECT_EQ(GeoPoint2D(3, 0), added->group()->getFirstGabarit()->points().front()->position());
    EXPECT_EQ(added, document->updateCalls().last().piece);
    // A second call must do nothing: the corner would be back at x = 0 if the contents were
    // exchanged again, and at x = 6 if the shift were added twice.
    edit->applyInPlace();
    EXPECT_EQ(GeoPoint2D(3, 0), added->group()->getFirstGabarit()->points().front()->position()) << "once only";
    // This command was never pushed, so the test owns it. It goes away before the undo, which
    // shows that the document and the stack do not depend on it.
    edit.reset();

    stack->undo();
    EXPECT_EQ(1, document->pieces().size());
    EXPECT_FALSE(document->contains(added.get()));
    EXPECT_EQ(1, document->database()->plan()->count());
    stack->redo();
    ASSERT_EQ(2, document->pieces().size());
    // Redoing the addition brings back the piece as it was edited, since the stack holds the
    // object and not an earlier state of it.
    EXPECT_EQ(GeoPoint2D(3, 0), document->pieces()[1]->group()->getFirstGabarit()->points().front()->position());
}

TEST_F(PieceModel, ImportOffsetCountsOnlyFinishedPieces)
{
    // The offset lies 5 beyond the right edge of the pieces: front reaches x = 10, which gives 15,
    // and the segment ending at x = 60 gives 65 once its piece counts.
    EXPECT_DOUBLE_EQ(15.0, document->importOffsetX());
    PiecePatPtr pending = PiecePat::create(*document, QStringLiteral("New"), true);
    pending->startEdition()->addInternalSegment(QorPoint(50, 0, 1), QorPoint(60, 0, 1));
    EXPECT_DOUBLE_EQ(15.0, document->importOffsetX());
    // From here on the piece is one of the document's, and its extent enters the offset.
    document->updatePiece(pending, true);
    EXPECT_DOUBLE_EQ(65.0, document->importOffsetX());
    EXPECT_DOUBLE_EQ(0.0, DocumentPat().importOffsetX());
}

// Counted by style kind as pieces(mask) lists them; a piece held elsewhere outlives its
// document whole and no longer reaches the database.
TEST_F(PieceModel, PiecesCountedByStyleAndAHeldPieceOutlivesItsDocument)
{
    document->createPiece(QStringLiteral("Plan"))->setStyleKind(PiecePat::kPlanStyle);
    document->createPiece(QStringLiteral("Other"));
    // front and the two new pieces make three. One was given the plan style, the other two count
    // as pattern style, and a mask that fits none of them gives 0.
    EXPECT_EQ(3, document->pieceCount());
    EXPECT_EQ(1, document->pieceCount(PiecePat::kPlanStyle));
    EXPECT_EQ(2, document->pieceCount(PiecePat::kPatternStyle));
    EXPECT_EQ(0, document->pieceCount(4));

    std::size_t const points = group->chain().size();
    ASSERT_LT(0u, points);
    // Drops the fixture's reference to the document while front still holds its piece. The group
    // must then answer null for its document and not point at one that is gone.
    document.reset();
    EXPECT_EQ(nullptr, group->document());
    EXPECT_EQ(points, group->chain().size());
    EXPECT_EQ(QStringLiteral("Front"), front->name());
}

} // namespace

TEST(GroupModel, GrainAndMirrorLinesMoveWithTheGroupSetOrNot)
{
    // Without lines of their own the ends sit at the origin and move with the group.
    CDbGroupObject plain;
    GeoPoint2D const none(0.0, 0.0);
    plain.translationTotal(&none, false, 0);
    EXPECT_EQ(GeoPoint2D(0, 0), plain.mirrorStart());
    GeoPoint2D const by(3.0, -2.0);
    plain.translationTotal(&by, false, 0);
    EXPECT_EQ(GeoPoint2D(3, -2), plain.mirrorStart());
    EXPECT_EQ(GeoPoint2D(3, -2), plain.mirrorEnd());
    CDbGroupObject turned;
    turned.rotate(90.0, GeoPoint2D(1, 1));
    // Turned about (1, 1), the origin lies at (-1, -1) from the centre; a quarter turn makes that
    // (1, -1), which is (2, 0).
    EXPECT_EQ(GeoPoint2D(2, 0), turned.mirrorStart());

    CDbGroupObject lined;
    lined.setGrainLine(GeoPoint2D(2, 4), GeoPoint2D(8, 6));
    lined.setMirrorLine(GeoPoint2D(0, -1), GeoPoint2D(10, -1));
    // After this move the grain line runs from (5, 2) to (11, 4) and the mirror line from (3, -3)
    // to (13, -3).
    lined.translationTotal(&by, false, 0);
    // Mirrored about the y axis: x turns over.
    lined.applyTransform(false, TransformSymmetry, GeoPoint2D(0, 0), GeoPoint2D(0, 1), 0, nullptr, nullptr, 0.0);
    double x1 = 0.0, x2 = 0.0, y = 0.0;
    // Mirroring turns the ends into (-5, 2) and (-11, 4). The single y returned is the middle of
    // the two heights, (2 + 4) / 2 = 3.
    lined.getGrainLineEndPoint(false, nullptr, 1, &x1, &x2, &y);
    EXPECT_NEAR(-5.0, x1, 1e-12);
    EXPECT_NEAR(-11.0, x2, 1e-12);
    EXPECT_NEAR(3.0, y, 1e-12);
    EXPECT_EQ(GeoPoint2D(-3, -3), lined.mirrorStart());
    EXPECT_EQ(GeoPoint2D(-13, -3), lined.mirrorEnd());

    CDbGroupObject copy(&lined, false, DbCopyAll);
    EXPECT_EQ(GeoPoint2D(-13, -3), copy.mirrorEnd());
    // Moves the source again after the copy was made; the copy's line has to stay where it was.
    lined.translationTotal(&by, false, 0);
    EXPECT_EQ(GeoPoint2D(-13, -3), copy.mirrorEnd());
    // The swap goes both ways, and carries whether a line was set along with its ends: copy
    // receives the moved ends (3, -2) but still has no mirror line of its own.
    copy.swapGroup(plain);
    EXPECT_EQ(GeoPoint2D(-13, -3), plain.mirrorEnd());
    EXPECT_EQ(GeoPoint2D(3, -2), copy.mirrorEnd());
    EXPECT_TRUE(plain.hasMirrorLine());
    EXPECT_FALSE(copy.hasMirrorLine());
}

// The piece's information texts and counts go with copies and both ways with swaps.
TEST(GroupModel, CopiesAndSwapsTakeThePieceInformation)
{
    CDbGroupObject named, plain;
    named.pieceInfo()->name = QStringLiteral("Back");
    named.pieceInfo()->quantity = 2;
    CDbGroupObject copy(&named, false, DbCopyAll);
    EXPECT_EQ(QStringLiteral("Back"), copy.pieceInfo()->name);
    EXPECT_EQ(2, copy.pieceInfo()->quantity);
    copy.pieceInfo()->name = QStringLiteral("Copy");
    EXPECT_EQ(QStringLiteral("Back"), named.pieceInfo()->name) << "the copy's own";

    // plain had no name and a quantity of 1, so these are the values that named must hold
    // afterwards; a one-way copy would leave Back and 2 there.
    plain.swapGroup(named);
    EXPECT_EQ(QStringLiteral("Back"), plain.pieceInfo()->name);
    EXPECT_EQ(2, plain.pieceInfo()->quantity);
    EXPECT_TRUE(named.pieceInfo()->name.isEmpty());
    EXPECT_EQ(1, named.pieceInfo()->quantity);
}

TEST(GroupModel, CopiesAndSwapsTakeDartsAndEditLogButLeaveTheCloneRelation)
{
    CDbGroupObject master, clone, other;
    EXPECT_FALSE(master.isMaster());
    clone.setCloneOf(&master);
    other.setCloneOf(&master);
    EXPECT_TRUE(master.isMaster());
    EXPECT_EQ(&master, clone.master());
    // Passing null ends the relation for this clone only. The master stays one as long as another
    // clone refers to it.
    other.setCloneOf(nullptr);
    EXPECT_FALSE(other.isClone());
    EXPECT_TRUE(master.isMaster()) << "one clone is left";

    CDbPointQOR* a = clone.groupAddVector(new CDbPointPAT(0, 0));
    CDbPointQOR* b = clone.groupAddVector(new CDbPointPAT(4, 0));
    CDbPointQOR* c = clone.groupAddVector(new CDbPointPAT(2, 3));
    LineObject* axis = clone.addLine(new LineObject(a, c, LineObject::InternalLine));
    LineObject* width = clone.addLine(new LineObject(a, b, LineObject::InternalLine));
    // The identifier 7 is given by hand, so the dart can be looked up by it in each group it
    // travels to.
    clone.addInternalDart(new CDbInternalDart(7, axis, width, 0.5));
    clone.appendEditLog(QStringLiteral("first"));

    CDbGroupObject copy(&clone, false, DbCopyAll);
    EXPECT_FALSE(copy.isClone()) << "a copy is no clone";
    ASSERT_NE(nullptr, copy.internalDartById(7));
    EXPECT_EQ(QStringList{QStringLiteral("first")}, copy.editLog());

    // Darts and log go over both ways, to a group that had none and back.
    other.swapGroup(clone);
    EXPECT_NE(nullptr, other.internalDartById(7));
    EXPECT_EQ(nullptr, clone.internalDartById(7));
    EXPECT_EQ(QStringList{QStringLiteral("first")}, other.editLog());
    EXPECT_TRUE(clone.editLog().isEmpty());
    EXPECT_EQ(&master, clone.master());
    EXPECT_FALSE(other.isClone());
    // Swapping back must restore both groups, including the one that had nothing to give.
    clone.swapGroup(other);
    EXPECT_NE(nullptr, clone.grPremiereDart());
    EXPECT_EQ(nullptr, other.grPremiereDart());
    EXPECT_EQ(QStringList{QStringLiteral("first")}, clone.editLog());
    EXPECT_EQ(&master, clone.master());

    // A log without darts is copied too.
    CDbGroupObject logged;
    logged.appendEditLog(QStringLiteral("only"));
    // Checked apart from the case with darts, so that copying the log cannot depend on there being
    // a dart as well.
    CDbGroupObject loggedCopy(&logged, false, DbCopyAll);
    EXPECT_EQ(QStringList{QStringLiteral("only")}, loggedCopy.editLog());

    // The last clone gone to another master: the first is a master no more.
    clone.setCloneOf(&logged);
    EXPECT_FALSE(master.isMaster());
    EXPECT_TRUE(logged.isMaster());
}
