/*
 * Feeds wheel turns, drags and single mouse events to a panning tool and checks the zooms, scroll
 * bars and accepted flags that follow. Wheel deltas add up until they reach 120, one zoom step,
 * and the rest waits for the next event or is dropped by start(). A press begins a drag, moves
 * then shift the scroll bars against the mouse, and the release ends it. Where the accepted flag
 * matters, the event is built by hand and given straight to the tool.
 */
#include "ToolTesting.h"

#include <Shapeview/DocumentScene.h>
#include <TestSupport/DocumentBuilders.h>

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>
#include <vector>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

class PanToolTest : public ToolFixture
{
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        tool = use("handgrip");
        // Last, so that a test counts its own zooms and updates and none from the set-up.
        view->clearRecords();
    }

    boost::shared_ptr<AbstractTool> tool;
};

struct WheelCase
{
    char const* name;
    std::vector<int> deltas;
    // One entry for each zoom call, not for each step: two steps in one event are one entry with
    // their product.
    std::vector<double> factors; // the zooms made, in order
};

} // namespace

TEST_F(PanToolTest, WheelZoomsInWholeStepsAndKeepsTheRemainder)
{
    const double in = 1.122208506340478;
    const double out = 0.8911;
    // In the fourth case 100 + 100 = 200 makes a step and leaves 80, and -30 brings that to 50, so
    // there is one zoom in. In the third 60 - 60 = 0, and 119 more stays one short of a step.
    const WheelCase cases[] = {
        { "three small turns make one step in", { 40, 40, 40 }, { in } },
        { "two notches back make two steps out", { -240 }, { out * out } },
        { "half a notch forth and back cancel", { 60, -60, 119 }, {} },
        { "remainders of both signs add up", { 100, 100, -30 }, { in } },
        { "a notch in and a notch out", { 120, -120 }, { in, out } },
    };
    for (WheelCase const& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the remainder of the case before; the 119 left by the third would make the fourth
        // step on its first 100.
        tool->start();
        view->setScale(10.0);
        view->clearRecords();
        QPoint at = driver->viewPoint(GeoPoint2D(3.0, 2.0));
        for (int delta : c.deltas)
            driver->wheel(delta, GeoPoint2D(3.0, 2.0));
        QList<DocumentView::ScaleCall> const& calls = view->scaleCalls();
        ASSERT_EQ(int(c.factors.size()), calls.size());
        for (int i = 0; i < calls.size(); ++i) {
            EXPECT_NEAR(c.factors[size_t(i)], calls[i].sx, 1e-12);
            EXPECT_DOUBLE_EQ(calls[i].sx, calls[i].sy);
            // The point under the mouse stays within a pixel while the view zooms.
            EXPECT_LE((at - calls[i].about).manhattanLength(), 1);
        }
    }
    // One step in and one out must bring the scale back.
    EXPECT_NEAR(1.0, in * out, 1e-12);
}

// 60 + 60 would make the 120 of a full step if start() kept the first half.
TEST_F(PanToolTest, StartForgetsTheWheelRemainder)
{
    driver->wheel(60, GeoPoint2D(0.0, 0.0));
    tool->start();
    driver->wheel(60, GeoPoint2D(0.0, 0.0));
    EXPECT_TRUE(view->scaleCalls().isEmpty());
}

TEST_F(PanToolTest, DragScrollsWithTheMouseAndBackToTheStart)
{
    int h = view->horizontalScrollBar()->value();
    int v = view->verticalScrollBar()->value();
    QPoint start(400, 300);
    driver->pressAt(start, Qt::RightButton, Qt::NoModifier);
    EXPECT_TRUE(tool->running());
    EXPECT_EQ(Qt::ClosedHandCursor, view->lastCursor().shape());
    driver->moveAt(start + QPoint(30, 20), Qt::NoModifier);
    // The mouse went 30 pixels to the right, so the bar drops by 30 and the drawing stays under
    // the mouse.
    EXPECT_EQ(h - 30, view->horizontalScrollBar()->value());
    EXPECT_EQ(v - 20, view->verticalScrollBar()->value());
    EXPECT_EQ(1, view->scene()->backgroundUpdates());
    driver->moveAt(start, Qt::NoModifier);
    driver->releaseAt(start, Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(h, view->horizontalScrollBar()->value());
    EXPECT_EQ(v, view->verticalScrollBar()->value());
    EXPECT_FALSE(tool->running());
    EXPECT_EQ(Qt::OpenHandCursor, view->lastCursor().shape());
    EXPECT_EQ(0, stack()->count());
}

TEST_F(PanToolTest, MovesWithoutAPressScrollNothing)
{
    int h = view->horizontalScrollBar()->value();
    // The first move could only give a tool a last position; the second would then scroll by 50.
    driver->moveAt(QPoint(100, 100), Qt::NoModifier);
    driver->moveAt(QPoint(150, 100), Qt::NoModifier);
    EXPECT_EQ(h, view->horizontalScrollBar()->value());
}

// A fresh tool holds no wheel remainder, also before it is started: 119 of either sign
// makes no step.
TEST_F(PanToolTest, AFreshToolStartsWithoutAWheelRemainder)
{
    for (int delta : {119, -119}) {
        SCOPED_TRACE(delta);
        // Neither made current nor started here, so the remainder is the one it was made with; any
        // leftover of the same sign would complete the step of 120.
        boost::shared_ptr<AbstractTool> fresh = tools()->createTool("handgrip");
        QPointF at(driver->viewPoint(GeoPoint2D(3.0, 2.0)));
        QWheelEvent event(at, at, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        EXPECT_TRUE(fresh->wheelEvent(view.get(), &event));
        EXPECT_TRUE(view->scaleCalls().isEmpty());
    }
}

// A move while dragging is taken; a move without a drag is left as it came.
TEST_F(PanToolTest, OnlyADragsMovesAreTaken)
{
    QPoint const at(400, 300);
    QMouseEvent idle(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    idle.setAccepted(false);
    tool->mouseMoveEvent(view.get(), &idle);
    EXPECT_FALSE(idle.isAccepted());
    driver->pressAt(at, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent drag(QEvent::MouseMove, at + QPoint(5, 5), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    drag.setAccepted(false);
    tool->mouseMoveEvent(view.get(), &drag);
    EXPECT_TRUE(drag.isAccepted());
}

namespace {

// A press of any button is taken and starts the drag; its release is taken too. A release
// without a drag is left as it came.
TEST_F(PanToolTest, EveryButtonsPressAndItsReleaseAreTaken)
{
    QPoint const at = driver->viewPoint(GeoPoint2D(5.0, 5.0));
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        QMouseEvent press(QEvent::MouseButtonPress, at, button, button, Qt::NoModifier);
        press.setAccepted(false);
        tool->mousePressEvent(view.get(), &press);
        EXPECT_TRUE(press.isAccepted());
        EXPECT_TRUE(tool->running());
        QMouseEvent release(QEvent::MouseButtonRelease, at, button, Qt::NoButton, Qt::NoModifier);
        release.setAccepted(false);
        tool->mouseReleaseEvent(view.get(), &release);
        EXPECT_TRUE(release.isAccepted());
        EXPECT_FALSE(tool->running());
        // The first release ended the drag, so a second one must be left alone. Each button thus
        // starts from an idle tool.
        QMouseEvent again(QEvent::MouseButtonRelease, at, button, Qt::NoButton, Qt::NoModifier);
        again.setAccepted(false);
        tool->mouseReleaseEvent(view.get(), &again);
        EXPECT_FALSE(again.isAccepted());
    }
}

} // namespace
