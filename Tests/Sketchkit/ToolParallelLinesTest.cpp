// The parallel lines tool and its dialog, driven through the view.
#include "ShapeToolTesting.h"

#include "../../Source/Sketchkit/Dialog/ParallelLinesDialog.h"

#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/LineObject.h>
#include <QorCore/InfoBox.h>
#include <QorCore/QorLocale.h>
#include <Shapeview/ItemHighlighter.h>
#include <Shapeview/ParallelLinesCommand.h>
#include <Shapeview/PieceGeometry.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGraphicsPathItem>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// Looks a button up by object name, whatever its class. The result is null for an unknown name,
// and the callers here use it without checking.
QAbstractButton* button(QDialog& dialog, char const* name)
{
    return dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
}

// The enabled state of the dialog's option widgets, as a word: A attach, K keep exterior,
// P permanent, S the side buttons; lower case when disabled.
QString enabledStates(QDialog& dialog)
{
    QString word;
    word += button(dialog, "checkAttachContour")->isEnabled() ? 'A' : 'a';
    word += button(dialog, "checkKeepExterior")->isEnabled() ? 'K' : 'k';
    word += button(dialog, "checkPermanent")->isEnabled() ? 'P' : 'p';
    // One side button stands for all four.
    word += button(dialog, "checkPerpent1")->isEnabled() ? 'S' : 's';
    return word;
}

// A square with one internal line, which starts out unselected. What a click on that line does
// depends on the selection: selected, it starts a drag; unselected or with Alt, it opens the
// dialog. A click on a contour edge opens the dialog as well.
class ParallelLinesTool : public DrawingToolTest
{
protected:
    void SetUp() override
    {
        DrawingToolTest::SetUp();
        // A 10 cm square, counter-clockwise, with the internal line (2, 2)-(8, 2).
        PiecePatPtr square = addSquare(*document, 0, 0, 10);
        CDbGroupObject* group = square->group();
        CDbPointQOR* start = PieceGeometry::newPoint(*group, GeoPoint2D(2, 2));
        CDbPointQOR* end = PieceGeometry::newPoint(*group, GeoPoint2D(8, 2));
        line = group->addLine(new LineObject(start, end));
        use("pline");
    }

    // Fetched from the document on each call, so it is the group the piece has at that moment.
    CDbGroupObject* group() const { return document->pieces().first()->group(); }

    // The internal lines' heights, in order, leaving out the first line.
    std::vector<double> parallelHeights() const
    {
        std::vector<double> heights;
        // Index 0 is the fixture's own line and is left out below. The parallels are horizontal,
        // so the height of one end is the height of the line.
        QList<LineObject*> lines = group()->lines();
        for (int i = 1; i < lines.size(); ++i)
            heights.push_back(lines[i]->getV1()->position().y());
        return heights;
    }

    // Counts path items without a parent. Other items may match as well, so the tests compare with
    // a count taken before the drag.
    int shadows() const
    {
        int count = 0;
        for (QGraphicsItem* item : view->scene()->items())
            if (dynamic_cast<QGraphicsPathItem*>(item) && !item->parentItem())
                ++count;
        return count;
    }

    // A drag here is two separate clicks with moves between them, no button being held. It starts
    // on the fixture's line at (5, 2); for a target of y = 4 the first move goes to y = 3.
    void drag(GeoPoint2D const& to)
    {
        driver->click(GeoPoint2D(5, 2));
        driver->move(GeoPoint2D(5, (2 + to.y()) / 2));
        driver->move(to);
        driver->click(to);
    }

    // The internal line from SetUp; tests select it to get a drag in place of the dialog.
    LineObject* line = nullptr;
};

} // namespace

