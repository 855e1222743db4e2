/*
 * Drives the "frame" tool, which makes two kinds of element depending on what is clicked and what
 * the piece already has. Without a centre segment, one click on a line or clicks on two points
 * make one. Once there is a centre segment, clicks on points make frames on it: one click when the
 * centre is folded, two when it is opened. The tests set the dialog answers before clicking, then
 * compare the recorded dialogs, pushed commands and resulting elements; markers and cursor show
 * whether a first point is waiting.
 */
#include "FrameToolFixture.h"
#include "ToolBase.h"

#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameFrame.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GestFrames.h>
#include <QorCore/QorCursor.h>
#include <Shapebase/Frames.h>
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/FramesPanel.h>

#include <QGraphicsItem>
#include <QLineEdit>
#include <QMouseEvent>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

typedef FrameToolTest ToolCreateFrameTest;

// The centre segment dialog and both frame dialogs give their name box the same object name, so
// one helper serves them.
void nameIt(QDialog& dialog, QString const& name)
{
    setBoxText(dialog, "comboBox", name);
}

TEST_F(ToolCreateFrameTest, RegisteredWithTheViewersOfFrameElements)
{
    boost::shared_ptr<AbstractTool> tool = useTool("frame");
    EXPECT_EQ(QStringLiteral("Create Frame"), tool->toolTip());
    EXPECT_EQ(QStringLiteral(":/images/tool_frame.png"), tool->iconPath());
    for (Frames::ElementType type : {Frames::CenterSegmentElement, Frames::FrameSegmentElement, Frames::FrameElement})
        EXPECT_TRUE(Frames::hasViewer(type)) << type;
    EXPECT_FALSE(Frames::hasViewer(Frames::LinkElement));
}

TEST_F(ToolCreateFrameTest, OnlyLeftPressesOnElementsDoAnything)
{
    boost::shared_ptr<AbstractTool> tool = useTool("frame");
    answerDialogs(true);
    int updates = view->cursorUpdates();
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        // The accept flag of a new event is set, so the tool has to clear it for these buttons,
        // and the cursor count has to stay at the value taken before the loop.
        QMouseEvent other(QEvent::MouseButtonPress, driver->viewPoint(E), button, button, Qt::NoModifier);
        tool->mousePressEvent(view.get(), &other);
        EXPECT_FALSE(other.isAccepted());
        EXPECT_EQ(updates, view->cursorUpdates());
        EXPECT_TRUE(shown.empty());
    }

    driver->click(kInside);
    EXPECT_EQ(updates + 1, view->cursorUpdates()) << "a press on nothing only refreshes the cursor";
    EXPECT_TRUE(cursorIs(QorCursor::ufo()));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(0, pushedCommands());
}

TEST_F(ToolCreateFrameTest, LineBecomesACenterSegmentThroughItsDialog)
{
    // The cancelled pass goes first, so the count of pushed commands is 0 and then 1, and the set
    // checked below can come from the accepted pass alone.
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        shown.clear();
        useTool("frame");
        answerDialogs(accept, [](QDialog& dialog) {
            // Typed with spaces at both ends; the centre segment must come out as "Front".
            nameIt(dialog, QStringLiteral(" Front "));
            setBoxText(dialog, "selectType", QStringLiteral("Opened"));
        });
        // A spot along the line, away from its ends; the centre segment takes the line's end
        // points, not the clicked spot.
        driver->click(GeoPoint2D(10, 15));
        ASSERT_EQ(1u, shown.size());
        EXPECT_EQ(QStringLiteral("QorSystem::FrameCenterSegmentDialog"), shown[0].className);
        EXPECT_EQ(QStringLiteral("Center Segment"), shown[0].title);
        EXPECT_EQ(accept ? 1 : 0, pushedCommands());
        EXPECT_TRUE(cursorIs(QorCursor::ufo()));
    }

    ASSERT_NE(nullptr, set());
    ASSERT_EQ(1, set()->centers().size());
    FrameCenter* center = set()->centers()[0];
    EXPECT_EQ(QStringLiteral("Front"), center->name());
    EXPECT_EQ(FrameCenter::Opened, center->type());
    EXPECT_TRUE(center->firstPoint().samePoint(pointAt(E)));
    EXPECT_TRUE(center->secondPoint().samePoint(pointAt(F)));
    EXPECT_EQ(QStringLiteral("Create Center Segment"), doc->undoStack()->text(0));

    doc->undoStack()->undo();
    EXPECT_EQ(nullptr, set()) << "the set made for the centre segment goes with it";
    doc->undoStack()->redo();
    ASSERT_NE(nullptr, set());
    EXPECT_EQ(center, set()->centers().value(0));
}

