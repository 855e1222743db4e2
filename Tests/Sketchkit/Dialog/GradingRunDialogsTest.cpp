// The dialogs of the grading copy, distribution, smoothing, parallel grading and irregular
// scale tools.
#include "Dialog/CopyGradingDialog.h"
#include "Dialog/DialogTesting.h"
#include "Dialog/DistributeGradingDialog.h"
#include "Dialog/GradedSizeTable.h"
#include "Dialog/IrregularScaleDialog.h"
#include "Dialog/ParallelGradingDialog.h"
#include "Dialog/SmoothGradingDialog.h"

#include <QorCore/Angle.h>
#include <QorCore/Length.h>
#include <Shapebase/GradingNest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QHeaderView>
#include <QTableWidget>

#include <functional>
#include <cmath>
#include <vector>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// Fixture for tests that drive the dialogs through their widgets, found by object name, and then
// read the result from the dialog's own getters or its table. The dialogs restore choices stored
// by an earlier accept(), so the settings are emptied around each test. The static helpers stand
// in for the user: click presses a button, select replaces the table selection, and typeLength and
// typeAngle commit a cell, after which the dialog recomputes the dependent cells.
class GradingRunDialogs : public ExecHookTest
{
protected:
    // Choices left by an earlier run would be restored into the next dialog and upset the checks
    // on its opening state.
    void SetUp() override { QSettings().clear(); }
    // The override has to call the base version itself, or the clean-up of ExecHookTest would not
    // run.
    void TearDown() override
    {
        QSettings().clear();
        ExecHookTest::TearDown();
    }

    // Searches all descendants for a widget that has both this object name and type W. The callers
    // dereference the result at once, so the name must exist in the dialog; the expectation prints
    // a missing name before that happens.
    template <typename W>
    static W* child(QDialog& dialog, char const* name)
    {
        W* widget = dialog.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(nullptr, widget) << name;
        return widget;
    }
    // Looking up QAbstractButton covers check boxes, radio buttons and push buttons alike. click()
    // acts as a user's click does, signals included, and does nothing on a disabled button, so a
    // test must enable an option before clicking it.
    static void click(QDialog& dialog, char const* name) { child<QAbstractButton>(dialog, name)->click(); }
    static bool checked(QDialog& dialog, char const* name) { return child<QAbstractButton>(dialog, name)->isChecked(); }
    // Also false when a parent of the widget is disabled, since Qt passes that state down.
    static bool enabled(QDialog& dialog, char const* name) { return child<QWidget>(dialog, name)->isEnabled(); }

    // Cells are (row, column) pairs. They are added one at a time, so the selection may have gaps,
    // and in the order given, which the test of steps taken from the base outward relies on. The
    // current cell is not moved.
    static void select(QTableWidget& table, std::vector<std::pair<int, int>> const& cells)
    {
        table.clearSelection();
        for (auto const& cell : cells)
            table.selectionModel()->select(table.model()->index(cell.first, cell.second), QItemSelectionModel::Select);
    }
    // A value committed into a cell as the delegate commits it.
    static void typeLength(QTableWidget& table, int row, int column, double value)
    {
        // The item keeps one value for display and editing, so writing the display role is the
        // same as an edit and raises the table's change signal. It works on any existing item,
        // selected or not.
        table.item(row, column)->setData(Qt::DisplayRole, QVariant::fromValue(Length(value)));
    }
    static void typeAngle(QTableWidget& table, int row, int column, double value)
    {
        table.item(row, column)->setData(Qt::DisplayRole, QVariant::fromValue(Angle(value)));
    }
    static double angleAt(QTableWidget const& table, int row, int column)
    {
        // value<Angle>() falls back to a default-constructed Angle when the cell holds something
        // that cannot be converted.
        return table.item(row, column)->data(Qt::DisplayRole).value<Angle>().value();
    }
};

// Five sizes 34 to 42, base 38 in row 2.
GradingNest fiveSizes()
{
    // 38 names the base size only; the nest has no sizes until they are inserted below.
    GradingNest nest(38);
    const char* names[] = {"XS", "S", "M", "L", "XL"};
    for (int i = 0; i < 5; ++i) {
        // Rows 0 and 1 lie below the base, row 2 is the base and rows 3 and 4 lie above it, so a
        // test can work on two neighbours on either side.
        SizeBreak sizeBreak = i < 2 ? SizeBreak::small : i == 2 ? SizeBreak::medium : SizeBreak::large;
        // The size number is 34 + 2 * i, so row 3 is size 40 and row 4 is size 42. The checks on
        // the keys of distances() depend on this.
        nest.insertSize(GradingSize(34 + 2 * i, sizeBreak, QString::fromLatin1(names[i])), false);
    }
    return nest;
}