TEST_F(ParallelLinesTool, ADraggedShadowOfTheSelectedLineBecomesAParallel)
{
    // Selecting the line is what makes the next click start a drag.
    line->setSelected(true);
    int before = shadows();
    driver->click(GeoPoint2D(5, 2));
    // Empties the box after the press, so the last call read below comes from the move.
    GetInfoBox()->clear();
    driver->move(GeoPoint2D(5, 3.3));
    EXPECT_EQ(before + 1, shadows());
    ASSERT_FALSE(GetInfoBox()->calls().empty());
    InfoBox::Call const shown = GetInfoBox()->calls().back();
    // The drag distance is shown in field 16: 3.3 - 2 = 1.3.
    EXPECT_EQ(16u, shown.field);
    EXPECT_NEAR(1.3, shown.value, kPixel) << "the distance from the line";
    EXPECT_EQ(1, shown.flag);
    driver->click(GeoPoint2D(5, 3.3));
    EXPECT_EQ(before, shadows());
    ASSERT_EQ(1, stack()->count());
    EXPECT_NE(nullptr, dynamic_cast<ParallelLinesCommand const*>(stack()->command(0)));
    ASSERT_EQ(1u, parallelHeights().size());
    EXPECT_NEAR(3.3, parallelHeights()[0], kPixel);
    // Attached to the contour: the parallel runs across the square.
    LineObject* parallel = group()->lines().last();
    // The original spans x = 2 to 8, the parallel 0 to 10. Taking min and max keeps the check free
    // of the order of its two ends.
    EXPECT_NEAR(0.0, std::min(parallel->getV1()->position().x(), parallel->getV2()->position().x()), 1e-9);
    EXPECT_NEAR(10.0, std::max(parallel->getV1()->position().x(), parallel->getV2()->position().x()), 1e-9);
    stack()->undo();
    EXPECT_TRUE(parallelHeights().empty());
}

TEST_F(ParallelLinesTool, GridSnappingStepsTheDistanceAndADistanceRoundedToNothingDrawsNone)
{
    line->setSelected(true);
    DocumentView::setSnapToGrid(true);
    DocumentView::setGridSize(0.5);
    // The grid size is given in the locale's length unit while positions are in centimetres, so
    // the expected heights are built from the converted step.
    double step = QorLocale().lengthUnit().toCentimeter(0.5);
    // 2.6 steps below the line (the side away from the square's inside is free for a line).
    drag(GeoPoint2D(5, 2 + 2.6 * step));
    ASSERT_EQ(1u, parallelHeights().size());
    // 2.6 steps round to 3. With a step of 0.5 cm the mouse is at 3.3, the distance 1.3, and the
    // line lands on 3.5.
    EXPECT_NEAR(2 + 3 * step, parallelHeights()[0], 1e-9);
    // Within half a step of the line: the drag ends without lines.
    drag(GeoPoint2D(5, 2 + 0.4 * step));
    // 0.4 steps round to 0, which gives no line, so the count stays at the one command from
    // before.
    EXPECT_EQ(1, stack()->count());
    // Off the grid, the line is stepped from: 1.4 cm (the mouse at 7.4 snaps to 7.5) becomes
    // three steps.
    if (std::fabs(step - 0.5) < 1e-12) {
        // The new line has to be the one that is dragged, so the fixture's line gives up its
        // selection.
        group()->lines().first()->setSelected(false);
        // A height of 6.1 lies off a 0.5 cm grid, which tells steps counted from the line apart
        // from positions on the grid.
        CDbPointQOR* start = PieceGeometry::newPoint(*group(), GeoPoint2D(2, 6.1));
        CDbPointQOR* end = PieceGeometry::newPoint(*group(), GeoPoint2D(8, 6.1));
        group()->addLine(new LineObject(start, end))->setSelected(true);
        driver->click(GeoPoint2D(5, 6.1));
        driver->move(GeoPoint2D(5, 7.4));
        driver->click(GeoPoint2D(5, 7.4));
        ASSERT_EQ(2, stack()->count());
        // The snapped distance 7.5 - 6.1 = 1.4 is 2.8 steps and rounds to 3, giving 6.1 + 1.5 =
        // 7.6. A line placed on the grid itself would be at 7.5.
        EXPECT_NEAR(7.6, group()->lines().last()->getV1()->position().y(), 1e-9);
        stack()->undo();
        // After the undo the last line is the one added at 6.1. The selection goes back to the
        // fixture's line, where drag() makes its first click.
        group()->lines().last()->setSelected(false);
        group()->lines().first()->setSelected(true);
    }
    // A grid of no step leaves the distance as it is.
    DocumentView::setGridSize(0.0);
    drag(GeoPoint2D(5, 4.3));
    // Two with or without the block above, since that block undid its own command.
    ASSERT_EQ(2, stack()->count());
    // The last height is read because the block above may have left its line at 6.1 in the list,
    // ahead of this parallel.
    EXPECT_NEAR(4.3, parallelHeights().back(), kPixel);
}

