/*
 * Clicks, drags and double-clicks with a zoom tool and checks the factor and the fixed point of
 * the zooms that the view records. A left press starts the gesture and the release decides what it
 * was: a quick click zooms by one step, a rectangle of more than ten pixels each way is fitted
 * into the view. While Alt is down, either one zooms out by a single step instead. Processor time
 * comes from a fake clock that moves only when a test advances it, so the limit for a quick click
 * can be met exactly.
 */
#include "ToolTesting.h"

#include <Shapeview/DocumentScene.h>
#include <TestSupport/DocumentBuilders.h>

#include <QorCore/KeyboardMonitor.h>
#include <QorCore/QorCursor.h>
#include <TestSupport/ClockSeam.h>

#include <QGraphicsRectItem>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QMouseEvent>

#include <algorithm>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

class ZoomToolTest : public ToolFixture
{
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        // Before the tool is made, so that it reads no time but the fake one.
        setFakeClock(1000000);
        tool = use("zoom");
        view->clearRecords();
    }

    boost::shared_ptr<AbstractTool> tool;

    // A press and a release at one view position, the release after `seconds` of processor time.
    void click(QPoint const& at, Qt::MouseButton button, double seconds = 0.1)
    {
        driver->pressAt(at, button, Qt::NoModifier);
        advanceFakeClock(seconds);
        driver->releaseAt(at, button, Qt::NoModifier);
    }

    // A left drag from one view position to another.
    void dragRectangle(QPoint const& from, QPoint const& to)
    {
        // The clock stands still here, so the release counts as quick; a test of small drags
        // thereby shows that they are not taken for clicks.
        driver->pressAt(from, Qt::LeftButton, Qt::NoModifier);
        driver->moveAt(to, Qt::NoModifier);
        driver->releaseAt(to, Qt::LeftButton, Qt::NoModifier);
    }

    void holdAlt(bool down) { driver->key(Qt::Key_Alt, down, down ? Qt::AltModifier : Qt::NoModifier); }

    // Counts rectangle items whoever put them there, so it relies on the document showing none
    // itself.
    int rectangleItems() const
    {
        int count = 0;
        for (QGraphicsItem* item : view->scene()->items())
            count += dynamic_cast<QGraphicsRectItem*>(item) ? 1 : 0;
        return count;
    }

    void expectOneZoom(double factor, QPoint const& about)
    {
        // Needs the records cleared since any earlier zoom. A failure leaves this helper only; the
        // calling test goes on.
        ASSERT_EQ(1, view->scaleCalls().size());
        EXPECT_DOUBLE_EQ(factor, view->scaleCalls()[0].sx);
        EXPECT_DOUBLE_EQ(factor, view->scaleCalls()[0].sy);
        EXPECT_EQ(about, view->scaleCalls()[0].about);
    }
};

// A press of any button but the left one is handed back to the view unaccepted.
TEST_F(ZoomToolTest, OnlyTheLeftPressIsTaken)
{
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 100), button, button, Qt::NoModifier);
        // Qt makes the event accepted, so a refusal shows; the left press below starts unaccepted,
        // so that taking it shows.
        ASSERT_TRUE(press.isAccepted());
        tool->mousePressEvent(view.get(), &press);
        EXPECT_FALSE(press.isAccepted());
    }
    QMouseEvent left(QEvent::MouseButtonPress, QPointF(100, 100), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    left.setAccepted(false);
    tool->mousePressEvent(view.get(), &left);
    EXPECT_TRUE(left.isAccepted());
}

