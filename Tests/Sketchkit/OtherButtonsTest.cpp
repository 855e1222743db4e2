// The measuring, transform, pattern-engineering and grading tools act on the left button
// only: a right or a middle click anywhere opens no dialog, runs no command, adds nothing to
// the scene and leaves the tool's state (its cursor) as it was.
#include "GradingToolTesting.h"

#include <QGraphicsScene>
#include <QMouseEvent>

#include <vector>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// The front is selected, so that the tools that act on the selection have one.
class OtherButtonsTest : public GradingToolFixture
{
protected:
    // Selecting the piece here also means a test that needs nothing selected has to clear the
    // selection itself, as the orient tools' test does.
    void SetUp() override
    {
        // The base set-up has to come first, because the next line already reaches into the
        // document for its first piece.
        GradingToolFixture::SetUp();
        document->pieces().first()->group()->setSelected(true);
    }
};

// Runs each of the 32 tools through both buttons at five places, 320 clicks in all, and compares
// the state around each single click. The clicks go through the driver, press and release
// together; whether the event itself stays unaccepted is checked in a separate test below.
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
        // The tool is dereferenced for its cursor below, so a null one must end the test here. The
        // id in the message tells which name was not found.
        ASSERT_TRUE(tool) << id;
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            for (GeoPoint2D const& at : places) {
                SCOPED_TRACE(testing::Message() << id << " button " << button << " at " << at.x() << ", " << at.y());
                // Read again before each click, so that a change is pinned to the click that made
                // it and not to an earlier one. Whatever the tool put into the scene or did to its
                // cursor when it was taken into use is already part of this baseline.
                Qt::CursorShape const before = cursor(*tool);
                int const items = view->scene()->items().size();
                driver->click(at, button);
                // Neither the dialog count nor the command stack is reset inside the loops: both
                // must stay at 0 over the whole run. After a first failure the later clicks
                // therefore report it too, and the first trace printed is the one to look at.
                EXPECT_EQ(0, dialogs);
                EXPECT_EQ(0, stack()->count());
                EXPECT_EQ(items, view->scene()->items().size());
                EXPECT_EQ(before, cursor(*tool));
            }
        }
        tool->stop();
    }
}

// The counterpart for the left button: the press has to be taken off the piece at (30, 30), on the
// graded corner and inside the piece at (5, 2.5), whether or not there is something there to
// distribute.
TEST_F(OtherButtonsTest, EveryLeftPressOfTheDistributionIsAcceptedAndUpdatesTheCursor)
{
    boost::shared_ptr<AbstractTool> tool = use("grdistribute");
    answerDialog(false);
    for (GeoPoint2D const& at : {GeoPoint2D(30, 30), kPoint, GeoPoint2D(5, 2.5)}) {
        SCOPED_TRACE(testing::Message() << at.x() << ", " << at.y());
        expectPressTakenWithCursorUpdate(*tool, at);
    }
    tool->stop();
}

// Hands the event straight to the tool instead of using the driver, since the accepted flag can
// only be read from an event the test holds itself.
TEST_F(OtherButtonsTest, ARightOrMiddlePressLeavesTheEventAsItCame)
{
    char const* const ids[] = {"dart", "dpivot", "dtranfert", "miror", "text", "pleat", "seam", "scorner",
                               "shirring", "gralign", "grsymmetry", "grmanip", "grrotate", "grcopy",
                               "grcopypath", "grdistribute", "grparallel", "grsmooth", "iscale"};
    answerDialog(false); // a dialog that opened by mistake must not wait
    for (char const* id : ids) {
        boost::shared_ptr<AbstractTool> tool = use(id);
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            SCOPED_TRACE(testing::Message() << id << " button " << button);
            int const updates = view->cursorUpdates();
            QMouseEvent press(QEvent::MouseButtonPress, driver->viewPoint(kPoint), button, button, Qt::NoModifier);
            // Qt creates events as accepted. Without clearing the flag first, a tool that ignores
            // the press would look the same as one that takes it.
            press.setAccepted(false);
            tool->mousePressEvent(view.get(), &press);
            EXPECT_FALSE(press.isAccepted());
            EXPECT_EQ(updates, view->cursorUpdates());
        }
        tool->stop();
    }
}