// Columns of tableDistance. These are model columns, so they stay valid when a column is hidden or
// its header section is moved. The distance is measured from the base row, whose own distance is
// 0.
const int kDistance = 3;
// The step is a row's distance less that of its neighbour towards the base: with 1.5 in row 3 and
// 0 in row 4, row 4 has the step 0 - 1.5 = -1.5.
const int kStep = 4;

TEST_F(GradingRunDialogs, CopyGradingMapsItsChoicesAndKeepsOneOfReplaceAndAddChecked)
{
    CopyGradingDialog dialog;
    // A copy of the state at opening; later clicks do not reach it, so param() is called again
    // after each change.
    GradeCopyCommand::Param start = dialog.param();
    EXPECT_TRUE(start.replace);
    EXPECT_TRUE(start.copyX);
    EXPECT_TRUE(start.copyY);
    EXPECT_FALSE(start.perpendicular || start.symmetryX || start.symmetryY);
    EXPECT_DOUBLE_EQ(0.0, start.rotation);

    click(dialog, "checkAdd");
    EXPECT_FALSE(checked(dialog, "checkReplace"));
    EXPECT_FALSE(dialog.param().replace);
    // A second click on an ordinary check box would clear it. Here it must not, or neither Replace
    // nor Add would be chosen.
    click(dialog, "checkAdd");
    EXPECT_TRUE(checked(dialog, "checkAdd")) << "clicking the checked one keeps it checked";
    click(dialog, "checkReplace");
    EXPECT_FALSE(checked(dialog, "checkAdd"));
    click(dialog, "checkReplace");
    EXPECT_TRUE(checked(dialog, "checkReplace"));

    // Both axes are copied at this point. Clicking checkX does not switch X off but narrows the
    // choice to X alone, and the click on checkY further down swaps it for Y alone.
    click(dialog, "checkX");
    click(dialog, "checkSymY");
    click(dialog, "checkPerpendicular");
    typeInto(dialog, "editRotation", QStringLiteral("30"));
    GradeCopyCommand::Param param = dialog.param();
    EXPECT_TRUE(param.copyX);
    EXPECT_FALSE(param.copyY);
    EXPECT_TRUE(param.symmetryY && param.perpendicular && !param.symmetryX);
    EXPECT_DOUBLE_EQ(30.0, param.rotation);
    click(dialog, "checkY");
    EXPECT_FALSE(dialog.param().copyX);
    EXPECT_TRUE(dialog.param().copyY);
}

TEST_F(GradingRunDialogs, DistributionOffersKeepOtherOnlyForOneAxisAndKeepsARestoredBox)
{
    {
        // The first dialog lives in its own block, so it has stored its choices and is gone before
        // the second one is built from them.
        DistributeGradingDialog dialog;
        // The axis reads 0 for X and Y, 1 for X and 2 for Y.
        EXPECT_EQ(0, dialog.axis());
        EXPECT_FALSE(enabled(dialog, "checkOtherAxis"));
        click(dialog, "checkX");
        EXPECT_TRUE(enabled(dialog, "checkOtherAxis"));
        EXPECT_FALSE(checked(dialog, "checkOtherAxis"));
        click(dialog, "checkOtherAxis");
        // Keep-other is checked when this click comes. With both axes distributed there is no
        // other axis to keep, so the box has to be cleared as well as disabled.
        click(dialog, "checkXY");
        EXPECT_FALSE(enabled(dialog, "checkOtherAxis"));
        EXPECT_FALSE(dialog.keepOther()) << "In X and Y unchecks keep-other";
        // Going back to a single axis enables the box again but does not bring back its earlier
        // check.
        click(dialog, "checkY");
        EXPECT_EQ(2, dialog.axis());
        EXPECT_FALSE(dialog.keepOther());
        click(dialog, "checkOtherAxis");
        // Accepting stores axis 2 with keep-other checked, the state the next dialog must open
        // with.
        dialog.accept();
    }
    DistributeGradingDialog restored;
    EXPECT_EQ(2, restored.axis());
    EXPECT_TRUE(enabled(restored, "checkOtherAxis"));
    EXPECT_TRUE(restored.keepOther()) << "a restored In Y keeps its box";

    for (char const* name : {"checkXY", "checkX", "checkY"}) {
        // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity has to go
        // first; otherwise the last button would stay checked and the case without an axis could
        // not be reached.
        child<QRadioButton>(restored, name)->setAutoExclusive(false);
        child<QRadioButton>(restored, name)->setChecked(false);
    }
    EXPECT_EQ(0, restored.axis()) << "no axis chosen reads as X and Y";
}

