/*
 * Drives the "frameseg" tool with simulated clicks and checks that two different snapped points
 * become one frame segment on the undo stack. One pivot marker and the cross cursor mean a first
 * point is stored; no marker and the ufo cursor mean the tool is idle again. A second valid click
 * ends the pair whatever the dialog answers, so the answer has to be set up before that click. The
 * results are read from the recorded dialogs, the pushed commands and the frame set.
 */
#include "FrameToolFixture.h"
#include "ToolBase.h"

#include <QorConjoin/FrameSet.h>
#include <QorCore/QorCursor.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/FramesPanel.h>

#include <QComboBox>
#include <QGraphicsItem>
#include <QLineEdit>
#include <QMouseEvent>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

typedef FrameToolTest ToolCreateFrameSegmentTest;

TEST_F(ToolCreateFrameSegmentTest, InvalidClicksKeepTheFirstPoint)
{
    boost::shared_ptr<AbstractTool> tool = useTool("frameseg");
    EXPECT_EQ(QStringLiteral("Make Frame Segment"), tool->toolTip());
    EXPECT_EQ(QStringLiteral(":/images/tool_framesegment.png"), tool->iconPath());
    answerDialogs(true, [](QDialog& dialog) { setBoxText(dialog, "comboBox", QStringLiteral("Hem")); });

    driver->click(kInside);
    EXPECT_EQ(0, pivotMarkers()) << "no point, no first pick";
    driver->click(A);
    EXPECT_EQ(1, pivotMarkers());
    // Neither a spot without a point nor the stored point itself can serve as the second end, so
    // both clicks leave the pair open.
    for (GeoPoint2D const& invalid : {kInside, A}) {
        driver->click(invalid);
        EXPECT_EQ(1, pivotMarkers());
        EXPECT_TRUE(cursorIs(QorCursor::cross()));
    }
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        // Sent straight to the tool so that the accept flag can be read afterwards. A new QEvent
        // starts out accepted, so false below shows that the tool ignored it.
        QMouseEvent other(QEvent::MouseButtonPress, driver->viewPoint(B), button, button, Qt::NoModifier);
        tool->mousePressEvent(view.get(), &other);
        EXPECT_FALSE(other.isAccepted());
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(1, pivotMarkers());
    }

    driver->click(B);
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(QStringLiteral("Segment"), shown[0].title);
    EXPECT_EQ(0, pivotMarkers());
    EXPECT_TRUE(cursorIs(QorCursor::ufo()));
    ASSERT_EQ(1, pushedCommands());
    FrameSegment* segment = set()->segments().value(0);
    ASSERT_NE(nullptr, segment);
    EXPECT_EQ(QStringLiteral("Hem"), segment->name());
    EXPECT_EQ(FrameSegment::ContourLine, segment->constraint()) << "two outline points";
    EXPECT_TRUE(segment->firstPoint().samePoint(pointAt(A)));
    // One length per size: the 20 between the points grades by a tenth, which gives 18, 20 and 22.
    EXPECT_EQ((QListEx<double> {18.0, 20.0, 22.0}), segment->measures());

    // The command made the set as well as the segment, so undo takes both away. Redo has to bring
    // back the same object, since the pointer from before the undo is compared.
    doc->undoStack()->undo();
    EXPECT_EQ(nullptr, set());
    doc->undoStack()->redo();
    EXPECT_EQ(segment, set()->segments().value(0));
}