// The drawing tools and the pointer leave every press but a left one (the pointer: but a left
// or a right one) unaccepted, and draw nothing from it.
TEST_F(OtherButtonsTest, TheDrawingToolsAndThePointerLeaveOtherPressesAsTheyCame)
{
    // The buttons are listed per tool because the pointer differs from the rest: it also takes the
    // right button, so only the middle one is left to try on it.
    struct Case
    {
        char const* id;
        std::vector<Qt::MouseButton> buttons;
    };
    const Case cases[] = {
        {"line", {Qt::RightButton, Qt::MiddleButton}},    {"rect", {Qt::RightButton, Qt::MiddleButton}},
        {"ellipse", {Qt::RightButton, Qt::MiddleButton}}, {"circle", {Qt::RightButton, Qt::MiddleButton}},
        {"polygon", {Qt::RightButton, Qt::MiddleButton}}, {"frame", {Qt::RightButton, Qt::MiddleButton}},
        {"frameseg", {Qt::RightButton, Qt::MiddleButton}}, {"select", {Qt::MiddleButton}},
    };
    answerDialog(false);
    for (Case const& c : cases) {
        boost::shared_ptr<AbstractTool> tool = use(c.id);
        ASSERT_TRUE(tool) << c.id;
        for (Qt::MouseButton button : c.buttons) {
            SCOPED_TRACE(testing::Message() << c.id << " button " << button);
            int const items = view->scene()->items().size();
            // This press is sent without a release, so a tool that wrongly began a drag at (30,
            // 30) would still be in it when the click below arrives.
            QMouseEvent press(QEvent::MouseButtonPress, driver->viewPoint(GeoPoint2D(30, 30)), button, button,
                              Qt::NoModifier);
            press.setAccepted(false);
            tool->mousePressEvent(view.get(), &press);
            EXPECT_FALSE(press.isAccepted());
            // A whole click at another place, this time through the driver. A shape begun by
            // mistake at (30, 30) would get a second, distinct point here and could show up as a
            // new item or command.
            driver->click(GeoPoint2D(40, 35), button);
            EXPECT_EQ(0, dialogs);
            EXPECT_EQ(0, stack()->count());
            EXPECT_EQ(items, view->scene()->items().size());
        }
        tool->stop();
    }
}

// With Alt held, a press of any button asks for the sizes (the line tool: for the offset).
TEST_F(OtherButtonsTest, WithAltEveryButtonOfTheDrawingToolsOpensTheirDialog)
{
    answerDialog(false);
    for (char const* id : {"line", "rect", "ellipse", "circle"}) {
        boost::shared_ptr<AbstractTool> tool = use(id);
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            SCOPED_TRACE(testing::Message() << id << " button " << button);
            // Set back for each button because exactly one dialog is expected per press; a running
            // total would be 2 at the second button.
            dialogs = 0;
            // Alt is given both as a key event and as a modifier of the mouse events, as a real
            // keyboard would deliver it, so the test does not depend on which of the two a tool
            // reads. The key is let go again before the next round.
            driver->key(Qt::Key_Alt, true);
            driver->press(GeoPoint2D(30, 30), button, Qt::AltModifier);
            driver->release(GeoPoint2D(30, 30), button, Qt::AltModifier);
            driver->key(Qt::Key_Alt, false);
            EXPECT_EQ(1, dialogs);
            // The dialog was answered with false, so opening it must not leave a command behind.
            EXPECT_EQ(0, stack()->count());
        }
        tool->stop();
    }
}