TEST_F(GradingRunDialogs, SmoothingEnablesItsOptionsByAlgorithmAxisAndPath)
{
    {
        // The argument tells whether the path allows the perpendicular option; the dialog built
        // with false below has it disabled.
        SmoothGradingDialog dialog(true);
        EXPECT_EQ(GradeSmoothCommand::Progressive, dialog.algorithm());
        EXPECT_EQ(GradeSmoothCommand::XY, dialog.axis());
        EXPECT_FALSE(dialog.keepOther() || dialog.perpendicular());
        EXPECT_FALSE(enabled(dialog, "checkOtherAxis"));
        EXPECT_TRUE(enabled(dialog, "checkPerpendicular"));
        click(dialog, "checkX");
        EXPECT_TRUE(enabled(dialog, "checkOtherAxis"));
        click(dialog, "checkOtherAxis");
        click(dialog, "checkPerpendicular");
        // Choosing both axes clears keep-other, while perpendicular does not depend on the axis
        // and stays checked.
        click(dialog, "checkXY");
        EXPECT_FALSE(dialog.keepOther());
        EXPECT_TRUE(dialog.perpendicular());
        // Keep-other and perpendicular belong to the progressive algorithm, so choosing another
        // one disables both, and perpendicular() reads false.
        click(dialog, "checkKeepAngles");
        EXPECT_FALSE(enabled(dialog, "checkOtherAxis") || enabled(dialog, "checkPerpendicular"));
        EXPECT_FALSE(dialog.perpendicular());
        click(dialog, "checkProgressive");
        // Leaves perpendicular checked in the stored state, so that the next dialog, whose path
        // does not allow it, has a box to refuse.
        click(dialog, "checkPerpendicular");
        dialog.accept();
    }
    {
        SmoothGradingDialog refused(false);
        EXPECT_FALSE(enabled(refused, "checkPerpendicular"));
        EXPECT_FALSE(refused.perpendicular()) << "a restored box the path does not allow is unchecked";
        // checkDistribute selects the algorithm called Rectangle in the command. It is stored
        // together with the Y axis for the last dialog.
        click(refused, "checkDistribute");
        click(refused, "checkY");
        EXPECT_EQ(GradeSmoothCommand::Rectangle, refused.algorithm());
        EXPECT_EQ(GradeSmoothCommand::Y, refused.axis());
        refused.accept();
    }
    SmoothGradingDialog restored(true);
    EXPECT_EQ(GradeSmoothCommand::Rectangle, restored.algorithm());
    // A single axis and a path that allows perpendicular would enable both boxes under
    // Progressive; the restored algorithm alone keeps them disabled.
    EXPECT_FALSE(enabled(restored, "checkOtherAxis") || enabled(restored, "checkPerpendicular"));
}

TEST_F(GradingRunDialogs, ParallelStepsFollowTheWorkedExample)
{
    ParallelGradingDialog dialog(fiveSizes());
    QTableWidget* table = child<QTableWidget>(dialog, "tableDistance");
    ASSERT_EQ(2, dialog.mediumIndex());
    select(*table, {{3, kDistance}});
    // Only row 3 gets a distance. Its step is 1.5 - 0 = 1.5, and row 4, still at distance 0, gets
    // 0 - 1.5 = -1.5.
    typeLength(*table, 3, kDistance, 1.5);
    EXPECT_DOUBLE_EQ(1.5, G_GetValue(table, 3, kStep));
    EXPECT_DOUBLE_EQ(-1.5, G_GetValue(table, 4, kStep));
    click(dialog, "checkStep");
    select(*table, {{3, kStep}});
    // Lowering the step of row 3 from 1.5 to 0.5 moves its distance by -1.0. A single edited step
    // carries that change outward, so row 4 goes from 0 to -1.0 and keeps its step of -1.5.
    typeLength(*table, 3, kStep, 0.5);
    EXPECT_DOUBLE_EQ(0.5, G_GetValue(table, 3, kDistance));
    EXPECT_DOUBLE_EQ(-1.0, G_GetValue(table, 4, kDistance));
    EXPECT_DOUBLE_EQ(-1.5, G_GetValue(table, 4, kStep));
    QMap<SizeNumber, double> distances = dialog.distances();
    // The map is keyed by size number in ascending order and leaves out the base size 38.
    EXPECT_EQ((QList<SizeNumber>{34, 36, 40, 42}), distances.keys());
    EXPECT_DOUBLE_EQ(0.5, distances.value(40));
    EXPECT_DOUBLE_EQ(-1.0, distances.value(42));
}