TEST_F(ParallelLinesTool, ASecondPressOnTheLineOrRefusedCreatesNothing)
{
    line->setSelected(true);
    int before = shadows();
    // Start and end are the same point, so the distance is 0 and create is not even called.
    drag(GeoPoint2D(5, 2));
    EXPECT_EQ(before, shadows());
    EXPECT_EQ(0, CommandRecorder::instance()->count(QStringLiteral("ParallelLinesCommand::create")));
    // Cleared before the answers are queued, so the counts below cover the second drag alone.
    CommandRecorder::instance()->clear();
    // The first answer serves the press that starts the drag, the second the press that would end
    // it. The refusal thus arrives with a shadow already showing, and that shadow has to go.
    CommandRecorder::instance()->queueAnswer(QStringLiteral("ParallelLinesCommand::validateClick"), true);
    CommandRecorder::instance()->queueAnswer(QStringLiteral("ParallelLinesCommand::validateClick"), false);
    drag(GeoPoint2D(5, 4));
    EXPECT_EQ(2, CommandRecorder::instance()->count(QStringLiteral("ParallelLinesCommand::validateClick")));
    EXPECT_EQ(0, CommandRecorder::instance()->count(QStringLiteral("ParallelLinesCommand::create")));
    EXPECT_EQ(before, shadows());
    EXPECT_EQ(0, stack()->count());
}

TEST_F(ParallelLinesTool, AContourEdgeGetsTheDialogWithItsPointsNumbered)
{
    QString states;
    QList<ItemHighlighter::Mark> marks;
    QorDialog::setExecHook([&](QDialog& dialog) {
        states = enabledStates(dialog);
        // The marks have to be read while the dialog is open; they are gone once the click
        // returns.
        marks = ItemHighlighter::liveMarks();
        // Must be set before accept(), since the dialog refuses its starting value 0.
        dialog.findChild<QLineEdit*>(QStringLiteral("editValue"))->setText(QStringLiteral("1"));
        dialog.findChild<QSpinBox*>(QStringLiteral("editLineCount"))->setValue(2);
        dialog.accept();
        // Returns the dialog's own result, so an accept() it refused comes back as a rejection.
        return dialog.result();
    });
    // Just inside the bottom edge, near enough to hit it.
    driver->click(GeoPoint2D(5, 0.05));
    EXPECT_EQ(QStringLiteral("akps"), states);
    ASSERT_EQ(2, marks.size());
    // The marks come in the order of the edge's points: x = 0 first, then x = 10.
    EXPECT_NEAR(0.0, marks[0].at.x(), 1e-9);
    EXPECT_NEAR(10.0, marks[1].at.x(), 1e-9);
    EXPECT_TRUE(ItemHighlighter::liveMarks().isEmpty());
    ASSERT_EQ(1, stack()->count());
    // Inside the square, one and two centimetres above the bottom edge.
    std::vector<double> heights = parallelHeights();
    ASSERT_EQ(2u, heights.size());
    EXPECT_NEAR(1.0, heights[0], 1e-9);
    EXPECT_NEAR(2.0, heights[1], 1e-9);
}