// A drag of the drawing tools ends with the left button only: another button's release draws
// nothing and is left unaccepted, and the left release then draws the shape.
TEST_F(OtherButtonsTest, OnlyTheLeftReleaseEndsADrawingDrag)
{
    answerDialog(false);
    for (char const* id : {"line", "rect", "ellipse", "circle"}) {
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            SCOPED_TRACE(testing::Message() << id << " button " << button);
            boost::shared_ptr<AbstractTool> tool = use(id);
            // The previous round ended with a left release that drew a shape, so its command is
            // still on the stack. Without clearing it the check for 0 after the foreign release
            // would fail from the second round on.
            stack()->clear();
            driver->press(GeoPoint2D(30, 30));
            driver->move(GeoPoint2D(36, 34));
            driver->move(GeoPoint2D(40, 35));
            // The fourth argument names the buttons still held after the release. Left stays in
            // it, which describes a user who lets go of another button in the middle of a left
            // drag.
            QMouseEvent release(QEvent::MouseButtonRelease, driver->viewPoint(GeoPoint2D(40, 35)), button,
                                Qt::LeftButton, Qt::NoModifier);
            release.setAccepted(false);
            tool->mouseReleaseEvent(view.get(), &release);
            EXPECT_FALSE(release.isAccepted());
            EXPECT_EQ(0, stack()->count());
            // The same drag is finished from where it stood. This shows that the foreign release
            // did not merely draw nothing but also left the drag alive.
            driver->release(GeoPoint2D(40, 35));
            // Asks for at least one command and leaves the exact number to the tool.
            EXPECT_LT(0, stack()->count());
            tool->stop();
        }
    }
}

} // namespace

namespace {

// Builds an event whose accepted flag starts out false, so that a true flag afterwards can only
// come from the tool. Qt's buttons value holds what is down after the event: a press includes its
// own button, a release no longer does, hence the choice of NoButton for releases.
QMouseEvent unaccepted(QEvent::Type type, QPoint const& at, Qt::MouseButton button)
{
    QMouseEvent event(type, at, button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    event.setAccepted(false);
    return event;
}

} // namespace

// The releases come without a press before them, so the tools have to take the left one even when
// no drag of theirs is under way.
TEST_F(OtherButtonsTest, TheToolsThatTakeTheLeftReleaseTakeNoOther)
{
    char const* const ids[] = {"orientx", "orienty", "alignx", "aligny", "attach", "rotate", "ipoint", "symmetry"};
    answerDialog(false);
    for (char const* id : ids) {
        boost::shared_ptr<AbstractTool> tool = use(id);
        ASSERT_TRUE(tool) << id;
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            SCOPED_TRACE(testing::Message() << id << " button " << button);
            QMouseEvent release = unaccepted(QEvent::MouseButtonRelease, driver->viewPoint(GeoPoint2D(30, 30)), button);
            tool->mouseReleaseEvent(view.get(), &release);
            // One comparison covers both outcomes: the left release must be accepted, and the
            // right and middle ones must not.
            EXPECT_EQ(button == Qt::LeftButton, release.isAccepted());
        }
        tool->stop();
    }
}

// Acceptance and cursor update are separate things here: all three presses are accepted, but only
// the one that finds a pivot updates the cursor.
TEST_F(OtherButtonsTest, EveryLeftPressOfTheOrientToolsIsAccepted)
{
    for (char const* id : {"orientx", "orienty"}) {
        boost::shared_ptr<AbstractTool> tool = use(id);
        struct Case
        {
            char const* name;
            bool selected;
            GeoPoint2D at;
            bool cursorUpdated;
        } const cases[] = {
            {"nothing selected", false, kPoint, false},
            {"nothing to snap to", true, GeoPoint2D(30, 30), false},
            {"the pivot", true, kPoint, true},
        };
        // The cases share one tool and run in the order of the table. The pivot press stands last
        // because it is the one that gets somewhere; placed earlier, it would let the following
        // cases start with a pivot already chosen.
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << id << ": " << c.name);
            // Overrides the selection made in the set-up for this case. The last case leaves the
            // piece selected, and the second tool's first case clears it again.
            document->pieces().first()->group()->setSelected(c.selected);
            int const updates = view->cursorUpdates();
            QMouseEvent press = unaccepted(QEvent::MouseButtonPress, driver->viewPoint(c.at), Qt::LeftButton);
            tool->mousePressEvent(view.get(), &press);
            EXPECT_TRUE(press.isAccepted());
            EXPECT_EQ(updates + (c.cursorUpdated ? 1 : 0), view->cursorUpdates());
        }
        tool->stop();
    }
}