// The zoom rectangle draws its outline dashed with the painter's pen: along its top edge some
// pixels are painted and some are left.
TEST_F(ZoomToolTest, RectangleDrawsItsOutlineDashed)
{
    // No release follows, because the rectangle is in the scene only during the drag.
    driver->press(GeoPoint2D(-2.0, -1.0));
    driver->move(GeoPoint2D(2.0, 1.0));
    QGraphicsRectItem* rectangle = nullptr;
    for (QGraphicsItem* item : view->scene()->items())
        if (QGraphicsRectItem* found = dynamic_cast<QGraphicsRectItem*>(item))
            rectangle = found;
    ASSERT_NE(nullptr, rectangle);
    QImage image(100, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        // Cosmetic, so the line stays a pixel wide under the scale of 10.
        QPen pen(Qt::black, 0.0);
        pen.setCosmetic(true);
        painter.setPen(pen);
        // The rectangle's centre goes to pixel (50, 30) at 10 pixels per cm: 4 x 2 cm cover about
        // x 30 to 70 and y 20 to 40.
        painter.translate(50.0, 30.0);
        painter.scale(10.0, 10.0);
        painter.translate(-rectangle->rect().center());
        QStyleOptionGraphicsItem option;
        rectangle->paint(&painter, &option, nullptr);
    }
    int const top = 30 - int(std::lround(rectangle->rect().height() * 5.0));
    int painted = 0;
    int left = 0;
    // Stays at least 5 pixels clear of both corners, where the sides of the outline would count as
    // painted.
    for (int x = 35; x < 65; ++x) {
        bool dark = false;
        for (int y = top - 1; y <= top + 1; ++y)
            dark = dark || qGray(image.pixel(x, y)) < 128;
        (dark ? painted : left) += 1;
    }
    // A solid edge would give 30 and 0 here.
    EXPECT_GT(painted, 5);
    EXPECT_GT(left, 3) << "dashed, not solid";
}

} // namespace

TEST_F(ZoomToolTest, QuickLeftClickZoomsInAboutTheClickAndAltZoomsOut)
{
    QPoint at(120, 80);
    click(at, Qt::LeftButton);
    expectOneZoom(1.25, at);
    EXPECT_FALSE(tool->running());

    view->clearRecords();
    holdAlt(true);
    EXPECT_EQ(QorCursor::zoomminus().shape(), view->lastCursor().shape());
    click(at, Qt::LeftButton);
    expectOneZoom(0.8, at);
    holdAlt(false);
    EXPECT_EQ(QorCursor::zoomplus().shape(), view->lastCursor().shape());
}

TEST_F(ZoomToolTest, SlowClickZoomsNothing)
{
    // 0.4 s is already too long, 0.39 s is still quick. The second count is 1 because the slow
    // click recorded nothing.
    click(QPoint(100, 100), Qt::LeftButton, 0.4);
    EXPECT_TRUE(view->scaleCalls().isEmpty());
    click(QPoint(100, 100), Qt::LeftButton, 0.39);
    EXPECT_EQ(1, view->scaleCalls().size());
}

TEST_F(ZoomToolTest, RightClickAloneChangesNothing)
{
    double scale = view->getScale();
    // The right press is not taken, so its release finds no gesture to end; the next test has a
    // right release after a left press.
    click(QPoint(100, 100), Qt::RightButton);
    EXPECT_TRUE(view->scaleCalls().isEmpty());
    EXPECT_EQ(scale, view->getScale());
}

TEST_F(ZoomToolTest, AQuickClickEndedByAnotherButtonZoomsByThatButton)
{
    // The press must be a left one; the release's button picks the factor, and the middle
    // button has none.
    struct Case { Qt::MouseButton release; double factor; };
    for (Case const c : {Case{Qt::RightButton, 0.8}, Case{Qt::MiddleButton, 0.0}}) {
        SCOPED_TRACE(c.release);
        view->clearRecords();
        driver->pressAt(QPoint(100, 100), Qt::LeftButton, Qt::NoModifier);
        advanceFakeClock(0.1);
        driver->releaseAt(QPoint(100, 100), c.release, Qt::NoModifier);
        if (c.factor > 0.0)
            expectOneZoom(c.factor, QPoint(100, 100));
        else
            EXPECT_TRUE(view->scaleCalls().isEmpty());
    }
    view->clearRecords();
    double const scale = view->getScale();
    // 200 x 150 pixels would be enough for a rectangle, had the press been a left one.
    driver->pressAt(QPoint(100, 100), Qt::MiddleButton, Qt::NoModifier);
    driver->moveAt(QPoint(300, 250), Qt::NoModifier);
    EXPECT_EQ(0, rectangleItems()) << "a middle press is not taken";
    driver->releaseAt(QPoint(300, 250), Qt::MiddleButton, Qt::NoModifier);
    EXPECT_TRUE(view->scaleCalls().isEmpty());
    EXPECT_EQ(scale, view->getScale());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(100, 100), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    tool->mouseReleaseEvent(view.get(), &release);
    EXPECT_FALSE(release.isAccepted()) << "a release without a taken press is ignored";
}