TEST_F(ParallelLinesTool, WithAltTheDialogStartsPermanentWhenItCan)
{
    line->setSelected(true);
    // One snapshot for the dialog opened with Alt and one for the dialog opened without it.
    struct Seen
    {
        QString states;
        bool permanent = false;
        bool perpendicular = false;
    } withAlt, without;
    // The hook writes through this pointer. Pointing it at `without` later redirects the same hook
    // to the second snapshot.
    Seen* seen = &withAlt;
    QorDialog::setExecHook([&](QDialog& dialog) {
        seen->states = enabledStates(dialog);
        seen->permanent = button(dialog, "checkPermanent")->isChecked();
        seen->perpendicular = button(dialog, "checkPerpent1")->isChecked() && button(dialog, "checkPerpent2")->isChecked();
        dialog.findChild<QLineEdit*>(QStringLiteral("editValue"))->setText(QStringLiteral("1"));
        // Switches side 2 from perpendicular to extension, which the edit log below reports. In
        // the second dialog the side buttons are disabled, and click() on a disabled button does
        // nothing.
        button(dialog, "checkExtension2")->click();
        dialog.accept();
        return dialog.result();
    });
    // The line is selected, so a plain click would start a drag; Alt makes it open the dialog
    // instead.
    driver->key(Qt::Key_Alt, true);
    EXPECT_EQ(QorCursor::option().shape(), cursorOf(*tool));
    driver->click(GeoPoint2D(5, 2), Qt::LeftButton, Qt::AltModifier);
    driver->key(Qt::Key_Alt, false);
    // Permanent is checked, so the side buttons are free while attach and keep exterior are
    // locked.
    EXPECT_EQ(QStringLiteral("akPS"), withAlt.states);
    EXPECT_TRUE(withAlt.permanent);
    EXPECT_TRUE(withAlt.perpendicular);
    ASSERT_EQ(1, stack()->count());
    EXPECT_EQ(QStringList{QStringLiteral("permanent parallels of #5-#6, side 1 perpendicular, side 2 extension")},
              group()->editLog());

    // Not selected and no Alt: the dialog, Permanent free but not checked.
    line = group()->lines().first();
    line->setSelected(false);
    seen = &without;
    driver->click(GeoPoint2D(5, 2));
    // Permanent is free but unchecked: attach is available, and the side buttons stay locked until
    // Permanent is checked.
    EXPECT_EQ(QStringLiteral("AkPs"), without.states);
    EXPECT_FALSE(without.permanent);
}