// The four places are empty space, the graded corner, the inside of the piece and its edge, so
// presses that hit nothing measurable are covered as well.
TEST_F(OtherButtonsTest, EveryLeftPressOfTheSegmentLengthIsAccepted)
{
    answerDialog(false);
    boost::shared_ptr<AbstractTool> tool = use("slength");
    for (GeoPoint2D const& at : {GeoPoint2D(30, 30), kPoint, GeoPoint2D(5, 2.5), GeoPoint2D(5, 5)}) {
        SCOPED_TRACE(testing::Message() << "at " << at.x() << ", " << at.y());
        QMouseEvent press = unaccepted(QEvent::MouseButtonPress, driver->viewPoint(at), Qt::LeftButton);
        tool->mousePressEvent(view.get(), &press);
        EXPECT_TRUE(press.isAccepted());
    }
}

// No release is sent between the presses, so each one after the first meets the tool in whatever
// state the earlier ones left it. It has to be accepted all the same.
TEST_F(OtherButtonsTest, EveryLeftPressOfTheSmoothingParallelGradingAndIrregularScaleIsAccepted)
{
    answerDialog(false);
    for (char const* id : {"grsmooth", "grparallel", "iscale"}) {
        boost::shared_ptr<AbstractTool> tool = use(id);
        for (GeoPoint2D const& at : {GeoPoint2D(30, 30), kPoint, GeoPoint2D(5, 2.5), GeoPoint2D(5, 5)}) {
            SCOPED_TRACE(testing::Message() << id << " at " << at.x() << ", " << at.y());
            QMouseEvent press = unaccepted(QEvent::MouseButtonPress, driver->viewPoint(at), Qt::LeftButton);
            tool->mousePressEvent(view.get(), &press);
            EXPECT_TRUE(press.isAccepted());
        }
        tool->stop();
    }
}

// The presses are not undone in between, so a later place may be pressed on a piece that an
// earlier press has changed. For that reason only the acceptance is checked and not the resulting
// shape.
TEST_F(OtherButtonsTest, EveryLeftPressOfTheOneClickShapeToolsIsAccepted)
{
    answerDialog(false);
    for (char const* id : {"attach", "divide", "split", "join"}) {
        boost::shared_ptr<AbstractTool> tool = use(id);
        for (GeoPoint2D const& at : {GeoPoint2D(30, 30), kPoint, GeoPoint2D(0, 0), GeoPoint2D(5, 5), GeoPoint2D(5, 2.5)}) {
            SCOPED_TRACE(testing::Message() << id << " at " << at.x() << ", " << at.y());
            QMouseEvent press = unaccepted(QEvent::MouseButtonPress, driver->viewPoint(at), Qt::LeftButton);
            tool->mousePressEvent(view.get(), &press);
            EXPECT_TRUE(press.isAccepted());
        }
        tool->stop();
    }
}

// A press that the tool cannot use as its next step still counts as handled and must not be passed
// on as unaccepted.
TEST_F(OtherButtonsTest, EveryLeftPressOfTheDartTransferIsAccepted)
{
    answerDialog(false);
    boost::shared_ptr<AbstractTool> tool = use("dtranfert");
    for (GeoPoint2D const& at : {GeoPoint2D(30, 30), kPoint, GeoPoint2D(5, 5), GeoPoint2D(5, 2.5)}) {
        SCOPED_TRACE(testing::Message() << at.x() << ", " << at.y());
        QMouseEvent press = unaccepted(QEvent::MouseButtonPress, driver->viewPoint(at), Qt::LeftButton);
        tool->mousePressEvent(view.get(), &press);
        EXPECT_TRUE(press.isAccepted()) << "a refused click too";
    }
    tool->stop();
}

// Starts on empty space and then inside the piece, so the first two presses have no corner under
// them; the graded corner and the edge follow.
TEST_F(OtherButtonsTest, EveryLeftPressOfTheCopyShapeToolIsAccepted)
{
    answerDialog(false);
    boost::shared_ptr<AbstractTool> tool = use("scopy");
    for (GeoPoint2D const& at : {GeoPoint2D(30, 30), GeoPoint2D(5, 2.5), kPoint, GeoPoint2D(5, 5)}) {
        SCOPED_TRACE(testing::Message() << at.x() << ", " << at.y());
        QMouseEvent press = unaccepted(QEvent::MouseButtonPress, driver->viewPoint(at), Qt::LeftButton);
        tool->mousePressEvent(view.get(), &press);
        EXPECT_TRUE(press.isAccepted()) << "also where nothing snaps";
    }
    tool->stop();
}
