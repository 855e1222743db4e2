// The grading tools that work on runs of contour points: distribution, smoothing, parallel
// grading and the irregular scale. The front's ring: (0, 0), (5, 0), (10, 0), (10, 5), the
// curve point (5, 6), (0, 5); each point grades by S (-x/10, -y/5), L (x/10, y/5), XL (0, 0).
#include "GradingToolTesting.h"
#include "ToolGradeDistribute.h"
#include "ToolIrregularScale.h"

#include <QorConjoin/GabaritObject.h>
#include <QorCore/QorCursor.h>
#include <Shapeview/IrregularScaleCommand.h>
#include <Shapeview/ItemHighlighter.h>

#include <QCheckBox>
#include <QSettings>
#include <QTableWidget>
#include <QUndoStack>

#include <cmath>
#include <functional>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// Shared ground for the run tools. The tests choose their own tool, so none is created here. The
// two edge positions are midpoints: (7.5, 5.5) lies between (10, 5) and (5, 6), and (2.5, 0)
// between (0, 0) and (5, 0). A click there hits an edge and not a point.
class ToolGradeRunToolsTest : public GradingToolFixture
{
protected:
    // The point's offsets as the front starts with them.
    static std::vector<GeoPoint2D> initial(GeoPoint2D const& p)
    {
        // In the order S, base size, L, XL. The curve point (5, 6) for instance gets S (-0.5,
        // -1.2) and L (0.5, 1.2).
        return {GeoPoint2D(-p.x() / 10, -p.y() / 5), GeoPoint2D(0, 0), GeoPoint2D(p.x() / 10, p.y() / 5), GeoPoint2D(0, 0)};
    }

    const GeoPoint2D kCurvePoint = GeoPoint2D(5, 6);
    const GeoPoint2D kTopEdge = GeoPoint2D(7.5, 5.5);
    const GeoPoint2D kBottomEdge = GeoPoint2D(2.5, 0);
};

TEST_F(ToolGradeRunToolsTest, DistributionBlendsTheInnerPointsByArcLength)
{
    boost::shared_ptr<AbstractTool> tool = use("grdistribute");
    ToolGradeDistribute* distribute = dynamic_cast<ToolGradeDistribute*>(tool.get());
    // The answer is set up before the first click, so that a dialog opening too early would be
    // counted instead of waiting for input.
    answerDialog(true);
    driver->click(GeoPoint2D(10, 0));
    EXPECT_EQ(0, dialogs) << "one click is not enough";
    EXPECT_EQ(QorCursor::cross().shape(), cursor(*tool));
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Alt)) << "Alt is ignored once data exists";
    EXPECT_EQ(QorCursor::cross().shape(), cursor(*tool));
    // The second click completes the run, opens the dialog and, once accepted, leaves the tool
    // without data.
    driver->click(GeoPoint2D(0, 5));
    EXPECT_EQ(1, dialogs);
    ASSERT_EQ(1, stack()->count());
    EXPECT_FALSE(distribute->hasData());
    // The run (10, 0), (10, 5), (5, 6), (0, 5); the ends grade S (-1, 0) and (0, -1).
    double first = 5.0;
    // The lengths are 5, then twice sqrt(26), about 5.10, in total about 15.20. The point (10, 5)
    // thus lies at t = 0.33 and the curve point at t = 0.66.
    double second = std::hypot(5.0, 1.0);
    double total = first + 2 * second;
    for (auto const& inner : {std::make_pair(GeoPoint2D(10, 5), first / total),
                              std::make_pair(kCurvePoint, (first + second) / total)}) {
        double t = inner.second;
        // S moves linearly from (-1, 0) at the first end to (0, -1) at the other, so at t = 0.33
        // it is about (-0.67, -0.33). L is its mirror image.
        expectDeltas(inner.first, {GeoPoint2D(-(1 - t), -t), GeoPoint2D(0, 0), GeoPoint2D(1 - t, t), GeoPoint2D(0, 0)});
    }
    expectDeltas(GeoPoint2D(10, 0), initial(GeoPoint2D(10, 0)));
    stack()->undo();
    expectDeltas(kCurvePoint, initial(kCurvePoint));
}

