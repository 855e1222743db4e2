// The measuring, transform, pattern-engineering and grading tools act on the left button
// only: a right or a middle click anywhere opens no dialog, runs no command, adds nothing to
// the scene and leaves the tool's state (its cursor) as it was.
#include "GradingToolTesting.h"

#include <QGraphicsScene>
#include <QMouseEvent>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// The front is selected, so that the tools that act on the selection have one.
class OtherButtonsTest : public GradingToolFixture
{
protected:
    void SetUp() override
    {
        GradingToolFixture::SetUp();
        document->pieces().first()->group()->setSelected(true);
    }
};

TEST_F(OtherButtonsTest, ARightOrMiddleClickDoesNothing)
{
    char const* const ids[] = {
        "ipoint", "spoint", "alignx", "aligny", "align", "scopy", "rotate", "orientx", "orienty", "pline",
        "pwalking", "sangle", "slength", "dart", "dpivot", "dtranfert", "miror", "text", "pleat", "seam",
        "scorner", "shirring", "gralign", "grsymmetry", "grcopy", "grcopypath", "grdistribute", "grmanip",
        "grparallel", "grrotate", "grsmooth", "iscale",
    };
    // A graded corner, a point of the contour, an edge and the inside of the piece.
    const GeoPoint2D places[] = {kPoint, GeoPoint2D(0, 0), GeoPoint2D(5, 5), GeoPoint2D(10, 2.5), GeoPoint2D(5, 2.5)};
    answerDialog(true);
    for (char const* id : ids) {
        boost::shared_ptr<AbstractTool> tool = use(id);
        ASSERT_TRUE(tool) << id;
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            for (GeoPoint2D const& at : places) {
                SCOPED_TRACE(testing::Message() << id << " button " << button << " at " << at.x() << ", " << at.y());
                Qt::CursorShape const before = cursor(*tool);
                int const items = view->scene()->items().size();
                driver->click(at, button);
                EXPECT_EQ(0, dialogs);
                EXPECT_EQ(0, stack()->count());
                EXPECT_EQ(items, view->scene()->items().size());
                EXPECT_EQ(before, cursor(*tool));
            }
        }
        tool->stop();
    }
}

TEST_F(OtherButtonsTest, EveryLeftPressOfTheDistributionIsAcceptedAndUpdatesTheCursor)
{
    boost::shared_ptr<AbstractTool> tool = use("grdistribute");
    answerDialog(false);
    for (GeoPoint2D const& at : {GeoPoint2D(30, 30), kPoint, GeoPoint2D(5, 2.5)}) {
        SCOPED_TRACE(testing::Message() << at.x() << ", " << at.y());
        int const updates = view->cursorUpdates();
        QMouseEvent press(QEvent::MouseButtonPress, driver->viewPoint(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        press.setAccepted(false);
        tool->mousePressEvent(view.get(), &press);
        EXPECT_TRUE(press.isAccepted());
        EXPECT_EQ(updates + 1, view->cursorUpdates());
    }
    tool->stop();
}

TEST_F(OtherButtonsTest, ARightOrMiddlePressLeavesTheEventAsItCame)
{
    char const* const ids[] = {"dpivot", "dtranfert", "miror", "text", "shirring", "gralign", "grsymmetry",
                               "grmanip", "grrotate", "grcopy", "grdistribute", "grparallel", "iscale"};
    answerDialog(false); // a dialog that opened by mistake must not wait
    for (char const* id : ids) {
        boost::shared_ptr<AbstractTool> tool = use(id);
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            SCOPED_TRACE(testing::Message() << id << " button " << button);
            int const updates = view->cursorUpdates();
            QMouseEvent press(QEvent::MouseButtonPress, driver->viewPoint(kPoint), button, button, Qt::NoModifier);
            press.setAccepted(false);
            tool->mousePressEvent(view.get(), &press);
            EXPECT_FALSE(press.isAccepted());
            EXPECT_EQ(updates, view->cursorUpdates());
        }
        tool->stop();
    }
}

} // namespace