TEST_F(ParallelLinesTool, TheDialogKeepsItsRulesAndRefusesNoDistance)
{
    // The arguments are, in order, edge, contour, alt and canBePermanent, as in the table of
    // TheDialogOpensWithTheStatesItsArgumentsAllow; the last is the parent.
    ParallelLinesDialog dialog(false, true, false, true, nullptr);
    EXPECT_EQ(QStringLiteral("AkPs"), enabledStates(dialog));
    button(dialog, "checkAttachContour")->click();
    // Checking attach frees keep exterior and locks Permanent.
    EXPECT_EQ(QStringLiteral("AKps"), enabledStates(dialog));
    // Attach has just locked Permanent, so it is enabled by hand. That allows a click on it while
    // attach is checked, to see that it takes the check off attach.
    button(dialog, "checkPermanent")->setEnabled(true);
    button(dialog, "checkPermanent")->click();
    EXPECT_FALSE(button(dialog, "checkAttachContour")->isChecked());
    EXPECT_EQ(QStringLiteral("akPS"), enabledStates(dialog));
    // Each side keeps exactly one of its pair.
    button(dialog, "checkExtension1")->click();
    // Perpendicular was checked when the dialog opened, so checking extension has to uncheck it;
    // the next click reverses both.
    EXPECT_FALSE(button(dialog, "checkPerpent1")->isChecked());
    button(dialog, "checkExtension1")->click();
    EXPECT_TRUE(button(dialog, "checkPerpent1")->isChecked());
    // More than one line: no longer permanent.
    dialog.findChild<QSpinBox*>(QStringLiteral("editLineCount"))->setValue(2);
    EXPECT_FALSE(button(dialog, "checkPermanent")->isChecked());
    // Without Permanent, attach is free again and the side buttons are locked.
    EXPECT_EQ(QStringLiteral("Akps"), enabledStates(dialog));
    // "Value:" starts at 0, which it refuses.
    dialog.accept();
    EXPECT_EQ(QDialog::Rejected, dialog.result());
    dialog.findChild<QLineEdit*>(QStringLiteral("editValue"))->setText(QStringLiteral("2"));
    // A negative offset is allowed, unlike the value above, which must not be 0.
    dialog.findChild<QLineEdit*>(QStringLiteral("editOffset1"))->setText(QStringLiteral("-1"));
    dialog.accept();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    ParallelLinesCommand::Param param = dialog.parameters();
    EXPECT_DOUBLE_EQ(2.0, param.distance);
    EXPECT_EQ(2, param.lineCount);
    EXPECT_DOUBLE_EQ(-1.0, param.offset1);
    // The side choice survives although the second line has unchecked Permanent and locked the
    // buttons.
    EXPECT_TRUE(param.perpendicular1);

    // On a contour edge neither side button is checked.
    ParallelLinesDialog edge(true, true, false, false, nullptr);
    EXPECT_FALSE(edge.parameters().perpendicular1);
    EXPECT_FALSE(edge.parameters().perpendicular2);
}

TEST_F(ParallelLinesTool, TheCommandRefusesNoDistance)
{
    // validateClick takes these by reference. All start as false, so flag2 and flag3 being true
    // afterwards shows that the call set them.
    bool lineFlag = false, flag2 = false, flag3 = false, flag4 = false;
    QListEx<CDbPointQOR*> points;
    ParallelLinesCommand::LineDataPtr data = ParallelLinesCommand::validateClick(
        document, view->scene()->currentSelection(), GeoPoint2D(5, 2), false, lineFlag, flag2, flag3, flag4, points);
    ASSERT_TRUE(data);
    EXPECT_FALSE(lineFlag);
    EXPECT_TRUE(flag2);
    EXPECT_TRUE(flag3);
    EXPECT_FALSE(flag4);
    // The click at (5, 2) lies on the internal line, which brings its two end points.
    EXPECT_EQ(2, points.size());
    for (double distance : {0.0, -1.0}) {
        ParallelLinesCommand::Param param;
        param.distance = distance;
        // create makes its own check of the distance and returns null for 0 and below, so it does
        // not rely on the dialog's refusal.
        EXPECT_EQ(nullptr, ParallelLinesCommand::create(document, data, param)) << distance;
    }
}

TEST_F(ParallelLinesTool, AltIsItsOnlyKeyAndTheShadowIsADashedCosmeticLine)
{
    EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
    EXPECT_TRUE(tool->onKeyChanged(false, Qt::Key_Alt));
    // A key the tool does not use is reported as not taken.
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Shift));
    EXPECT_EQ(QorCursor::ufo().shape(), cursorOf(*tool)) << "another key leaves Alt as it was";

    line->setSelected(true);
    int before = shadows();
    driver->click(GeoPoint2D(5, 2));
    driver->move(GeoPoint2D(5, 3.3));
    ASSERT_EQ(before + 1, shadows());
    QGraphicsPathItem* shadow = nullptr;
    // Other path items may be in the scene, so the shadow is picked out by having no parent and a
    // dashed pen.
    for (QGraphicsItem* item : view->scene()->items())
        if (QGraphicsPathItem* path = dynamic_cast<QGraphicsPathItem*>(item))
            if (!path->parentItem() && path->pen().style() == Qt::DashLine)
                shadow = path;
    ASSERT_NE(nullptr, shadow);
    QPen const pen = shadow->pen();
    EXPECT_EQ(QColor(Qt::darkGray), pen.color());
    EXPECT_EQ(Qt::SolidPattern, pen.brush().style());
    // Qt draws a pen of width 0 one pixel wide at any zoom.
    EXPECT_EQ(0.0, pen.widthF()) << "cosmetic";
    EXPECT_EQ(Qt::SquareCap, pen.capStyle());
    EXPECT_EQ(Qt::BevelJoin, pen.joinStyle());
    // Ends the drag that the test leaves open.
    tool->stop();
}