TEST_F(ToolGradeRunToolsTest, DistributionExpressAxesAndCancel)
{
    struct Case
    {
        char const* name;
        QStringList fields;
        GeoPoint2D small; // of the curve point
    };
    // The edge belongs to the run (10, 5), (5, 6), (0, 5), whose ends grade S (-1, -1) and (0,
    // -1). The curve point lies halfway, which gives (-0.5, -1). With Y alone the horizontal part
    // becomes 0, or stays at the point's own -0.5.
    const Case cases[] = {
        {"in X and Y", {}, GeoPoint2D(-0.5, -1)},
        {"in Y, the other axis set to 0", {"checkY=on"}, GeoPoint2D(0, -1)},
        {"in Y, keeping X", {"checkY=on", "checkOtherAxis=on"}, GeoPoint2D(-0.5, -1)},
    };
    boost::shared_ptr<AbstractTool> tool = use("grdistribute");
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        answerDialog(true, c.fields);
        EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
        EXPECT_EQ(QorCursor::option().shape(), cursor(*tool));
        // With Alt held one click on an edge is enough: the edge determines the run, so no second
        // end is asked for.
        driver->click(kTopEdge, Qt::LeftButton, Qt::AltModifier);
        EXPECT_EQ(1, dialogs) << "express opens the dialog at once";
        ASSERT_EQ(1, stack()->count());
        expectDeltas(kCurvePoint, {c.small, GeoPoint2D(0, 0), c.small * -1.0, GeoPoint2D(0, 0)});
        EXPECT_EQ(QorCursor::ufo().shape(), cursor(*tool)) << "the dialog ends the express mode";
        stack()->undo();
        // Undo brings the offsets back but keeps the command for redo; clearing afterwards lets
        // the next case count from zero.
        stack()->clear();
        dialogs = 0;
        // Keeps a choice stored in the settings by one case from reaching the next, whose fields
        // name only the boxes it wants to change.
        QSettings().clear();
    }
    // Cancel discards the clicks: the next click starts anew.
    answerDialog(false);
    driver->click(GeoPoint2D(10, 0));
    driver->click(GeoPoint2D(0, 5));
    EXPECT_EQ(1, dialogs);
    // Had the cancelled clicks been kept, this one could complete a run and open a second dialog.
    // The count staying at 1 shows that it is a first click again.
    driver->click(GeoPoint2D(10, 0));
    EXPECT_EQ(1, dialogs);
    EXPECT_EQ(0, stack()->count());
}

TEST_F(ToolGradeRunToolsTest, ParallelGradingFollowsTheOutwardNormal)
{
    boost::shared_ptr<AbstractTool> tool = use("grparallel");
    // The run between the turn points (0, 0) and (5, 0), its ends sliding along the edges
    // beyond (the left side; the bottom edge, parallel, leaves the normal): L at 0.5, S
    // unchecked, XL at 1.
    answerDialog(true, {"tableDistance[2,3]=0.5", "tableDistance[3,3]=1", "tableDistance[0,0]=off", "checkCalculate=on"});
    driver->click(kBottomEdge);
    EXPECT_EQ(1, dialogs);
    ASSERT_EQ(1, stack()->count());
    // The contour's outside is below the bottom edge, so the distances 0.5 and 1 become (0, -0.5)
    // and (0, -1). S is unchecked and keeps its old offset, which for (5, 0) is (-0.5, 0).
    for (GeoPoint2D const& p : {GeoPoint2D(0, 0), GeoPoint2D(5, 0)})
        expectDeltas(p, {initial(p)[0], GeoPoint2D(0, 0), GeoPoint2D(0, -0.5), GeoPoint2D(0, -1)});
    // The run ends at the turn point (5, 0), so the next corner keeps its grading.
    expectDeltas(GeoPoint2D(10, 0), initial(GeoPoint2D(10, 0)));
    stack()->undo();
    expectDeltas(GeoPoint2D(5, 0), initial(GeoPoint2D(5, 0)));
    EXPECT_EQ(QorCursor::ufo().shape(), cursor(*tool));

    // A point is no run; a right or middle press is left alone.
    driver->click(kPoint);
    driver->click(kBottomEdge, Qt::RightButton);
    driver->click(kBottomEdge, Qt::MiddleButton);
    EXPECT_EQ(1, dialogs);
}