TEST_F(GradingRunDialogs, ParallelSeveralSelectedCellsAndAnUnselectedEditedOne)
{
    ParallelGradingDialog dialog(fiveSizes());
    QTableWidget* table = child<QTableWidget>(dialog, "tableDistance");
    // The base row 2 is part of the selection on purpose: a typed value goes to the selected rows,
    // but the base must stay at 0.
    select(*table, {{0, kDistance}, {2, kDistance}, {3, kDistance}, {4, kDistance}});
    typeLength(*table, 3, kDistance, 2.0);
    const double distances[] = {2, 0, 0, 2, 2};
    // Row 0 is 2 away from row 1, which is still 0, so its step is 2. Rows 3 and 4 are both at 2,
    // so row 4 has the step 2 - 2 = 0.
    const double steps[] = {2, 0, 0, 2, 0};
    for (int r = 0; r < 5; ++r) {
        EXPECT_DOUBLE_EQ(distances[r], G_GetValue(table, r, kDistance)) << "row " << r;
        EXPECT_DOUBLE_EQ(steps[r], G_GetValue(table, r, kStep)) << "row " << r;
    }
    // Several steps set those rows' distances and leave the other rows' distances alone.
    click(dialog, "checkStep");
    select(*table, {{0, kStep}, {1, kStep}});
    // Row 1 is computed first, as 0 + 1 = 1, then row 0 as 1 + 1 = 2. Its distance therefore
    // equals the old one, although its step fell from 2 to 1.
    typeLength(*table, 0, kStep, 1.0);
    EXPECT_DOUBLE_EQ(1.0, G_GetValue(table, 1, kDistance));
    EXPECT_DOUBLE_EQ(2.0, G_GetValue(table, 0, kDistance));
    EXPECT_DOUBLE_EQ(1.0, G_GetValue(table, 0, kStep));

    // A typed cell outside the selection is recomputed too.
    table->clearSelection();
    // Row 3 is still at 2, so the step of row 4 becomes 5 - 2 = 3.
    typeLength(*table, 4, kDistance, 5.0);
    EXPECT_DOUBLE_EQ(3.0, G_GetValue(table, 4, kStep));
    EXPECT_DOUBLE_EQ(5.0, dialog.distances().value(42));
}

TEST_F(GradingRunDialogs, ParallelWithTheBaseFirstOrLastGradesEveryOtherSize)
{
    const struct
    {
        SizeNumber base;
        int row;
        QList<SizeNumber> graded;
    } cases[] = {{34, 0, {36, 38, 40, 42}}, {42, 4, {34, 36, 38, 40}}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.base);
        GradingNest nest = fiveSizes();
        // Moves the base away from the middle, so that one side of it has no rows at all.
        nest.setMediumSize(c.base);
        ParallelGradingDialog dialog(nest);
        QTableWidget* table = child<QTableWidget>(dialog, "tableDistance");
        ASSERT_EQ(c.row, dialog.mediumIndex());
        EXPECT_EQ(Qt::Unchecked, table->item(c.row, 0)->checkState());
        // The only neighbour of the base row: row 1 (size 36) when the base is first, row 3 (size
        // 40) when it is last.
        int const next = c.row == 0 ? 1 : 3;
        for (int r = 0; r < 5; ++r)
            EXPECT_EQ(r != c.row, bool(table->item(r, kDistance)->flags() & Qt::ItemIsEnabled)) << "row " << r;
        EXPECT_TRUE(child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->isEnabled());
        select(*table, {{next, kDistance}});
        typeLength(*table, next, kDistance, 1.5);
        QMap<SizeNumber, double> const distances = dialog.distances();
        EXPECT_EQ(c.graded, distances.keys());
        EXPECT_DOUBLE_EQ(1.5, distances.value(c.base == 34 ? 36 : 40));
    }
}