TEST_F(ParallelLinesTool, AMoveOntoTheLineEndsAtTheDistanceOfNothing)
{
    line->setSelected(true);
    driver->click(GeoPoint2D(5, 2));
    driver->move(GeoPoint2D(5, 3.3));
    // The first move has shown a distance. Clearing here leaves just the calls made by the move
    // back onto the line.
    GetInfoBox()->clear();
    driver->move(GeoPoint2D(5, 2));
    // Other fields may be written, and no calls at all is fine too; field 16 is the one that must
    // stay untouched.
    for (InfoBox::Call const& call : GetInfoBox()->calls())
        EXPECT_NE(16u, call.field) << "no distance shown for a move onto the line";
    tool->stop();
}

TEST_F(ParallelLinesTool, StopEndsTheDragAndForgetsAlt)
{
    driver->key(Qt::Key_Alt, true);
    // Alt is never released, so the plain cursor below comes from stop() alone.
    tool->stop();
    EXPECT_EQ(QorCursor::ufo().shape(), cursorOf(*tool));

    line->setSelected(true);
    int before = shadows();
    driver->click(GeoPoint2D(5, 2));
    driver->move(GeoPoint2D(5, 3.3));
    // Called in the middle of a drag: the shadow has to leave the scene and no line may be made.
    tool->stop();
    EXPECT_EQ(before, shadows());
    // The next press on the line starts a new drag.
    driver->click(GeoPoint2D(5, 2));
    driver->move(GeoPoint2D(5, 3.3));
    // Had the earlier drag survived stop(), this press would have ended it and the move would show
    // no shadow.
    EXPECT_EQ(before + 1, shadows());
    EXPECT_EQ(0, stack()->count());
    tool->stop();
}

TEST_F(ParallelLinesTool, EveryLeftPressIsAcceptedAndAShortDragDrawsALine)
{
    line->setSelected(true);
    // The first point hits nothing and the second starts a drag; the press is accepted both times.
    for (GeoPoint2D const& at : {GeoPoint2D(30, 30), GeoPoint2D(5, 2)}) {
        SCOPED_TRACE(testing::Message() << "at " << at.x() << ", " << at.y());
        EXPECT_TRUE(takes(*tool, QEvent::MouseButtonPress, at, Qt::LeftButton));
    }
    // Ends the drag begun by the second press. Otherwise the first click of drag() below would be
    // taken as its end.
    tool->stop();
    // Any distance above nothing draws, also one below a centimetre (0.8 cm, past the snap zone).
    drag(GeoPoint2D(5, 2.8));
    ASSERT_EQ(1u, parallelHeights().size());
    EXPECT_NEAR(2.8, parallelHeights()[0], kPixel);
}

