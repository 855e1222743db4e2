// The copy shape tool and its dialog, driven through the view.
#include "ShapeToolTesting.h"

#include "../../Source/Sketchkit/Dialog/CopyShapeDialog.h"
#include "../../Source/Sketchkit/ToolBase.h"

#include <QorConjoin/CDbPointQOR.h>
#include <Shapeview/CopyPasteShapeCommand.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSettings>

#include <functional>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// Finds a check box by its object name. The result is null for an unknown name, and the callers
// use it unchecked, so names must match the dialog's.
QCheckBox* box(QDialog& dialog, char const* name)
{
    return dialog.findChild<QCheckBox*>(QString::fromLatin1(name));
}

bool okEnabled(QDialog& dialog)
{
    return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
}

// Fixture with a 10 x 10 square as piece 0 and a 4 x 4 square at x = 20 as piece 1. The sizes
// differ so that a pasted length can be told from the old one.
class CopyShapeTool : public DrawingToolTest
{
protected:
    void SetUp() override
    {
        DrawingToolTest::SetUp();
        // The dialog restores its checks from the settings, so they are emptied before each test;
        // otherwise one test's choices would decide how the next one's dialog opens.
        QSettings().clear();
        addSquare(*document, 0, 0, 10);
        addSquare(*document, 20, 0, 4);
        use("scopy");
        // The same tool seen as a ToolBase, which gives the tests hasPivot() and pivotPos(). The
        // pivot marks a held copy.
        base = dynamic_cast<ToolBase*>(tool.get());
    }

    // Answers the next dialog by clicking the boxes named, in order, then accepting.
    void clickAndAccept(QStringList const& boxes)
    {
        // The names are captured by value because the hook runs later, when a click opens the
        // dialog and the argument may be gone. The click order matters, since one box can enable
        // or clear another.
        QorDialog::setExecHook([boxes](QDialog& dialog) {
            for (QString const& name : boxes)
                dialog.findChild<QCheckBox*>(name)->click();
            dialog.accept();
            return dialog.result();
        });
    }

    // Goes through all the calls so that the latest paste wins. Gives an empty string when nothing
    // has been pasted.
    QString lastPasteOptions() const
    {
        QString options;
        for (CommandRecorder::Call const& call : CommandRecorder::instance()->calls())
            if (call.operation == QLatin1String("CopyPasteShapeCommand::paste"))
                options = call.arguments;
        return options;
    }

    // Pieces count from 0, points from 1. In the small square, point 1 is (20, 0), point 2 is (24,
    // 0) and point 3 is (24, 4).
    CDbPointQOR* pointOf(int piece, int number) const
    {
        return document->pieces().at(piece)->group()->vectorByNumber(number);
    }

    void expectAt(int piece, int number, double x, double y) const
    {
        SCOPED_TRACE(number);
        EXPECT_NEAR(x, pointOf(piece, number)->position().x(), 1e-9);
        EXPECT_NEAR(y, pointOf(piece, number)->position().y(), 1e-9);
    }

    // The bottom edges: (0, 0)-(10, 0) and (20, 0)-(24, 0); the small square's right edge.
    const GeoPoint2D source = GeoPoint2D(5, 0.05);
    // Clicks are placed 0.05 off the edge, so they reach it through the snap and not by an exact
    // hit.
    const GeoPoint2D smallBottom = GeoPoint2D(22, 0.05);
    const GeoPoint2D smallRight = GeoPoint2D(24.05, 2);
    // Not owned: it points into the object held by tool and is set anew in SetUp().
    ToolBase* base = nullptr;
};

} // namespace

// The word is a sum of bits: 1 for the shape, 2 for the measure, 4 for not moving the ends and 8
// for the intermediate box. Measure with both sub-options is 2 + 4 + 8 = 14.
TEST_F(CopyShapeTool, TheOptionsWordFollowsTheChecks)
{
    struct Case
    {
        char const* name;
        QStringList clicks;
        int options;
    } const cases[] = {
        {"both", {}, 3},
        {"both, not moving the ends", {"checkExtreme"}, 7},
        {"both, the disabled intermediate box", {"checkIntermediate"}, 3},
        {"shape only", {"checkMesure"}, 1},
        {"shape only, the ends box checked before", {"checkExtreme", "checkMesure"}, 5},
        {"measure with both sub-options", {"checkShape", "checkExtreme", "checkIntermediate"}, 14},
        {"intermediate dropped when shape comes back", {"checkShape", "checkIntermediate", "checkShape"}, 3},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the default dialog with both main boxes checked, so a click on
        // "checkShape" or "checkMesure" switches it off.
        QSettings().clear();
        // QCheckBox::click() does nothing on a disabled box. That is why clicking the intermediate
        // box while the shape is checked leaves the word at 3.
        clickAndAccept(c.clicks);
        driver->click(source);
        driver->click(GeoPoint2D(15, 5)); // snaps onto nothing: ignored, the copy stays
        driver->click(smallBottom);
        EXPECT_EQ(QStringLiteral("options %1").arg(c.options), lastPasteOptions());
        EXPECT_FALSE(base->hasPivot());
    }
}