TEST_F(ToolGradeRunToolsTest, ParallelGradingOfAnInnerPointTakesTheNormalOfTheContour)
{
    // The notch (5, 0) made a curve point: the bottom run (0, 0), (5, 0), (10, 0).
    PiecePatPtr piece = boost::dynamic_pointer_cast<PiecePat>(document->pieces().first());
    // Changing the type makes the run continue through (5, 0) to (10, 0). The change is made on
    // the point itself and not by a command, so the stack still counts the tool's work alone.
    piece->group()->vectorByNumber(pointAt(GeoPoint2D(5, 0))->number())->setType(CDbPointQOR::CurveInnerPoint);
    boost::shared_ptr<AbstractTool> tool = use("grparallel");
    answerDialog(true, {"tableDistance[0,3]=-0.25", "tableDistance[2,3]=0.5", "tableDistance[3,3]=1"});
    driver->click(kBottomEdge);
    ASSERT_EQ(1, stack()->count());
    // The normal at (5, 0) points down. A negative distance goes inwards, so S with -0.25 ends at
    // (0, 0.25), while L and XL go outwards.
    expectDeltas(GeoPoint2D(5, 0), {GeoPoint2D(0, 0.25), GeoPoint2D(0, 0), GeoPoint2D(0, -0.5), GeoPoint2D(0, -1)});
}

TEST_F(ToolGradeRunToolsTest, ParallelGradingNeedsTwoSizes)
{
    boost::shared_ptr<AbstractTool> tool = use("grparallel");
    answerDialog(true);
    // The document's own nest is kept so that it can be put back after the loop has replaced it
    // twice.
    GradingNest nest = document->gradingNest();
    for (int sizes : {0, 1}) {
        GradingNest fewer(38);
        // Tries an empty nest first and then one holding the base size 38 alone; in both there is
        // no other size to grade.
        if (sizes)
            fewer.insertSize(GradingSize(38, SizeBreak::medium, QStringLiteral("M")), false);
        document->setGradingNest(fewer);
        driver->click(kBottomEdge);
    }
    document->setGradingNest(nest);
    EXPECT_EQ(0, dialogs);
    EXPECT_EQ(0, stack()->count());
}

TEST_F(ToolGradeRunToolsTest, SmoothingAlgorithmsAndThePerpendicularOffer)
{
    struct Case
    {
        char const* name;
        QStringList fields;
        GeoPoint2D small; // of the curve point
    };
    // The ends grade S (-1, -1) and (0, -1), with the curve point halfway between them. Its own S
    // starts at (-0.5, -1.2), so a vertical part of -1 shows that the smoothing took effect. In Y
    // alone the horizontal part becomes 0, unless the angles are kept.
    const Case cases[] = {
        {"progressive", {}, GeoPoint2D(-0.5, -1)},
        {"progressive in Y", {"checkY=on"}, GeoPoint2D(0, -1)},
        {"keeping the angles in Y", {"checkKeepAngles=on", "checkY=on"}, GeoPoint2D(-0.5, -1)},
        {"in the rectangle", {"checkDistribute=on"}, GeoPoint2D(-0.5, -1)},
    };
    boost::shared_ptr<AbstractTool> tool = use("grsmooth");
    // Starts as true, so the first case can pass only if the dialog opened and its callback wrote
    // the value.
    bool perpendicularOffered = true;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        answerDialog(true, c.fields, [&perpendicularOffered](QDialog& dialog) {
            perpendicularOffered = dialog.findChild<QCheckBox*>(QStringLiteral("checkPerpendicular"))->isEnabled();
        });
        driver->click(kTopEdge);
        ASSERT_EQ(1, stack()->count());
        EXPECT_FALSE(perpendicularOffered) << "the top run is not straight";
        expectDeltas(kCurvePoint, {c.small, GeoPoint2D(0, 0), c.small * -1.0, GeoPoint2D(0, 0)});
        stack()->undo();
        stack()->clear();
        QSettings().clear();
    }
    answerDialog(true);
    // The loop above has already opened dialogs, so the counter is reset before checking that none
    // follows.
    dialogs = 0;
    driver->click(kBottomEdge);
    // The right edge joins the corners (10, 0) and (10, 5). Like the bottom edge clicked before
    // it, it has no inner point between its ends to smooth.
    driver->click(GeoPoint2D(10, 2.5));
    EXPECT_EQ(0, dialogs) << "a run of two points is no smoothing";
    EXPECT_EQ(0, stack()->count());
}