// Each argument of the dialog against the states it opens with: Permanent is free only on a
// single line with a contour that can take a permanent one; Alt checks it when it is free.
TEST_F(ParallelLinesTool, TheDialogOpensWithTheStatesItsArgumentsAllow)
{
    // The first four members are the constructor's arguments in order, the rest what the dialog
    // must show. In the rows, Permanent is free when contour and canBePermanent are both true, and
    // Alt then checks it. The perpendicular buttons are checked when Permanent is free and it is
    // no edge. Attach is locked for an edge or a checked Permanent.
    struct Case
    {
        bool edge, contour, alt, canBePermanent;
        char const* states;
        bool permanent, perpendicular;
    };
    const Case cases[] = {
        {false, true, false, true, "AkPs", false, true},
        {false, true, false, false, "Akps", false, false},
        {false, false, false, true, "Akps", false, false},
        {false, false, false, false, "Akps", false, false},
        {true, true, false, true, "akPs", false, false},
        {false, true, true, true, "akPS", true, true},
        {false, true, true, false, "Akps", false, false},
        {false, false, true, true, "Akps", false, false},
        {true, true, true, true, "akPs", true, false},
    };
    for (Case const& c : cases) {
        ParallelLinesDialog dialog(c.edge, c.contour, c.alt, c.canBePermanent, nullptr);
        SCOPED_TRACE(testing::Message() << c.edge << c.contour << c.alt << c.canBePermanent);
        EXPECT_EQ(QString::fromLatin1(c.states), enabledStates(dialog));
        EXPECT_EQ(c.permanent, button(dialog, "checkPermanent")->isChecked());
        EXPECT_EQ(c.perpendicular, button(dialog, "checkPerpent1")->isChecked());
        EXPECT_EQ(c.perpendicular, button(dialog, "checkPerpent2")->isChecked());
        EXPECT_FALSE(button(dialog, "checkExtension1")->isChecked());
        EXPECT_FALSE(button(dialog, "checkExtension2")->isChecked());
        // Read without accepting the dialog: the parameters have to match the buttons from the
        // start.
        ParallelLinesCommand::Param param = dialog.parameters();
        EXPECT_EQ(c.permanent, param.permanent);
        EXPECT_FALSE(param.attachToContour);
        EXPECT_EQ(c.perpendicular, param.perpendicular1);
        EXPECT_EQ(c.perpendicular, param.perpendicular2);
    }
}

// Each of the four side buttons, turned on and off, turns its partner the other way and
// leaves the other side as it was.
TEST_F(ParallelLinesTool, EverySideButtonKeepsItsPairExclusive)
{
    // otherSide names the perpendicular button of the opposite side, which starts checked and has
    // to stay so.
    struct Case
    {
        char const* button;
        char const* partner;
        char const* otherSide;
    };
    const Case cases[] = {
        {"checkPerpent1", "checkExtension1", "checkPerpent2"},
        {"checkExtension1", "checkPerpent1", "checkPerpent2"},
        {"checkPerpent2", "checkExtension2", "checkPerpent1"},
        {"checkExtension2", "checkPerpent2", "checkPerpent1"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.button);
        // Alt with a possible permanent line opens with Permanent checked, the state in which the
        // side buttons are enabled. Each case gets a fresh dialog, with both perpendicular buttons
        // checked.
        ParallelLinesDialog dialog(false, true, true, true, nullptr);
        ASSERT_TRUE(button(dialog, c.button)->isEnabled());
        // Two clicks cover both directions. A perpendicular button goes off and on again, an
        // extension button on and off.
        for (int click = 0; click < 2; ++click) {
            button(dialog, c.button)->click();
            // Unequal states mean that exactly one of the pair is checked.
            EXPECT_NE(button(dialog, c.button)->isChecked(), button(dialog, c.partner)->isChecked()) << click;
            EXPECT_TRUE(button(dialog, c.otherSide)->isChecked()) << click;
        }
    }
}

// The line count starts at 1 and goes no lower; back at 1, "Permanent" may be chosen again.
TEST_F(ParallelLinesTool, TheLineCountStartsAtOneAndPermanentNeedsExactlyOne)
{
    ParallelLinesDialog dialog(false, true, true, true, nullptr);
    QSpinBox* count = dialog.findChild<QSpinBox*>(QStringLiteral("editLineCount"));
    EXPECT_EQ(1, count->value());
    EXPECT_EQ(1, dialog.parameters().lineCount);
    // QSpinBox clamps to its minimum, so the value stays 1 and Permanent is not disturbed.
    count->setValue(0);
    EXPECT_EQ(1, count->value());
    EXPECT_TRUE(button(dialog, "checkPermanent")->isChecked()) << "still one line";
    count->setValue(2);
    EXPECT_FALSE(button(dialog, "checkPermanent")->isChecked());
    EXPECT_EQ(QStringLiteral("Akps"), enabledStates(dialog));
    count->setValue(1);
    EXPECT_EQ(QStringLiteral("AkPs"), enabledStates(dialog));
    // Going back to one line frees Permanent but does not restore the check that the second line
    // removed.
    EXPECT_FALSE(button(dialog, "checkPermanent")->isChecked());
}