TEST_F(CopyShapeTool, TheDialogEnablesByTheMainChecksAndOpensAsLeft)
{
    CopyShapeDialog dialog(nullptr);
    EXPECT_TRUE(box(dialog, "checkExtreme")->isEnabled());
    EXPECT_FALSE(box(dialog, "checkIntermediate")->isEnabled());
    // Both main boxes start checked, so this click leaves the measure alone, the one state in
    // which the intermediate option is available.
    box(dialog, "checkShape")->click();
    EXPECT_TRUE(box(dialog, "checkIntermediate")->isEnabled());
    box(dialog, "checkIntermediate")->click();
    box(dialog, "checkMesure")->click();
    EXPECT_FALSE(okEnabled(dialog));
    EXPECT_FALSE(box(dialog, "checkExtreme")->isEnabled());
    EXPECT_FALSE(box(dialog, "checkIntermediate")->isEnabled());
    // Disabling the box also clears it, so it does not come back checked when the measure is
    // switched on again and has to be clicked once more.
    EXPECT_FALSE(box(dialog, "checkIntermediate")->isChecked());
    box(dialog, "checkMesure")->click();
    box(dialog, "checkIntermediate")->click();
    EXPECT_TRUE(okEnabled(dialog));
    dialog.accept();

    // A second dialog must open with the accepted state. The enabled state has to be worked out
    // from the restored checks too, without any click.
    CopyShapeDialog again(nullptr);
    EXPECT_FALSE(again.pasteShapeChecked());
    EXPECT_TRUE(again.pasteMesureChecked());
    EXPECT_TRUE(again.reportIntermediate());
    EXPECT_TRUE(box(again, "checkIntermediate")->isEnabled());
}

