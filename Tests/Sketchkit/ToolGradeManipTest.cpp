/*
 * Exercises the grading tool registered as "grmanip" by sending it mouse events and reading back
 * the point's offsets, the undo stack, the info panel and the cursor. The flow under test has two
 * stages: a first click picks the subject, then a press, moves and a release on that subject push
 * one undoable command. The cursor tells the stages apart, ufo while idle and cross while a
 * subject is held. Time comes from a clock the tests advance by hand, so the limit between quick
 * and slow clicks is checked without waiting.
 */
#include "GradingToolTesting.h"

#include <QorCore/QorCursor.h>

#include <QMouseEvent>
#include <QUndoStack>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// Field numbers of the info panel, one bit per field: the horizontal offset is read from 4 and the
// vertical one from 8.
const unsigned kDx = 4;
const unsigned kDy = 8;

class ToolGradeManipTest : public GradingToolFixture
{
protected:
    void SetUp() override
    {
        GradingToolFixture::SetUp();
        tool = use("grmanip");
    }

    // A first click on the point picks it as the subject.
    void activate()
    {
        // The click leaves the tool with a subject but no running drag, so a test still has to
        // press on the point before its moves count.
        driver->click(kPoint);
        ASSERT_EQ(QorCursor::cross().shape(), cursor(*tool));
    }

    // Offsets after a drag of (dx, dy): XL takes it whole, L half of it, S minus half.
    void expectDragged(double dx, double dy, double tolerance = 1e-9) const
    {
        // The point at (10, 5) starts with S (-1, -1), L (1, 1) and XL (0, 0), and the drag is
        // added to that. A drag of (1, 0.5) gives S (-1.5, -1.25), L (1.5, 1.25) and XL (1, 0.5).
        expectDeltas(kPoint, { GeoPoint2D(-1 - dx / 2, -1 - dy / 2), GeoPoint2D(0, 0),
                               GeoPoint2D(1 + dx / 2, 1 + dy / 2), GeoPoint2D(dx, dy) }, tolerance);
    }

    boost::shared_ptr<AbstractTool> tool;
};

TEST_F(ToolGradeManipTest, ADragSpreadsTheOffsetOverTheSizesAndUndoRestoresIt)
{
    EXPECT_EQ(QStringLiteral("Manipulate Grading"), tool->toolTip());
    activate();
    // Both fields are filled with 7 beforehand, so a 0 after the press can only come from the
    // press itself.
    GetInfoBox()->showValue(kDx, 7.0, true);
    GetInfoBox()->showValue(kDy, 7.0, true);
    driver->press(kPoint);
    EXPECT_TRUE(GetInfoBox()->isShown(kDx));
    EXPECT_EQ(0.0, GetInfoBox()->value(kDx)) << "the press starts the panel at 0";
    EXPECT_EQ(0.0, GetInfoBox()->value(kDy));
    driver->move(GeoPoint2D(10.5, 5.5));
    // The offset is measured from the press point and not summed over the moves: summing would
    // give 1.5 and 1.0 here instead of 1.0 and 0.5.
    driver->move(GeoPoint2D(11, 5.5));
    EXPECT_NEAR(1.0, GetInfoBox()->value(kDx), 1e-9);
    EXPECT_NEAR(0.5, GetInfoBox()->value(kDy), 1e-9);
    EXPECT_EQ(0, stack()->count()) << "nothing is pushed before the release";
    driver->release(GeoPoint2D(11, 5.5));
    ASSERT_EQ(1, stack()->count());
    expectDragged(1.0, 0.5);
    EXPECT_EQ(GeoPoint2D(10, 5), pointAt(kPoint)->position()) << "the base size stays";
    EXPECT_EQ(QorCursor::cross().shape(), cursor(*tool)) << "the subject stays for the next drag";

    // No new activating click is needed. The second drag adds (1, 0) to the first one's (1, 0.5),
    // hence the (2, 0.5) expected below.
    driver->press(kPoint);
    driver->move(GeoPoint2D(11, 5));
    driver->release(GeoPoint2D(11, 5));
    ASSERT_EQ(2, stack()->count());
    expectDragged(2.0, 0.5);
    stack()->undo();
    stack()->undo();
    expectFirstDeltas();
}