// Steps typed into cells on both sides of the base: each edited row's distance follows its
// step, and the steps of the rows beyond it follow from their unchanged distances.
TEST_F(GradingRunDialogs, ParallelStepsOnBothSidesRecomputeTheStepsBeyond)
{
    ParallelGradingDialog dialog(fiveSizes());
    QTableWidget* table = child<QTableWidget>(dialog, "tableDistance");
    select(*table, {{4, kDistance}});
    // With row 3 at 0, row 4 gets the step 2 - 0 = 2, which the edit of row 3 below has to change.
    typeLength(*table, 4, kDistance, 2.0);
    ASSERT_DOUBLE_EQ(2.0, G_GetValue(table, 4, kStep));
    click(dialog, "checkStep");
    select(*table, {{0, kStep}, {3, kStep}});
    // The 0.5 goes to both selected rows. Unlike a single edited step, several steps do not shift
    // the rows beyond them: row 4 stays at 2 and its step becomes 2 - 0.5 = 1.5.
    typeLength(*table, 3, kStep, 0.5);
    EXPECT_DOUBLE_EQ(0.5, G_GetValue(table, 3, kDistance));
    EXPECT_DOUBLE_EQ(0.5, G_GetValue(table, 0, kDistance));
    EXPECT_DOUBLE_EQ(2.0, G_GetValue(table, 4, kDistance)) << "distances beyond stay";
    EXPECT_DOUBLE_EQ(1.5, G_GetValue(table, 4, kStep));
}

// Above the base row, the worked example mirrored: a distance typed sets the steps towards the
// first size, and one step typed shifts the distances further out by the change, keeping
// their steps.
TEST_F(GradingRunDialogs, ParallelOneStepAboveTheBaseShiftsTheFirstSizes)
{
    ParallelGradingDialog dialog(fiveSizes());
    QTableWidget* table = child<QTableWidget>(dialog, "tableDistance");
    select(*table, {{1, kDistance}});
    // Row 1 is the neighbour of the base here, so row 0 gets the step 0 - 1.5 = -1.5.
    typeLength(*table, 1, kDistance, 1.5);
    EXPECT_DOUBLE_EQ(1.5, G_GetValue(table, 1, kStep));
    EXPECT_DOUBLE_EQ(-1.5, G_GetValue(table, 0, kStep));
    click(dialog, "checkStep");
    select(*table, {{1, kStep}});
    // The distance of row 1 falls by 1.0, from 1.5 to 0.5, and row 0 follows from 0 to -1.0.
    typeLength(*table, 1, kStep, 0.5);
    EXPECT_DOUBLE_EQ(0.5, G_GetValue(table, 1, kDistance));
    EXPECT_DOUBLE_EQ(-1.0, G_GetValue(table, 0, kDistance));
    EXPECT_DOUBLE_EQ(-1.5, G_GetValue(table, 0, kStep));
}

// Several steps selected from the outside in, on both sides: each row is computed after its
// neighbour towards the base, so neighbouring rows add up.
TEST_F(GradingRunDialogs, ParallelSeveralStepsAreTakenFromTheBaseOutward)
{
    ParallelGradingDialog dialog(fiveSizes());
    QTableWidget* table = child<QTableWidget>(dialog, "tableDistance");
    click(dialog, "checkStep");
    // Row 4 is selected before row 3. Taken in this order, row 4 would be 0 + 1 = 1, as row 3
    // would still be at 0; worked outward from the base it is 1 + 1 = 2.
    select(*table, {{4, kStep}, {0, kStep}, {3, kStep}, {1, kStep}});
    typeLength(*table, 3, kStep, 1.0);
    const double distances[] = {2, 1, 0, 1, 2};
    for (int r = 0; r < 5; ++r) {
        EXPECT_DOUBLE_EQ(distances[r], G_GetValue(table, r, kDistance)) << "row " << r;
        EXPECT_DOUBLE_EQ(r == 2 ? 0 : 1, G_GetValue(table, r, kStep)) << "row " << r;
    }
}