TEST_F(CopyShapeTool, PastesTheMeasureOrTheShapeAndUndoes)
{
    // The source vector is (10, 0). Measure makes the bottom edge 10 long: (20, 0) to (30, 0), or
    // 5 each way from the middle (22, 0), giving 17 and 27. Shape turns the right edge but keeps
    // its length 4: (24, 0) to (28, 0). Both together give (24, 0) + (10, 0) = (34, 0).
    struct Case
    {
        char const* name;
        QStringList clicks;
        GeoPoint2D target;
        int number;        // the point expected to move
        GeoPoint2D moved;  // where to
        int other;         // a point expected where it was, or the other end moved
        GeoPoint2D otherAt;
    } const cases[] = {
        {"measure: the end moves along", {"checkShape"}, smallBottom, 2, GeoPoint2D(30, 0), 1, GeoPoint2D(20, 0)},
        {"measure keeping the middle", {"checkShape", "checkExtreme"}, smallBottom, 2, GeoPoint2D(27, 0), 1,
         GeoPoint2D(17, 0)},
        {"shape: the direction over its own length", {"checkMesure"}, smallRight, 3, GeoPoint2D(28, 0), 2,
         GeoPoint2D(24, 0)},
        {"both: the source's vector", {}, smallRight, 3, GeoPoint2D(34, 0), 2, GeoPoint2D(24, 0)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QSettings().clear();
        clickAndAccept(c.clicks);
        driver->click(source);
        driver->click(c.target);
        ASSERT_EQ(1, stack()->count());
        EXPECT_NE(nullptr, dynamic_cast<CopyPasteShapeCommand const*>(stack()->command(0)));
        expectAt(1, c.number, c.moved.x(), c.moved.y());
        expectAt(1, c.other, c.otherAt.x(), c.otherAt.y());
        // Undo must restore the small square exactly, since the next case computes its results
        // from the original corners. Clearing the stack then keeps the count at one per case.
        stack()->undo();
        expectAt(1, 2, 24, 0);
        expectAt(1, 3, 24, 4);
        stack()->clear();
    }
}

// What counts is a Shift press that arrives while a copy is held, not the Shift modifier of the
// pasting click. The cursor shows the difference: cross for a plain copy, crossplus for one that
// is kept.
TEST_F(CopyShapeTool, ShiftKeepsTheCopyOnlyWhenPressedWhileACopyIsHeld)
{
    addSquare(*document, 40, 0, 4);
    clickAndAccept({});
    // Held through the copying click: not counted.
    driver->key(Qt::Key_Shift, true);
    driver->click(source, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(QorCursor::cross().shape(), cursorOf(*tool));
    // The click carries the Shift modifier, yet the copy is dropped, because the key went down
    // before there was a copy.
    driver->click(smallBottom, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FALSE(base->hasPivot());
    EXPECT_EQ(QorCursor::ufo().shape(), cursorOf(*tool));
    driver->key(Qt::Key_Shift, false);
    ASSERT_EQ(1, stack()->count());
    stack()->undo();

    driver->click(source);
    driver->key(Qt::Key_Shift, true);
    EXPECT_EQ(QorCursor::crossplus().shape(), cursorOf(*tool));
    driver->click(smallBottom, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(base->hasPivot());
    // The marker stays at the copied point (5, 0) and does not move to the edge pasted onto.
    EXPECT_NEAR(5.0, base->pivotPos().x(), kPixel);
    driver->key(Qt::Key_Shift, false);
    driver->click(GeoPoint2D(42, 0.05));
    EXPECT_FALSE(base->hasPivot());
    // The two pastes made since the undo; the undone one no longer counts. The second square's
    // point 2 has gone from (44, 0) to (50, 0), the source's full 10.
    EXPECT_EQ(2, stack()->count());
    expectAt(2, 2, 50, 0);

    // Stopped while Shift keeps the copy, Shift released while idle: the next copy is not kept.
    driver->click(source);
    driver->key(Qt::Key_Shift, true);
    // Stopping has to drop the "keep" state along with the copy. The Shift release reaches an idle
    // tool and so cannot be relied on to reset it.
    tool->stop();
    driver->key(Qt::Key_Shift, false);
    driver->click(source);
    driver->click(GeoPoint2D(42, 0.05));
    EXPECT_FALSE(base->hasPivot());
}

TEST_F(CopyShapeTool, NothingToCopyOrACancelLeavesTheToolIdle)
{
    // A corner point is no segment: nothing is copied and no dialog opens.
    driver->click(GeoPoint2D(10, 10));
    // The copy is attempted and recorded even though the corner gives nothing; it is the empty
    // result that keeps the dialog closed.
    EXPECT_EQ(1, CommandRecorder::instance()->count(QStringLiteral("CopyPasteShapeCommand::copy")));
    EXPECT_FALSE(base->hasPivot());
    EXPECT_TRUE(DialogScript::instance()->answeredTitles().isEmpty());
    answerDialog(QStringLiteral("reject"));
    driver->click(source);
    EXPECT_FALSE(base->hasPivot());
    EXPECT_EQ(QorCursor::ufo().shape(), cursorOf(*tool));
    // The next click copies again rather than pasting.
    answerDialog(QStringLiteral("accept"));
    driver->click(smallBottom);
    // Three copies: the corner, the cancelled one and this one. Had the cancel left a copy behind,
    // the last click would have counted as a paste.
    EXPECT_EQ(3, CommandRecorder::instance()->count(QStringLiteral("CopyPasteShapeCommand::copy")));
    EXPECT_EQ(0, CommandRecorder::instance()->count(QStringLiteral("CopyPasteShapeCommand::paste")));
    EXPECT_TRUE(DialogScript::instance()->failures().isEmpty());
}

TEST_F(CopyShapeTool, OnlyShiftWhileACopyIsHeldAsksForTheCursorAgain)
{
    // The return value tells whether the cursor has to be asked for again. Without a copy Shift
    // changes nothing, so the answer is false for the press and the release.
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Shift)) << "no copy";
    EXPECT_FALSE(tool->onKeyChanged(false, Qt::Key_Shift)) << "no copy";
    clickAndAccept({});
    driver->click(source);
    ASSERT_TRUE(base->hasPivot());
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Alt));
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Control));
    EXPECT_EQ(QorCursor::cross().shape(), cursorOf(*tool)) << "another key keeps no copy";
    EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Shift));
    EXPECT_TRUE(tool->onKeyChanged(false, Qt::Key_Shift));
}