TEST_F(ToolCreateFrameSegmentTest, EveryLeftPressIsAcceptedAndUpdatesTheCursor)
{
    boost::shared_ptr<AbstractTool> tool = useTool("frameseg");
    answerDialogs(false);
    // Refused, first point, refused with a first point stored, second point (dialog cancelled).
    for (GeoPoint2D const& at : {kInside, A, kInside, B}) {
        SCOPED_TRACE(testing::Message() << at.x() << ", " << at.y());
        int const updates = view->cursorUpdates();
        QMouseEvent press(QEvent::MouseButtonPress, driver->viewPoint(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // Clears the flag a new event starts with; otherwise the check for acceptance would pass
        // without the tool doing anything.
        press.ignore();
        tool->mousePressEvent(view.get(), &press);
        EXPECT_TRUE(press.isAccepted());
        EXPECT_EQ(updates + 1, view->cursorUpdates());
    }
    EXPECT_EQ(1u, shown.size());
}

// The host's stop forgets the first pick: the next valid click is a first pick again.
TEST_F(ToolCreateFrameSegmentTest, HostStopForgetsTheFirstPick)
{
    boost::shared_ptr<AbstractTool> tool = useTool("frameseg");
    answerDialogs(false);
    driver->click(A);
    ASSERT_EQ(1, pivotMarkers());
    tool->stop();
    EXPECT_EQ(0, pivotMarkers());
    QCursor cursor;
    tool->activeCursor(cursor);
    EXPECT_EQ(QorCursor::ufo().shape(), cursor.shape());
    // Had the first pick survived the stop, this click would complete a pair and open the dialog.
    // An empty list and one marker show that it began a new pair.
    driver->click(B);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(1, pivotMarkers());
    EXPECT_TRUE(cursorIs(QorCursor::cross()));
}

// Cancelling still uses up both picks: the marker goes and the idle cursor returns, though nothing
// reaches the undo stack.
TEST_F(ToolCreateFrameSegmentTest, CancelledDialogMakesNothing)
{
    useTool("frameseg");
    answerDialogs(false);
    driver->click(E);
    driver->click(G);
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(0, pushedCommands());
    EXPECT_EQ(0, pivotMarkers());
    EXPECT_TRUE(cursorIs(QorCursor::ufo()));
}

TEST_F(ToolCreateFrameSegmentTest, SegmentGoesIntoTheSetOfThePiecesFrames)
{
    addCenter(QStringLiteral("Front"), 1);
    useTool("frameseg");
    answerDialogs(true, [](QDialog& dialog) {
        setBoxText(dialog, "comboBox", QStringLiteral("Yoke"));
        // Asks for a set the box does not offer; the segment must still land in the set that
        // addCenter gave the piece.
        setBoxText(dialog, "selectSet", QStringLiteral("Other"));
    });
    driver->click(E);
    driver->click(G);
    ASSERT_EQ(1, pushedCommands());
    ASSERT_EQ(1, set()->segments().size()) << "the set box holds the piece's set alone";
    EXPECT_EQ(FrameSegment::SegmentOrientation, set()->segments()[0]->constraint());
}

// The marker of the first pick sits on the point snapped to, not where the press fell; with the
// grid on too, since a point that snaps is never moved onto the grid.
TEST_F(ToolCreateFrameSegmentTest, TheMarkerSitsOnTheSnappedPointGridOnAndOff)
{
    // The grid size is a static setting shared between views, so the old value is kept here and
    // put back at the end.
    double const gridBefore = DocumentView::gridSize();
    DocumentView::setGridSize(3.0);
    for (bool grid : {false, true}) {
        SCOPED_TRACE(grid ? "grid on" : "grid off");
        DocumentView::setSnapToGrid(grid);
        boost::shared_ptr<AbstractTool> tool = useTool("frameseg");
        // About 0.36 away from B, close enough to snap yet far beyond the 1e-9 tolerance below, so
        // a marker left at the raw press would fail.
        driver->click(B + GeoPoint2D(0.3, 0.2));
        ToolBase::PointPivotItem* marker = nullptr;
        for (QGraphicsItem* item : view->scene()->items()) {
            if (ToolBase::PointPivotItem* found = dynamic_cast<ToolBase::PointPivotItem*>(item))
                marker = found;
        }
        ASSERT_NE(nullptr, marker);
        EXPECT_NEAR(B.x(), marker->pos().x(), 1e-9);
        EXPECT_NEAR(B.y(), marker->pos().y(), 1e-9);
        // Takes this pass's marker out of the scene, so the next search cannot find it in place of
        // its own.
        tool->stop();
    }
    DocumentView::setSnapToGrid(false);
    DocumentView::setGridSize(gridBefore);
}

// The dialog opens on the record of the two clicks: a new name, the set of the piece's frames
// (fixed) or the first set name (editable) when there is none, the constraint the points call
// for and a full zone of influence.
TEST_F(ToolCreateFrameSegmentTest, DialogOpensOnTheRecordOfTheClicks)
{
    struct Opened
    {
        QStringList names;
        QString set;
        bool setEditable = false;
        QString constraint;
        QString influence;
    };
    struct Case
    {
        char const* name;
        bool withSet;
        GeoPoint2D first, second;
        bool setEditable;
        char const* constraint;
    };
    // The case without a set has to run first: addCenter creates the set in the document that both
    // cases share, and it stays there.
    const Case cases[] = {
        {"two outline points, no set yet", false, A, B, true, "Contour Line"},
        {"an internal line's point and an internal point, in the piece's set", true, E, G, false,
         "Segment Orientation"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.withSet)
            addCenter(QStringLiteral("Front"), 1);
        useTool("frameseg");
        Opened opened;
        // Runs while the dialog is open, when its widgets can be read; the values are copied into
        // opened and checked after the clicks.
        answerDialogs(false, [&opened](QDialog& dialog) {
            QComboBox* name = dialog.findChild<QComboBox*>(QStringLiteral("comboBox"));
            QComboBox* set = dialog.findChild<QComboBox*>(QStringLiteral("selectSet"));
            for (int i = 0; i < name->count(); ++i)
                opened.names << name->itemText(i);
            opened.set = set->currentText();
            opened.setEditable = set->isEditable();
            opened.constraint = dialog.findChild<QComboBox*>(QStringLiteral("selectConstraint"))->currentText();
            opened.influence = dialog.findChild<QLineEdit*>(QStringLiteral("editInfluence"))->text();
        });
        shown.clear();
        driver->click(c.first);
        driver->click(c.second);
        ASSERT_EQ(1u, shown.size());
        EXPECT_EQ(QStringList {QString()}, opened.names);
        EXPECT_EQ(QStringLiteral("Set 1"), opened.set);
        EXPECT_EQ(c.setEditable, opened.setEditable);
        EXPECT_EQ(QString::fromLatin1(c.constraint), opened.constraint);
        EXPECT_EQ(QStringLiteral("100.00 %"), opened.influence);
    }
}

TEST_F(ToolCreateFrameSegmentTest, QuickPanelAndExistingSegments)
{
    FramesPanel panel;
    panel.setQuickCreate(true);
    panel.setCurrentSet(QStringLiteral("Back"));
    useTool("frameseg");
    answerDialogs(true);
    driver->click(A);
    driver->click(B);
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(1, pushedCommands());
    EXPECT_EQ(QStringList {"frameElementApplied"}, panel.notifications());
    ASSERT_NE(nullptr, set(QStringLiteral("Back")));
    EXPECT_EQ(QStringLiteral("Segment 1"), set(QStringLiteral("Back"))->segments().value(0)->name());

    // The same two points again: the command deals with the click, nothing is made.
    driver->click(B);
    // Clicked in the opposite order from the first time, so an existing segment has to be
    // recognised whichever end comes first.
    driver->click(A);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(1, pushedCommands());
    // Still the one notification from the creation; a click on an existing segment is not
    // announced.
    EXPECT_EQ(1, panel.notifications().size());
    EXPECT_EQ(0, pivotMarkers());
}

} // namespace