// Only a left press asks the command about the click; a move is never taken, also while
// dragging, and a stop takes the distance off the panel.
TEST_F(ParallelLinesTool, OnlyALeftPressCountsAMoveIsNeverTakenAndStopHidesTheDistance)
{
    line->setSelected(true);
    // The count of validateClick below has to start from zero.
    CommandRecorder::instance()->clear();
    int before = shadows();
    EXPECT_FALSE(takes(*tool, QEvent::MouseButtonPress, GeoPoint2D(5, 2), Qt::RightButton));
    EXPECT_EQ(0, CommandRecorder::instance()->count(QStringLiteral("ParallelLinesCommand::validateClick")));
    EXPECT_EQ(before, shadows());

    driver->click(GeoPoint2D(5, 2));
    // Built by hand because the accepted flag must be read after the tool has seen the event.
    QMouseEvent move(QEvent::MouseMove, driver->viewPoint(GeoPoint2D(5, 3.3)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // Mouse events start out accepted, so the flag is cleared first; it would otherwise read true
    // even for a move the tool left alone.
    move.setAccepted(false);
    tool->mouseMoveEvent(view.get(), &move);
    EXPECT_FALSE(move.isAccepted());
    // The move has had its effect, showing the distance, although the event was not taken.
    EXPECT_TRUE(GetInfoBox()->isShown(16));
    tool->stop();
    EXPECT_FALSE(GetInfoBox()->isShown(16));
    EXPECT_EQ(before, shadows());
}

// What the user cancels or the command refuses leaves the document as it was, both ways.
TEST_F(ParallelLinesTool, ACancelledDialogOrARefusedCommandPushesNothing)
{
    QorDialog::setExecHook([](QDialog& dialog) {
        // A usable value is entered so that the rejection alone keeps the command from being
        // created.
        dialog.findChild<QLineEdit*>(QStringLiteral("editValue"))->setText(QStringLiteral("1"));
        dialog.reject();
        return dialog.result();
    });
    CommandRecorder::instance()->clear();
    driver->click(GeoPoint2D(5, 0.05));
    EXPECT_EQ(0, CommandRecorder::instance()->count(QStringLiteral("ParallelLinesCommand::create")));

    QorDialog::setExecHook([](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("editValue"))->setText(QStringLiteral("1"));
        dialog.accept();
        return dialog.result();
    });
    // A refused call is still recorded, so the count goes to 1 while nothing reaches the stack.
    CommandRecorder::instance()->refuseNext(QStringLiteral("ParallelLinesCommand::create"));
    driver->click(GeoPoint2D(5, 0.05));
    EXPECT_EQ(1, CommandRecorder::instance()->count(QStringLiteral("ParallelLinesCommand::create")));

    // From here the same refusal is checked along the drag route, which needs the line selected.
    line->setSelected(true);
    int before = shadows();
    CommandRecorder::instance()->refuseNext(QStringLiteral("ParallelLinesCommand::create"));
    drag(GeoPoint2D(5, 3.3));
    // The count runs on from the dialog's refused call: one from there and one from this drag.
    EXPECT_EQ(2, CommandRecorder::instance()->count(QStringLiteral("ParallelLinesCommand::create")));
    // The refused drag still has to clean up its shadow.
    EXPECT_EQ(before, shadows());
    EXPECT_EQ(0, stack()->count());
    EXPECT_TRUE(parallelHeights().empty());
}