TEST_F(ToolGradeManipTest, AQuickStillClickDropsTheSubjectAndASlowOneKeepsDragging)
{
    activate();
    driver->press(kPoint);
    // With 0.4 s between press and release the click counts as quick, which drops the subject and
    // hides both fields.
    MonotonicClock::advance(0.4);
    driver->release(kPoint);
    EXPECT_EQ(QorCursor::ufo().shape(), cursor(*tool));
    EXPECT_FALSE(GetInfoBox()->isShown(kDx));
    EXPECT_FALSE(GetInfoBox()->isShown(kDy));
    EXPECT_EQ(0, stack()->count());

    // The quick click dropped the subject, so it has to be picked again before the slow case.
    activate();
    driver->press(kPoint);
    // At 0.5 s the still click is slow: the release pushes nothing, the drag goes on with no
    // button held, and the next release ends it with a command.
    MonotonicClock::advance(0.5);
    driver->release(kPoint);
    EXPECT_EQ(0, stack()->count());
    driver->move(GeoPoint2D(12, 5)); // no button held
    EXPECT_NEAR(2.0, GetInfoBox()->value(kDx), 1e-9);
    driver->release(GeoPoint2D(12, 5));
    ASSERT_EQ(1, stack()->count());
    expectDragged(2.0, 0.0);
}

TEST_F(ToolGradeManipTest, ADragBackToThePressPointOrAPressAwayFromTheSubjectMakesNothing)
{
    driver->click(GeoPoint2D(3, 3));
    EXPECT_EQ(QorCursor::ufo().shape(), cursor(*tool)) << "nothing to grade inside the piece";
    activate();
    // The press misses the subject, so no drag begins, yet the subject is kept: the press on
    // kPoint further down drags without another activating click.
    driver->press(GeoPoint2D(0, 5)); // another point
    driver->move(GeoPoint2D(1, 5));
    driver->release(GeoPoint2D(1, 5));
    EXPECT_EQ(0, stack()->count());
    driver->press(kPoint);
    // The drag really leaves the point before coming back, so the total offset at the release is
    // zero although moves took place.
    driver->move(GeoPoint2D(12, 6));
    driver->move(kPoint);
    driver->release(kPoint);
    EXPECT_EQ(0, stack()->count());
    expectFirstDeltas();
}

TEST_F(ToolGradeManipTest, GridStepsAndShiftShapeTheOffset)
{
    DocumentView::setSnapToGrid(true);
    DocumentView::setGridSize(1.0);
    activate();
    driver->press(kPoint);
    driver->move(GeoPoint2D(10.4, 5.3));
    EXPECT_NEAR(0.0, GetInfoBox()->value(kDx), 1e-9) << "under half a step stays";
    EXPECT_NEAR(0.0, GetInfoBox()->value(kDy), 1e-9);
    // The offset from (10, 5) is (1.3, -0.6), which rounds to (1, -1) with steps of 1.
    driver->move(GeoPoint2D(11.3, 4.4));
    driver->release(GeoPoint2D(11.3, 4.4));
    ASSERT_EQ(1, stack()->count());
    expectDragged(1.0, -1.0);
    // The grid must be off for the Shift drag, or its distance would be rounded as well. The
    // setting is static, so it also outlives this test unless reset.
    DocumentView::setSnapToGrid(false);

    // The direction snaps to 15° steps, the distance stays.
    driver->press(kPoint);
    // The offset (2, 0.2) points 5.7° upwards, which snaps to 0°, while its length sqrt(4.04),
    // about 2.01, is kept. Added to the earlier (1, -1) this gives (1 + sqrt(4.04), -1).
    driver->move(GeoPoint2D(12, 5.2), Qt::ShiftModifier);
    driver->release(GeoPoint2D(12, 5.2), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(2, stack()->count());
    expectDragged(1.0 + std::sqrt(4.04), -1.0);
}

TEST_F(ToolGradeManipTest, AStillClickIsQuickBelowHalfASecond)
{
    const struct
    {
        // The two times sit on either side of the limit, and 0.5 itself already counts as slow.
        double seconds;
        bool dropped;
    } cases[] = {{0.499, true}, {0.5, false}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.seconds);
        activate();
        driver->press(kPoint);
        MonotonicClock::advance(c.seconds);
        driver->release(kPoint);
        EXPECT_EQ(c.dropped ? QorCursor::ufo().shape() : QorCursor::cross().shape(), cursor(*tool));
        EXPECT_EQ(!c.dropped, GetInfoBox()->isShown(kDx)) << "a slow click keeps dragging";
        // The slow case leaves a drag running, so the tool is stopped to let the next case begin
        // with an activating click.
        tool->stop();
    }
}