TEST_F(ToolCreateFrameTest, TwoPointsMakeACenterSegment)
{
    // Put in without a command, so the count of pushed commands below stays the tool's own.
    doc->database()->gestFrames()->insertSet(boost::make_shared<FrameSet>(QStringLiteral("Set 1")));
    useTool("frame");
    answerDialogs(true, [](QDialog& dialog) {
        nameIt(dialog, QStringLiteral("Side"));
        // A leading space and other letter case must both be overlooked: the name has to match
        // "Set 1" and not start a second set.
        setBoxText(dialog, "selectSet", QStringLiteral(" SET 1"));
    });
    driver->click(B);
    EXPECT_EQ(1, pivotMarkers());
    EXPECT_TRUE(cursorIs(QorCursor::cross()));
    EXPECT_TRUE(shown.empty());

    driver->click(C);
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(0, pivotMarkers());
    EXPECT_TRUE(cursorIs(QorCursor::ufo()));
    ASSERT_EQ(1, pushedCommands());
    FrameCenter* center = set()->centers().value(0);
    ASSERT_NE(nullptr, center);
    EXPECT_TRUE(center->firstPoint().samePoint(pointAt(B)));
    EXPECT_TRUE(center->secondPoint().samePoint(pointAt(C)));
    EXPECT_EQ(FrameCenter::Folded, center->type());
    EXPECT_EQ(1, doc->database()->gestFrames()->sets().size()) << "a set name in other letter case is that set";
}

TEST_F(ToolCreateFrameTest, FoldedCenterTakesAFrameInOneClick)
{
    boost::shared_ptr<FrameCenter> center = addCenter(QStringLiteral("Front"), FrameCenter::Folded);
    useTool("frame");
    answerDialogs(true, [](QDialog& dialog) { nameIt(dialog, QStringLiteral("Waist")); });
    driver->click(B);

    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(QStringLiteral("QorSystem::FrameFoldedDialog"), shown[0].className);
    EXPECT_TRUE(shown[0].marks.isEmpty());
    ASSERT_EQ(1, pushedCommands());
    FrameFrame* frame = center->findFrame(QStringLiteral("Waist"));
    ASSERT_NE(nullptr, frame);
    EXPECT_TRUE(frame->firstPoint().samePoint(pointAt(B)));
    // The perpendicular from B at (20, 0) to the centre line at x = 10 meets it at (10, 0).
    EXPECT_EQ(GeoPoint2D(10, 0), frame->secondPoint().position) << "its foot on the centre line";
    EXPECT_FALSE(frame->withoutSides());
    // B and the centre line grade by a tenth per size: the distance 10 becomes 9, 10, 11.
    EXPECT_EQ((QListEx<double> {9.0, 10.0, 11.0}), frame->measures());
    EXPECT_EQ(0, pivotMarkers());

    // Takes away the frame alone; the centre segment was added by the test, not by this command,
    // and stays.
    doc->undoStack()->undo();
    EXPECT_TRUE(center->frames().isEmpty());
}

TEST_F(ToolCreateFrameTest, FrameOnAnOpenedCenterTakesTwoPoints)
{
    // The two clicks and what they must lead to: which dialog opens, how many numbered marks it
    // shows, and how the frame is classed.
    struct Case
    {
        char const* name;
        GeoPoint2D first;
        GeoPoint2D second;
        QString dialog;
        int marks;
        bool withoutSides;
        bool internal;
    } const cases[] = {
        {"two sides", A, B, "QorSystem::FrameOpenedDialog", 2, false, false},
        {"one point twice", A, A, "QorSystem::FrameFoldedDialog", 0, true, false},
        {"an internal point", G, B, "QorSystem::FrameFoldedDialog", 0, false, true},
    };
    boost::shared_ptr<FrameCenter> center = addCenter(QStringLiteral("Front"), FrameCenter::Opened);
    int made = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        // A fresh name for each pass, as the frames pile up on one centre segment and are looked
        // up by name.
        QString name = QStringLiteral("Frame %1").arg(++made);
        useTool("frame");
        answerDialogs(true, [name](QDialog& dialog) {
            nameIt(dialog, name);
            // This box is absent from the folded dialog, so it is looked for before typing.
            if (dialog.findChild<QLineEdit*>(QStringLiteral("editPercent1")))
                typeInto(dialog, "editPercent1", QStringLiteral("30"));
        });
        driver->click(c.first);
        EXPECT_EQ(1, pivotMarkers());
        EXPECT_TRUE(cursorIs(QorCursor::cross()));
        driver->click(c.second);

        ASSERT_EQ(1u, shown.size());
        EXPECT_EQ(c.dialog, shown[0].className);
        ASSERT_EQ(c.marks, shown[0].marks.size());
        if (c.marks == 2) {
            EXPECT_EQ(c.first, shown[0].marks[0].at);
            EXPECT_EQ(1, shown[0].marks[0].number);
            EXPECT_EQ(c.second, shown[0].marks[1].at);
        }
        // The marks belong to the open dialog and must be gone once it closes.
        EXPECT_TRUE(ItemHighlighter::liveMarks().isEmpty());
        EXPECT_EQ(0, pivotMarkers());
        EXPECT_TRUE(cursorIs(QorCursor::ufo()));
        FrameFrame* frame = center->findFrame(name);
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ(c.withoutSides, frame->withoutSides());
        EXPECT_EQ(c.internal, frame->isInternal());
        // With two sides the 30 percent typed in becomes 0.3; the other frames have no proportion
        // and report -1.
        EXPECT_DOUBLE_EQ(c.marks == 2 ? 0.3 : -1.0, frame->proportion());
    }
    EXPECT_EQ(3, pushedCommands());
}