TEST_F(ToolGradeRunToolsTest, PerpendicularSmoothingOfAStraightRunKeepsThePartAlongIt)
{
    // The notch (5, 0) made a curve point and graded off the line: the bottom run (0, 0),
    // (5, 0), (10, 0) is straight and holds three points.
    PiecePatPtr piece = boost::dynamic_pointer_cast<PiecePat>(document->pieces().first());
    CDbPointQOR* notch = piece->group()->vectorByNumber(pointAt(GeoPoint2D(5, 0))->number());
    notch->setType(CDbPointQOR::CurveInnerPoint);
    // The S offset (3, 3) has equal parts along and across the bottom line, so the result shows
    // which of the two was removed.
    notch->setGrading({GeoPoint2D(3, 3), GeoPoint2D(0, 0), GeoPoint2D(-3, -3), GeoPoint2D(0, 0)});
    struct Case
    {
        char const* name;
        QStringList fields;
        GeoPoint2D small;
    };
    // Perpendicular keeps the 3 along the line and drops the 3 across it. The plain smoothing
    // ignores the point's own offset: halfway between the ends' S (0, 0) and (-1, 0) it gives
    // (-0.5, 0).
    const Case cases[] = {
        {"perpendicular", {"checkPerpendicular=on"}, GeoPoint2D(3, 0)},
        {"in X and Y", {}, GeoPoint2D(-0.5, 0)},
    };
    boost::shared_ptr<AbstractTool> tool = use("grsmooth");
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, so a true value comes from that case's own dialog.
        bool offered = false;
        answerDialog(true, c.fields, [&offered](QDialog& dialog) {
            offered = dialog.findChild<QCheckBox*>(QStringLiteral("checkPerpendicular"))->isEnabled();
        });
        driver->click(kBottomEdge);
        EXPECT_TRUE(offered);
        ASSERT_EQ(1, stack()->count());
        expectDeltas(GeoPoint2D(5, 0), {c.small, GeoPoint2D(0, 0), c.small * -1.0, GeoPoint2D(0, 0)});
        stack()->undo();
        // Undo has to return to the offsets set by hand above, not to those the front began with.
        expectDeltas(GeoPoint2D(5, 0), {GeoPoint2D(3, 3), GeoPoint2D(0, 0), GeoPoint2D(-3, -3), GeoPoint2D(0, 0)});
        stack()->clear();
        QSettings().clear();
    }
}

TEST_F(ToolGradeRunToolsTest, IrregularScaleMovesTheRunOrLogsASimulation)
{
    boost::shared_ptr<AbstractTool> tool = use("iscale");
    ToolIrregularScale* scale = dynamic_cast<ToolIrregularScale*>(tool.get());
    int rows = 0;
    // Rows follow the run (0, 0), (5, 0), (10, 0). Columns 1 and 2 take x and y, columns 3 and 4 a
    // distance and an angle. Row 1 thus moves by (0, 1), and row 2 by 2 at 90 degrees, which is
    // (0, 2).
    answerDialog(true, {"tableOffset[1,2]=1", "tableOffset[2,3]=2", "tableOffset[2,4]=90"},
                  [&rows](QDialog& dialog) { rows = dialog.findChild<QTableWidget*>(QStringLiteral("tableOffset"))->rowCount(); });
    driver->click(kBottomEdge);
    EXPECT_FALSE(scale->hasFirstSelection()) << "an edge is no click of the run";
    driver->click(GeoPoint2D(0, 0));
    EXPECT_TRUE(scale->hasFirstSelection());
    EXPECT_EQ(QorCursor::cross().shape(), cursor(*tool));
    driver->click(GeoPoint2D(10, 0), Qt::RightButton);
    driver->click(GeoPoint2D(10, 0), Qt::MiddleButton);
    EXPECT_TRUE(scale->hasFirstSelection()) << "a right or middle press keeps the first click";
    driver->click(GeoPoint2D(10, 0));
    // The inner point has a row too, although only the two ends were clicked.
    EXPECT_EQ(3, rows);
    ASSERT_EQ(1, stack()->count());
    EXPECT_FALSE(scale->hasFirstSelection());
    // The points are looked up at their new places: (5, 0) has gone to (5, 1) and (10, 0) to (10,
    // 2), while row 0 had no entry and stays.
    EXPECT_NE(nullptr, pointAt(GeoPoint2D(5, 1)));
    EXPECT_NE(nullptr, pointAt(GeoPoint2D(10, 2)));
    EXPECT_NE(nullptr, pointAt(GeoPoint2D(0, 0)));
    stack()->undo();
    EXPECT_NE(nullptr, pointAt(GeoPoint2D(5, 0)));
    EXPECT_NE(nullptr, pointAt(GeoPoint2D(10, 0)));

    // With the simulation box on, the offset (1, 0) of the first row is written to the piece's log
    // and the contour is left alone. This too is one command, so undo removes the log lines again.
    answerDialog(true, {"tableOffset[0,1]=1", "checkSimulation=on"});
    driver->click(GeoPoint2D(0, 0));
    driver->click(GeoPoint2D(5, 0));
    ASSERT_EQ(1, stack()->count());
    PiecePatPtr piece = boost::dynamic_pointer_cast<PiecePat>(document->pieces().first());
    EXPECT_EQ((QStringList{QStringLiteral("irregular scale #1 (1.0000, 0.0000)"),
                           QStringLiteral("irregular scale #2 (0.0000, 0.0000)")}),
              piece->group()->editLog());
    EXPECT_NE(nullptr, pointAt(GeoPoint2D(0, 0))) << "a simulation moves nothing";
    stack()->undo();
    // The piece is fetched again from the document, so the check reads the state that the undo
    // left there.
    piece = boost::dynamic_pointer_cast<PiecePat>(document->pieces().first());
    EXPECT_TRUE(piece->group()->editLog().isEmpty());
}