// At the view's largest scale one pixel is 0.0001 cm, the least move a drag makes: two
// pixels lie above it however the pixel rounds.
TEST_F(ToolGradeManipTest, ADragOfTwoPixelsAtTheLargestScaleMoves)
{
    view->fixFrame(DocumentView::kMaximumScale, kPoint);
    for (QPoint const& offset : {QPoint(2, 0), QPoint(0, 2)}) {
        SCOPED_TRACE(testing::Message() << offset.x() << ", " << offset.y());
        activate();
        QPoint const start = driver->viewPoint(kPoint);
        // Press, move and release are given in view pixels, so the distance is exactly two pixels
        // and does not depend on converting scene coordinates.
        driver->pressAt(start, Qt::LeftButton, Qt::NoModifier);
        driver->moveAt(start + offset, Qt::NoModifier);
        driver->releaseAt(start + offset, Qt::LeftButton, Qt::NoModifier);
        EXPECT_EQ(1, stack()->count());
        // Clearing forgets the command without undoing it. The offsets stay changed, which does no
        // harm because only the count is checked.
        stack()->clear();
        tool->stop();
    }
}

TEST_F(ToolGradeManipTest, TheGridRoundsEachMoveToWholeStepsOnlyWhileItIsOn)
{
    const struct
    {
        bool grid;
        double x;
        double dx;
    } cases[] = {{true, 10.49, 0.0}, {true, 10.51, 1.0}, {false, 10.49, 0.49}, {false, 10.51, 0.51}};
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << "grid " << c.grid << " at " << c.x);
        DocumentView::setSnapToGrid(c.grid);
        view->fixFrame(100.0, kPoint);
        activate();
        driver->press(kPoint);
        driver->move(GeoPoint2D(c.x, 5));
        EXPECT_NEAR(c.dx, GetInfoBox()->value(kDx), 1e-9);
        // The drag is stopped without a release, so the point keeps its offsets for the next case.
        tool->stop();
    }
}

// A drag released over a view of another document ends there: its command belongs to the
// subject's document alone, so neither stack gets it.
TEST_F(ToolGradeManipTest, ADragReleasedOverAnotherDocumentPushesNothing)
{
    activate();
    driver->press(kPoint);
    driver->move(GeoPoint2D(11, 5));
    DocumentPatPtr other(new DocumentPat);
    DocumentView otherView(other);
    // The driver sends its events to the fixture's own view, so this release is built by hand and
    // handed to the tool together with the other view.
    QMouseEvent release(QEvent::MouseButtonRelease, otherView.mapFromScene(QPointF(11, 5)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    tool->mouseReleaseEvent(&otherView, &release);
    EXPECT_EQ(0, other->undoStack()->count());
    EXPECT_EQ(0, stack()->count());
}

TEST_F(ToolGradeManipTest, ARightPressDoesNothingAndARightReleaseEndsTheDrag)
{
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        // There is no subject yet, so a left press here would pick one; the ufo cursor shows that
        // these buttons do not.
        driver->press(kPoint, button);
        EXPECT_EQ(QorCursor::ufo().shape(), cursor(*tool)) << button;
    }
    activate();
    driver->press(kPoint);
    driver->move(GeoPoint2D(11, 5));
    // The drag was begun with the left button, yet the release of the right one completes it and
    // pushes the command.
    driver->release(GeoPoint2D(11, 5), Qt::RightButton);
    ASSERT_EQ(1, stack()->count());
    expectDragged(1.0, 0.0);
}

} // namespace

namespace {

TEST_F(ToolGradeManipTest, TheActivatingClickStartsNoDragAndEveryReleaseUpdatesTheCursor)
{
    GetInfoBox()->clear();
    expectPressTakenWithCursorUpdate(*tool, kPoint); // the activating press
    driver->release(kPoint);
    ASSERT_EQ(QorCursor::cross().shape(), cursor(*tool));
    driver->move(GeoPoint2D(12, 5)); // no press on the point yet
    EXPECT_FALSE(GetInfoBox()->isShown(kDx)) << "no drag before a press on the subject";
    driver->release(GeoPoint2D(12, 5));
    EXPECT_EQ(0, stack()->count());
    expectFirstDeltas();

    // A drag's press and release and a quick still click's release each update the cursor.
    expectPressTakenWithCursorUpdate(*tool, kPoint);
    driver->move(GeoPoint2D(11, 5));
    // Counted after the move and just before the release, so that only the release's own update is
    // measured.
    int updates = view->cursorUpdates();
    driver->release(GeoPoint2D(11, 5));
    EXPECT_EQ(1, stack()->count());
    EXPECT_EQ(updates + 1, view->cursorUpdates());
    // The clock is not advanced between press and release, which makes this a quick still click
    // that drops the subject.
    driver->press(kPoint);
    updates = view->cursorUpdates();
    driver->release(kPoint);
    EXPECT_EQ(updates + 1, view->cursorUpdates());
    EXPECT_EQ(QorCursor::ufo().shape(), cursor(*tool));
}

} // namespace
