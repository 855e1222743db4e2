// The drawing tools act on the left button only: a right or a middle press or release, idle or
// in the middle of a gesture, is not taken, draws nothing and leaves the gesture as it was.
// With Alt held, a press of any button opens the tool's dialog.
#include "ShapeToolTesting.h"

#include <QorCore/QorDialog.h>

#include <QDialog>
#include <QGraphicsScene>
#include <QMouseEvent>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

class DrawingToolButtons : public DrawingToolTest
{
protected:
    // Sends a press or release straight to the tool and answers whether it was taken.
    bool send(QEvent::Type type, GeoPoint2D const& at, Qt::MouseButton button)
    {
        Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
        QMouseEvent event(type, driver->viewPoint(at), button, held, Qt::NoModifier);
        event.setAccepted(false);
        if (type == QEvent::MouseButtonPress)
            tool->mousePressEvent(view.get(), &event);
        else
            tool->mouseReleaseEvent(view.get(), &event);
        return event.isAccepted();
    }

    // releaseTaken: the polygon tool takes every release while a polygon is under way.
    void expectOtherButtonsIgnored(GeoPoint2D const& at, bool releaseTaken = false)
    {
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            SCOPED_TRACE(testing::Message() << "button " << button);
            int const commands = stack()->count();
            int const items = view->scene()->items().size();
            bool const running = tool->running();
            EXPECT_FALSE(send(QEvent::MouseButtonPress, at, button));
            EXPECT_EQ(releaseTaken, send(QEvent::MouseButtonRelease, at, button));
            EXPECT_EQ(commands, stack()->count());
            EXPECT_EQ(items, view->scene()->items().size());
            EXPECT_EQ(running, tool->running());
        }
    }
};

TEST_F(DrawingToolButtons, OtherButtonsAreIgnoredIdleAndDuringADrag)
{
    for (char const* id : {"line", "rect", "ellipse", "circle"}) {
        SCOPED_TRACE(id);
        use(id);
        expectOtherButtonsIgnored(GeoPoint2D(2, 2));
        EXPECT_FALSE(tool->running());
        EXPECT_EQ(0, stack()->count());

        driver->press(GeoPoint2D(0, 0));
        driver->move(GeoPoint2D(5, 3));
        expectOtherButtonsIgnored(GeoPoint2D(5, 3));
        EXPECT_EQ(0, stack()->count());
        // The drag is still under way: the left release ends it with one shape.
        driver->release(GeoPoint2D(5, 3));
        EXPECT_EQ(1, stack()->count());
        tool->stop();
        stack()->clear();
    }
}

TEST_F(DrawingToolButtons, OtherButtonsAddNoPolygonVertex)
{
    use("polygon");
    expectOtherButtonsIgnored(GeoPoint2D(2, 2));
    EXPECT_EQ(0, stack()->count());
    driver->move(GeoPoint2D(0, 0));
    driver->click(GeoPoint2D(0, 0));
    ASSERT_EQ(1, stack()->count());
    driver->move(GeoPoint2D(4, 0));
    expectOtherButtonsIgnored(GeoPoint2D(4, 0), true);
    EXPECT_EQ(1, stack()->count());
    driver->click(GeoPoint2D(4, 0));
    EXPECT_EQ(2, stack()->count());
    tool->stop();
}

TEST_F(DrawingToolButtons, AltPressOfAnyButtonOpensTheDialog)
{
    int opened = 0;
    QorDialog::setExecHook([&opened](QDialog& dialog) {
        ++opened;
        dialog.reject();
        return dialog.result();
    });
    for (char const* id : {"line", "rect", "ellipse", "circle"}) {
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            SCOPED_TRACE(testing::Message() << id << " button " << button);
            use(id);
            int const before = opened;
            driver->key(Qt::Key_Alt, true);
            driver->press(GeoPoint2D(2, 2), button, Qt::AltModifier);
            driver->release(GeoPoint2D(2, 2), button, Qt::AltModifier);
            driver->key(Qt::Key_Alt, false);
            EXPECT_EQ(before + 1, opened);
            EXPECT_EQ(0, stack()->count());
            tool->stop();
        }
    }
}

} // namespace