TEST_F(GradingRunDialogs, ParallelCheckButtonNamesWhatItWillDo)
{
    ParallelGradingDialog dialog(fiveSizes());
    QTableWidget* table = child<QTableWidget>(dialog, "tableDistance");
    QPushButton* button = child<QPushButton>(dialog, "buttonCheck");
    select(*table, {{1, 1}});
    EXPECT_EQ(QStringLiteral("Uncheck"), button->text());
    button->click();
    EXPECT_EQ(QStringLiteral("Check"), button->text());
    button->click();
    EXPECT_EQ(QStringLiteral("Uncheck"), button->text()) << "every selected row checked again";
    // The button reads Uncheck only while every selected row that can be graded is checked; one
    // unchecked row turns it to Check.
    select(*table, {{3, 1}, {4, 1}});
    EXPECT_EQ(QStringLiteral("Uncheck"), button->text());
    EXPECT_TRUE(button->isEnabled());
    // Neither the button nor the selection changes here, so the label has to follow the check
    // state of the items as well.
    table->item(4, 0)->setCheckState(Qt::Unchecked); // the row's own box
    EXPECT_EQ(QStringLiteral("Check"), button->text());
}

TEST_F(GradingRunDialogs, ParallelColumnsHaveTheirWidths)
{
    ParallelGradingDialog dialog(fiveSizes());
    QHeaderView* header = child<QTableWidget>(dialog, "tableDistance")->horizontalHeader();
    EXPECT_TRUE(header->sectionsMovable());
    EXPECT_FALSE(header->sectionsClickable());
    EXPECT_EQ(Qt::AlignLeft, header->defaultAlignment());
    // A hidden section reports the size 0, so the Special and Step columns must be shown before
    // their widths can be read.
    click(dialog, "checkSpecial"); // shows Special in place of Break
    EXPECT_EQ(120, header->sectionSize(2));
    click(dialog, "checkSpecial");
    click(dialog, "checkStep"); // shows Step in place of Distance
    EXPECT_EQ(150, header->sectionSize(4));
    click(dialog, "checkStep");
    // -1 marks the Special and Step columns, which are hidden again by now and were measured
    // above.
    const int widths[] = {100, 120, -1, 150, -1};
    for (int c = 0; c < 5; ++c) {
        if (widths[c] > 0) {
            EXPECT_EQ(widths[c], header->sectionSize(c)) << "column " << c;
        }
    }
}

TEST_F(GradingRunDialogs, ParallelBaseRowIsNeverGradedNorCheckedAndUncheckedRowsLeaveTheMap)
{
    ParallelGradingDialog dialog(fiveSizes());
    QTableWidget* table = child<QTableWidget>(dialog, "tableDistance");
    QPushButton* button = child<QPushButton>(dialog, "buttonCheck");
    for (int c = 0; c < 5; ++c)
        EXPECT_FALSE(table->item(2, c)->flags() & Qt::ItemIsEnabled) << "column " << c;
    EXPECT_EQ(Qt::Unchecked, table->item(2, 0)->checkState());
    EXPECT_FALSE(button->isEnabled());

    // The base row is unchecked, yet the label is Uncheck: the base does not count towards what
    // the selection can do.
    select(*table, {{1, 1}, {2, 1}});
    EXPECT_EQ(QStringLiteral("Uncheck"), button->text());
    button->click();
    EXPECT_EQ(Qt::Unchecked, table->item(1, 0)->checkState());
    EXPECT_EQ(QStringLiteral("Check"), button->text());
    // Size 36 is missing because its row was unchecked; an unchecked row is left out of the map
    // rather than listed with distance 0.
    EXPECT_EQ((QList<SizeNumber>{34, 40, 42}), dialog.distances().keys());
    button->click();
    EXPECT_EQ(Qt::Checked, table->item(1, 0)->checkState());
    EXPECT_EQ(Qt::Unchecked, table->item(2, 0)->checkState()) << "Check leaves the base row";

    select(*table, {{2, 3}});
    EXPECT_FALSE(button->isEnabled()) << "the base row alone is nothing to check";
    // Selecting the base row alone changes no check, so all four other sizes are back in the map.
    EXPECT_EQ(4, dialog.distances().size());

    // Distance and Step share one place in the table, as do columns 1 and 2: showing one of a pair
    // hides the other.
    click(dialog, "checkStep");
    EXPECT_TRUE(table->isColumnHidden(kDistance));
    EXPECT_FALSE(table->isColumnHidden(kStep));
    click(dialog, "checkSpecial");
    EXPECT_TRUE(table->isColumnHidden(1));
    EXPECT_FALSE(table->isColumnHidden(2));
}

