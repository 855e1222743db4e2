/*
 * Checks that the digitize tool takes mouse presses without acting on them: a drag and a right
 * click leave the undo stack, the selection, the horizontal scroll position and the scale as they
 * were.
 */
#include "ToolTesting.h"

#include <Shapeview/DocumentScene.h>
#include <TestSupport/DocumentBuilders.h>

#include <QorCore/QorCursor.h>

#include <QMouseEvent>
#include <QScrollBar>
#include <QUndoStack>

using namespace QorSystem;
using namespace QorSystem::Testing;

TEST_F(ToolFixture, DigitizeTakesPressesAndChangesNothing)
{
    addSquare(*document, 0.0, 0.0, 5.0);
    boost::shared_ptr<AbstractTool> tool = use("digitize");
    EXPECT_EQ(QStringLiteral("Digitize"), tool->toolTip());
    EXPECT_EQ(QorCursor::ufo().shape(), view->lastCursor().shape());
    int h = view->horizontalScrollBar()->value();
    double scale = view->getScale();
    driver->drag(GeoPoint2D(0.0, 0.0), GeoPoint2D(3.0, 3.0));
    driver->click(GeoPoint2D(1.0, 1.0), Qt::RightButton);
    EXPECT_EQ(0, stack()->count());
    EXPECT_EQ(0, view->scene()->selectionChanges());
    EXPECT_EQ(h, view->horizontalScrollBar()->value());
    EXPECT_EQ(scale, view->getScale());
    EXPECT_FALSE(tool->running());

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // A Qt event starts out accepted, so it is ignored first; otherwise the last check would pass
    // even if the tool never touched it.
    press.ignore();
    tool->mousePressEvent(view.get(), &press);
    EXPECT_TRUE(press.isAccepted()) << "the press is taken";
}