TEST_F(CopyShapeTool, TheFirstDialogOpensOverTheViewWithBothMainChecksAndTheMarkerShown)
{
    // Each flag starts as the opposite of what is expected, so the test fails if the hook does not
    // run.
    struct Shown
    {
        bool shape = false, measure = false, extreme = true, intermediate = true;
        bool extremeEnabled = false, intermediateEnabled = true, ok = false;
        bool overTheView = false, marker = false;
        double markerX = 0, markerY = 0;
    } shown;
    QorDialog::setExecHook([&](QDialog& dialog) {
        shown.shape = box(dialog, "checkShape")->isChecked();
        shown.measure = box(dialog, "checkMesure")->isChecked();
        shown.extreme = box(dialog, "checkExtreme")->isChecked();
        shown.intermediate = box(dialog, "checkIntermediate")->isChecked();
        shown.extremeEnabled = box(dialog, "checkExtreme")->isEnabled();
        shown.intermediateEnabled = box(dialog, "checkIntermediate")->isEnabled();
        shown.ok = okEnabled(dialog);
        shown.overTheView = dialog.parentWidget() == view.get();
        shown.marker = base->hasPivot();
        // The position is read just when a pivot exists; the ASSERT on the marker below keeps the
        // zero defaults from being taken for a real position.
        if (shown.marker) {
            shown.markerX = base->pivotPos().x();
            shown.markerY = base->pivotPos().y();
        }
        dialog.reject();
        return dialog.result();
    });
    // The click is 0.3 above the edge, so a marker at y = 0 proves that the snapped point was
    // used. A marker at the click would be at 0.3.
    driver->click(GeoPoint2D(5, 0.3));
    EXPECT_TRUE(shown.shape);
    EXPECT_TRUE(shown.measure);
    EXPECT_FALSE(shown.extreme);
    EXPECT_FALSE(shown.intermediate);
    EXPECT_TRUE(shown.extremeEnabled);
    EXPECT_FALSE(shown.intermediateEnabled);
    EXPECT_TRUE(shown.ok);
    EXPECT_TRUE(shown.overTheView);
    ASSERT_TRUE(shown.marker) << "the copied point is marked while the dialog asks";
    EXPECT_NEAR(5.0, shown.markerX, kPixel);
    EXPECT_NEAR(0.0, shown.markerY, 1e-9) << "at the snapped point, not the click";
    EXPECT_FALSE(base->hasPivot()) << "cancelled";
}

// A paste that gives no command pushes nothing; without Shift the tool stops all the same,
// with Shift it keeps the copy and its marker.
TEST_F(CopyShapeTool, APasteThatGivesNoCommandStopsUnlessShiftKeepsTheCopy)
{
    clickAndAccept({});
    driver->click(source);
    // Makes the next paste yield no command, after a normal copy. The tool must drop the copy even
    // though nothing was pushed.
    CommandRecorder::instance()->refuseNext(QStringLiteral("CopyPasteShapeCommand::paste"));
    driver->click(smallBottom);
    EXPECT_EQ(0, stack()->count());
    EXPECT_FALSE(base->hasPivot());
    EXPECT_EQ(QorCursor::ufo().shape(), cursorOf(*tool));

    driver->click(source);
    driver->key(Qt::Key_Shift, true);
    CommandRecorder::instance()->refuseNext(QStringLiteral("CopyPasteShapeCommand::paste"));
    driver->click(smallBottom, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(0, stack()->count());
    EXPECT_TRUE(base->hasPivot());
    EXPECT_EQ(QorCursor::crossplus().shape(), cursorOf(*tool));
    driver->key(Qt::Key_Shift, false);
    driver->click(smallBottom);
    EXPECT_EQ(1, stack()->count());
    EXPECT_FALSE(base->hasPivot());
    // The second copy survived its refused paste because of Shift, so the last click pasted it
    // without copying again: two copies for three paste attempts.
    EXPECT_EQ(2, CommandRecorder::instance()->count(QStringLiteral("CopyPasteShapeCommand::copy")));
}

// A move asks for every snap kind, for the hint alone: an edge shows "Segment", whereas the
// pressing mask would show "Point" there.
TEST_F(CopyShapeTool, AMoveShowsTheSnapHintOfEveryKindAndCopiesNothing)
{
    driver->move(source);
    ASSERT_FALSE(view->instantInfoCalls().isEmpty());
    EXPECT_TRUE(view->instantInfoCalls().last().shown);
    // The text at index 1 is the one for an edge. The empty call list below shows that hovering
    // asks for no copy.
    EXPECT_EQ(DocumentView::snapInfoTexts().at(1), view->instantInfoCalls().last().text);
    EXPECT_TRUE(CommandRecorder::instance()->calls().isEmpty());
}