// Mend: a nest without sizes has no base size; the dialog opens with no row and refuses OK,
// where it would otherwise stop on a failed check.
TEST_F(GradingRunDialogs, ParallelWithoutSizesHasNoRowAndRefusesOk)
{
    ParallelGradingDialog dialog{GradingNest(38)};
    EXPECT_EQ(0, child<QTableWidget>(dialog, "tableDistance")->rowCount());
    QDialogButtonBox* buttons = child<QDialogButtonBox>(dialog, "buttonBox");
    EXPECT_FALSE(buttons->button(QDialogButtonBox::Ok)->isEnabled());
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Cancel)->isEnabled());
    EXPECT_TRUE(dialog.distances().isEmpty());
}

TEST_F(GradingRunDialogs, IrregularScaleKeepsXAndYWithDistanceAndAngle)
{
    // The argument is the number of points, one row each. Column 0 holds the point number counted
    // from 1, then come X, Y, distance and angle in columns 1 to 4.
    IrregularScaleDialog dialog(4);
    QTableWidget* table = child<QTableWidget>(dialog, "tableOffset");
    ASSERT_EQ(4, table->rowCount());
    EXPECT_EQ(QStringLiteral("3"), table->item(2, 0)->text());
    EXPECT_FALSE(table->item(2, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(dialog.permanent());
    for (GeoPoint2D const& offset : dialog.offsets())
        EXPECT_TRUE(offset.x() == 0.0 && offset.y() == 0.0);

    select(*table, {{0, 1}});
    // With Y at 0, X = 10 gives the distance 10 and the angle 0.
    typeLength(*table, 0, 1, 10.0);
    EXPECT_DOUBLE_EQ(10.0, G_GetValue(table, 0, 3));
    EXPECT_NEAR(0.0, angleAt(*table, 0, 4), 1e-12);

    select(*table, {{1, 3}});
    typeLength(*table, 1, 3, 5.0);
    select(*table, {{1, 4}});
    // The row stands at distance 5 and angle 0, that is X = 5 and Y = 0. Turning it to 90 degrees
    // keeps the distance and moves the offset to X = 0, Y = 5.
    typeAngle(*table, 1, 4, 90.0);
    // Compared with a tolerance because the cosine of 90 degrees is not exactly 0 in floating
    // point.
    EXPECT_NEAR(0.0, dialog.offsets()[1].x(), 1e-12);
    EXPECT_NEAR(5.0, dialog.offsets()[1].y(), 1e-12);

    select(*table, {{1, 2}, {2, 2}, {3, 2}});
    // Typed in row 2 but applied to the three selected rows; each keeps its own X and gets a new
    // distance and angle from it.
    typeLength(*table, 2, 2, 2.0);
    for (int r = 1; r < 4; ++r) {
        EXPECT_DOUBLE_EQ(2.0, dialog.offsets()[r].y()) << "row " << r;
        // The expected distance uses the row's actual X, since row 1 may carry a tiny remainder
        // from the turn to 90 degrees.
        EXPECT_DOUBLE_EQ(std::hypot(dialog.offsets()[r].x(), 2.0), G_GetValue(table, r, 3)) << "row " << r;
    }
    EXPECT_NEAR(90.0, angleAt(*table, 2, 4), 1e-12);

    table->clearSelection();
    // Row 3 already has Y = 2, so X = 2 puts it on the diagonal at 45 degrees.
    typeLength(*table, 3, 1, 2.0);
    // Mend: the typed cell's row follows it even when the cell is not selected, so that no row
    // shows X and Y that disagree with its distance and angle.
    EXPECT_NEAR(45.0, angleAt(*table, 3, 4), 1e-12) << "an unselected typed cell updates its row";
    click(dialog, "checkSimulation");
    EXPECT_FALSE(dialog.permanent());
}

TEST_F(GradingRunDialogs, IrregularScaleReadsACellOfAnotherKindAsZero)
{
    IrregularScaleDialog dialog(2);
    QTableWidget* table = child<QTableWidget>(dialog, "tableOffset");
    typeLength(*table, 0, 3, 5.0);
    // An angle cell holding text reads as 0 degrees: the row points along x.
    table->item(0, 4)->setData(Qt::DisplayRole, QStringLiteral("north"));
    EXPECT_NEAR(0.0, angleAt(*table, 0, 4), 1e-12);
    EXPECT_NEAR(5.0, dialog.offsets()[0].x(), 1e-12);
    EXPECT_NEAR(0.0, dialog.offsets()[0].y(), 1e-12);
    // A length cell holding text reads as 0 cm.
    typeLength(*table, 1, 2, 3.0);
    // Y is 3 and the text counts as X = 0, so the row ends at distance 3 and angle 90.
    table->item(1, 1)->setData(Qt::DisplayRole, QStringLiteral("wide"));
    EXPECT_NEAR(0.0, dialog.offsets()[1].x(), 1e-12);
    EXPECT_NEAR(3.0, G_GetValue(table, 1, 3), 1e-12);
    EXPECT_NEAR(90.0, angleAt(*table, 1, 4), 1e-12);
}

TEST_F(GradingRunDialogs, IrregularScaleWithoutPointsHasNoRow)
{
    // A negative count is taken as no points, just like 0.
    for (int count : {0, -1, -2}) {
        IrregularScaleDialog dialog(count);
        EXPECT_EQ(0, child<QTableWidget>(dialog, "tableOffset")->rowCount()) << count;
        EXPECT_TRUE(dialog.offsets().isEmpty()) << count;
    }
    IrregularScaleDialog one(1);
    EXPECT_EQ(1, child<QTableWidget>(one, "tableOffset")->rowCount());
}

TEST_F(GradingRunDialogs, DistributionAxisFollowsTheChosenButton)
{
    DistributeGradingDialog dialog;
    EXPECT_EQ(0, dialog.axis()) << "X and Y";
    click(dialog, "checkX");
    EXPECT_EQ(1, dialog.axis());
    click(dialog, "checkY");
    EXPECT_EQ(2, dialog.axis());
    click(dialog, "checkXY");
    EXPECT_EQ(0, dialog.axis());
    // No button checked (a restored state could leave it so): X and Y.
    for (char const* name : {"checkXY", "checkX", "checkY"}) {
        // Exclusivity is switched off before each button is unchecked, or the checked one would
        // refuse to change.
        child<QRadioButton>(dialog, name)->setAutoExclusive(false);
        child<QRadioButton>(dialog, name)->setChecked(false);
    }
    EXPECT_EQ(0, dialog.axis());
}

// Every row, the first and the last, starts at X = Y = distance = angle = 0, held as a length
// or, in the angle column, as an angle.
TEST_F(GradingRunDialogs, IrregularScaleRowsStartAtZeroFromTheFirstToTheLast)
{
    IrregularScaleDialog dialog(5);
    QTableWidget* table = child<QTableWidget>(dialog, "tableOffset");
    ASSERT_EQ(5, table->rowCount());
    // The first and the last row, where a fill loop that starts or stops one row off would leave
    // cells empty.
    for (int row : {0, 4}) {
        ASSERT_NE(nullptr, table->item(row, 0));
        EXPECT_EQ(QString::number(row + 1), table->item(row, 0)->text());
        for (int column = 1; column <= 4; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            // Stops the test before a missing item is dereferenced.
            ASSERT_NE(nullptr, table->item(row, column));
            QVariant const value = table->item(row, column)->data(Qt::DisplayRole);
            if (column == 4) {
                // The type is checked before the value, because reading a cell of another type as
                // an Angle could also give 0 and hide the mistake.
                ASSERT_EQ(Angle::registerMetaType(), value.userType());
                EXPECT_EQ(0.0, value.value<Angle>().value());
            } else {
                ASSERT_EQ(Length::registerMetaType(), value.userType());
                EXPECT_EQ(0.0, value.value<Length>().value());
            }
        }
    }
}

TEST_F(GradingRunDialogs, IrregularScaleNumbersItsRowsInDecimalUnderALeftAlignedHeader)
{
    IrregularScaleDialog dialog(12);
    QTableWidget* table = child<QTableWidget>(dialog, "tableOffset");
    ASSERT_EQ(12, table->rowCount());
    // Row 9 is the first with a two-digit number, where a base other than ten would show.
    EXPECT_EQ(QStringLiteral("10"), table->item(9, 0)->text());
    EXPECT_EQ(QStringLiteral("12"), table->item(11, 0)->text());
    QHeaderView* header = table->horizontalHeader();
    EXPECT_EQ(Qt::AlignLeft, header->defaultAlignment());
    EXPECT_EQ(50, header->sectionSize(0));
    EXPECT_TRUE(header->sectionsMovable());
    EXPECT_FALSE(header->sectionsClickable());
}

} // namespace