TEST_F(ZoomToolTest, StartTakesZoomOutModeFromTheAltKey)
{
    // Sets the state without sending a key event, so start() has to pick it up by itself.
    KeyboardMonitor::instance()->setKeyState(Qt::Key_Alt, true);
    tool->start();
    click(QPoint(50, 60), Qt::LeftButton);
    expectOneZoom(0.8, QPoint(50, 60));
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Shift));
    EXPECT_TRUE(tool->onKeyChanged(false, Qt::Key_Alt));
}

TEST_F(ZoomToolTest, RectangleOfTenPixelsOrLessZoomsNothing)
{
    struct Case
    {
        char const* name;
        QPoint size;
    };
    // Both sides must exceed ten pixels: 11 x 10 fails by its height. The last case has negative
    // sizes, so the lengths must be compared without their sign.
    const Case cases[] = {
        { "ten by ten", QPoint(10, 10) },
        { "eleven wide but ten high", QPoint(11, 10) },
        { "wide but ten high", QPoint(80, 10) },
        { "high but ten wide, dragged up and left", QPoint(-10, -80) },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        double scale = view->getScale();
        dragRectangle(QPoint(400, 300), QPoint(400, 300) + c.size);
        EXPECT_EQ(scale, view->getScale());
        EXPECT_TRUE(view->scaleCalls().isEmpty());
        EXPECT_EQ(0, rectangleItems());
    }
}

TEST_F(ZoomToolTest, RectangleZoomsToShowItAndIsRemoved)
{
    // 189 x 139 pixels, dragged up and left: the direction does not matter. Only a change of scale
    // is checked.
    dragRectangle(QPoint(400, 300), QPoint(211, 161));
    EXPECT_NE(10.0, view->getScale());
    view->setScale(10.0);
    view->centerOn(QPointF(0.0, 0.0));

    GeoPoint2D from(-2.0, -1.0);
    GeoPoint2D to(2.0, 1.0);
    driver->press(from);
    driver->move(to);
    EXPECT_EQ(1, rectangleItems());
    driver->release(to);
    EXPECT_EQ(0, rectangleItems());
    // 4 x 2 cm fitted into the viewport, about the centre.
    QRect area = view->viewport()->rect();
    // The smaller ratio wins so that the whole rectangle fits: for about 800 x 600 pixels, 800 / 4
    // = 200 and not 600 / 2 = 300. The tolerance takes up the rounding to pixels.
    EXPECT_NEAR(std::min(area.width() / 4.0, area.height() / 2.0), view->getScale(), 2.0);
    QPointF centre = view->mapToScene(view->viewport()->rect().center());
    EXPECT_NEAR(0.0, centre.x(), 0.05);
    EXPECT_NEAR(0.0, centre.y(), 0.05);
}

TEST_F(ZoomToolTest, AltRectangleZoomsOutAboutTheRelease)
{
    holdAlt(true);
    // Large enough to be fitted, yet with Alt its size plays no part: one step about the point of
    // release.
    dragRectangle(QPoint(100, 100), QPoint(300, 250));
    expectOneZoom(0.8, QPoint(300, 250));
    EXPECT_EQ(0, rectangleItems());
}

TEST_F(ZoomToolTest, DoubleClickZoomsByTheSquare)
{
    struct Case
    {
        char const* name;
        Qt::MouseButton button;
        bool alt;
        double factor;
    };
    // 1.5625 is 1.25 squared and 0.64 is 0.8 squared; Alt swaps the two, and 0 means no zoom.
    const Case cases[] = {
        { "left", Qt::LeftButton, false, 1.5625 },
        { "right", Qt::RightButton, false, 0.64 },
        { "left with Alt", Qt::LeftButton, true, 0.64 },
        { "right with Alt", Qt::RightButton, true, 1.5625 },
        { "middle", Qt::MiddleButton, false, 0.0 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Set both ways, so that no case inherits the key from the one before.
        holdAlt(c.alt);
        view->clearRecords();
        // Long after any press: the double click does not look at the clock.
        advanceFakeClock(5.0);
        QPoint at = driver->viewPoint(GeoPoint2D(1.0, 1.0));
        driver->doubleClick(GeoPoint2D(1.0, 1.0), c.button);
        if (c.factor == 0.0) {
            EXPECT_TRUE(view->scaleCalls().isEmpty());
            continue;
        }
        expectOneZoom(c.factor, at);
    }
}