TEST_F(ToolGradeRunToolsTest, IrregularScaleNumbersTheRunUncircledAndRefreshesTheCursorOnTheFirstClick)
{
    boost::shared_ptr<AbstractTool> tool = use("iscale");
    QList<ItemHighlighter::Mark> marks;
    // The marks exist while the dialog is open and are gone afterwards, so they are copied from
    // inside its callback.
    answerDialog(false, {}, [&marks](QDialog&) { marks = ItemHighlighter::liveMarks(); });
    expectPressTakenWithCursorUpdate(*tool, GeoPoint2D(0, 0));
    EXPECT_EQ(QorCursor::cross().shape(), cursor(*tool));
    expectPressTakenWithCursorUpdate(*tool, GeoPoint2D(10, 0));
    EXPECT_EQ(1, dialogs);
    EXPECT_EQ(QorCursor::ufo().shape(), cursor(*tool)) << "cancelled: idle again";
    // The run (0, 0), (5, 0), (10, 0), numbered in row order, without rings.
    std::vector<GeoPoint2D> const run = {GeoPoint2D(0, 0), GeoPoint2D(5, 0), GeoPoint2D(10, 0)};
    // An ASSERT, because the loop below indexes the run by the number of marks.
    ASSERT_EQ(int(run.size()), marks.size());
    for (int i = 0; i < marks.size(); ++i) {
        EXPECT_NEAR(run[i].x(), marks[i].at.x(), 1e-9) << i;
        EXPECT_NEAR(run[i].y(), marks[i].at.y(), 1e-9) << i;
        // The numbers start at 1 while the run is indexed from 0.
        EXPECT_EQ(i + 1, marks[i].number);
        EXPECT_FALSE(marks[i].circled) << i;
    }
    EXPECT_TRUE(ItemHighlighter::liveMarks().isEmpty());
    EXPECT_EQ(0, stack()->count());
}

TEST_F(ToolGradeRunToolsTest, IrregularScaleOfAnEmptyRunOpensNoDialog)
{
    // Clicks on two pieces delimit no run: the tool stops without a dialog.
    addSquare(*document, 20, 0, 5);
    // The square was added straight to the document, so the scene is refreshed before the clicks
    // that have to find it.
    view->scene()->refreshPieces();
    boost::shared_ptr<AbstractTool> tool = use("iscale");
    ToolIrregularScale* scale = dynamic_cast<ToolIrregularScale*>(tool.get());
    answerDialog(true);
    driver->click(GeoPoint2D(0, 0));
    ASSERT_TRUE(scale->hasFirstSelection());
    // Taken after the first click, so the comparison below covers the second click alone.
    int const updates = view->cursorUpdates();
    driver->click(GeoPoint2D(20, 0));
    EXPECT_EQ(0, dialogs);
    EXPECT_FALSE(scale->hasFirstSelection());
    EXPECT_EQ(updates + 1, view->cursorUpdates()) << "back to the idle cursor";
    EXPECT_EQ(0, stack()->count());

    SelectionPtr first = PatternSelection::pickAt(document, GeoPoint2D(0, 0), 0.01);
    // The position (2, 2) is inside the piece and not on a contour point, so the selection cannot
    // serve as the end of a run.
    SelectionPtr internal = PatternSelection::pickAt(document, GeoPoint2D(2, 2), 0.01);
    EXPECT_TRUE(IrregularScaleCommand::getSelectedPoints(first, internal).isEmpty());
    EXPECT_EQ(nullptr, IrregularScaleCommand::create(document, first, internal, QListEx<GeoPoint2D>(), true));
    // Both ends are the same point, and two offsets are passed for it. Since the counts differ,
    // create returns null instead of a command.
    EXPECT_EQ(nullptr, IrregularScaleCommand::create(document, first, first, {GeoPoint2D(1, 0), GeoPoint2D(1, 0)}, true))
        << "one offset per point";
}

} // namespace