// The first click's marker stands at the snapped point, not at the raw press.
TEST_F(ToolCreateFrameTest, FirstClickMarkerStandsAtTheSnappedPoint)
{
    // On an opened centre the first point waits for a second, so its marker is still there to be
    // measured.
    addCenter(QStringLiteral("Front"), FrameCenter::Opened);
    useTool("frame");
    // The press is 0.25 from B, since 0.2 and 0.15 are the legs of that distance.
    driver->click(GeoPoint2D(20.2, 0.15));
    QList<GeoPoint2D> at;
    for (QGraphicsItem* item : view->scene()->items())
        if (dynamic_cast<ToolBase::PointPivotItem*>(item))
            at << GeoPoint2D(item->pos().x(), item->pos().y());
    ASSERT_EQ(1, at.size());
    EXPECT_EQ(B, at[0]);
}

TEST_F(ToolCreateFrameTest, QuickPanelMakesElementsAtOnceAndHearsOfThem)
{
    FramesPanel panel;
    panel.setQuickCreate(true);
    useTool("frame");
    answerDialogs(true);

    driver->click(GeoPoint2D(10, 15));
    // The centre segment made a click earlier already serves here, so one point is enough for a
    // frame.
    driver->click(B);
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(2, pushedCommands());
    EXPECT_EQ((QStringList {"centerSegmentApplied", "frameElementApplied"}), panel.notifications());
    ASSERT_NE(nullptr, set());
    FrameCenter* center = set()->centers().value(0);
    ASSERT_NE(nullptr, center);
    EXPECT_EQ(QStringLiteral("Center 1"), center->name());
    EXPECT_NE(nullptr, center->findFrame(QStringLiteral("Frame 1")));

    // Without the quick mode the dialog asks, and the panel hears nothing.
    panel.setQuickCreate(false);
    driver->click(C);
    EXPECT_EQ(1u, shown.size());
    EXPECT_EQ(2, panel.notifications().size());
}

TEST_F(ToolCreateFrameTest, ClickOnAnExistingElementIsDealtWithByTheCommand)
{
    addCenter(QStringLiteral("Front"), FrameCenter::Opened);
    useTool("frame");
    answerDialogs(true);
    driver->click(GeoPoint2D(10, 15));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(0, pushedCommands());
    // Nothing is pushed or shown here, just as for a click on nothing; the recorded call is what
    // tells the two apart.
    EXPECT_EQ(1, CommandRecorder::instance()->count(QStringLiteral("FramesCreateFrameCommand::applySelected")));
    EXPECT_TRUE(cursorIs(QorCursor::ufo()));
}

TEST_F(ToolCreateFrameTest, RefusedCommandPushesNothing)
{
    // Armed before the click: the dialog still opens and is accepted, and the refusal comes after
    // it. No half-made set may remain.
    CommandRecorder::instance()->refuseNext(QStringLiteral("FramesCreateFrameCommand::create"));
    useTool("frame");
    answerDialogs(true, [](QDialog& dialog) { nameIt(dialog, QStringLiteral("Front")); });
    driver->click(GeoPoint2D(10, 15));
    EXPECT_EQ(1u, shown.size());
    EXPECT_EQ(0, pushedCommands());
    EXPECT_EQ(nullptr, set());
}

} // namespace
