// The per-size table of the graded dialogs: its rules, its paste and the graded lengths dialog.
#include "Dialog/AddSegmentPointGradedDialog.h"
#include "Dialog/DialogTesting.h"
#include "Dialog/GradedSizeTable.h"
#include "Dialog/SegmentLengthDialog.h"
#include "Dialog/SegmentLengthGradedDialog.h"

#include <QHeaderView>
#include <QorCore/DialogScript.h>
#include <QorCore/Length.h>
#include <QorCore/QorApplication.h>
#include <Shapebase/GradingNest.h>

#include <QCheckBox>
#include <QRadioButton>
#include <QDialogButtonBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// V is the row's value, D its difference from the base row's V, and S its step from the
// neighbouring row towards the base: V = 0, 1, 2, 3, 4 with base row 2 gives D = -2, -1, 0, 1, 2
// and S = -1, -1, 0, 1, 1. The base row's own D and S are 0. The add-point table shows the lengths
// as a reference in column 3, hence the shift by one between the two tables.
const int kDistance = 4; // V of the add-point table; D and S follow
const int kLength = 3;   // V of the graded lengths table

// Sizes are numbered from 1 while rows count from 0, so row baseRow carries the number baseRow + 1
// that the nest is built with. It is also the row with the Medium break, the others being Small.
GradingNest nestOf(int count, int baseRow)
{
    GradingNest nest(baseRow + 1);
    for (int i = 0; i < count; ++i)
        nest.insertSize(GradingSize(i + 1, SizeBreak(i == baseRow ? SizeBreak::Medium : SizeBreak::Small),
                                    QStringLiteral("s%1").arg(i + 1)),
                        false);
    return nest;
}

std::vector<double> column(QTableWidget const& table, int c)
{
    std::vector<double> values;
    for (int row = 0; row < table.rowCount(); ++row)
        values.push_back(G_GetValue(&table, row, c));
    return values;
}

void expectColumn(std::vector<double> const& expected, QTableWidget const& table, int c)
{
    // A fatal assertion leaves just this helper, before the loop could read past the shorter
    // vector; the calling test goes on.
    std::vector<double> actual = column(table, c);
    ASSERT_EQ(expected.size(), actual.size()) << "column " << c;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], actual[i], 1e-9) << "column " << c << " row " << i;
}

// Types values into cells as the host's dialog answers do, through the column's delegate.
void type(QDialog& dialog, QStringList const& cells)
{
    // A cell is written as tableLengths[row,column]=value, both counted from 0, and the entries
    // are applied in list order. Later entries therefore work on what the rules made of earlier
    // ones.
    QList<DialogScript::Field> fields;
    QString error;
    ASSERT_TRUE(DialogScript::parseFields(cells, fields, &error)) << error.toStdString();
    ASSERT_TRUE(DialogScript::fill(dialog, fields, &error)) << error.toStdString();
}

void select(QTableWidget& table, std::vector<std::pair<int, int>> const& cells)
{
    // Select adds to the selection, so the old one has to be cleared first. The cells are added in
    // the order given, which lets a test select them bottom first and check that this order has no
    // effect on a paste.
    table.clearSelection();
    for (auto const& cell : cells)
        table.selectionModel()->select(table.model()->index(cell.first, cell.second), QItemSelectionModel::Select);
}

void setClipboard(QString const& text)
{
    QorApplication::instance()->clipboard()->setText(text);
}

// Holds an add-point dialog on a small nest together with the table and Paste button found in it.
// A test that wants another nest or a fresh table calls build() again, which destroys the previous
// dialog.
class AddPointTable : public testing::Test
{
protected:
    void build(int sizes, int baseRow)
    {
        dialog.reset(new AddSegmentPointGradedDialog(nestOf(sizes, baseRow), QListEx<double>(QVector<double>(sizes, 20.0).toList()), nullptr));
        table = dialog->findChild<QTableWidget*>(QStringLiteral("tableLengths"));
        paste = dialog->findChild<QPushButton*>(QStringLiteral("buttonPaste"));
        ASSERT_TRUE(table && paste);
    }
    void SetUp() override
    {
        // The clipboard outlives a test, so it is emptied before the dialog is built; text left by
        // an earlier test could otherwise enable Paste.
        setClipboard(QString());
        build(5, 2);
    }

    std::unique_ptr<AddSegmentPointGradedDialog> dialog;
    // Owned by the dialog, like the button below; build() renews both pointers, so a copy taken
    // before it must not be used after it.
    QTableWidget* table = nullptr;
    QPushButton* paste = nullptr;
};

} // namespace

TEST_F(AddPointTable, TheRulesKeepDistanceDifferenceAndStepConsistent)
{
    // Row 2 is the base. Setting its V leaves the V of rows 0 and 1, typed before it, as they are
    // and recomputes their D and S.
    const QStringList zeroToFour = {"tableLengths[0,4]=0", "tableLengths[1,4]=1", "tableLengths[2,4]=2",
                                    "tableLengths[3,4]=3", "tableLengths[4,4]=4"};
    // A typed V or D changes that row's V and leaves the rows beyond it in place: D = 3 in row 0
    // gives V = 2 + 3 = 5 and S = 5 - 1 = 4. A typed S moves the rows beyond along, as they keep
    // their steps: S = 5 in row 3 gives V = 2 + 5 = 7, and row 4 with step 1 follows to 8. Rows on
    // the other side of the base are untouched.
    struct Case
    {
        char const* name;
        QStringList edits;
        std::vector<double> v, d, s;
    } const cases[] = {
        {"base V 0 to 10", {"tableLengths[2,4]=10"}, {0, 0, 10, 0, 0}, {-10, -10, 0, -10, -10}, {0, -10, 0, -10, 0}},
        {"V 0 to 4", zeroToFour, {0, 1, 2, 3, 4}, {-2, -1, 0, 1, 2}, {-1, -1, 0, 1, 1}},
        {"then S = 5 in row 4", zeroToFour + QStringList{"tableLengths[4,6]=5"}, {0, 1, 2, 3, 8}, {-2, -1, 0, 1, 6},
         {-1, -1, 0, 1, 5}},
        {"then S = 5 in row 3: row 4 keeps its step", zeroToFour + QStringList{"tableLengths[3,6]=5"}, {0, 1, 2, 7, 8},
         {-2, -1, 0, 5, 6}, {-1, -1, 0, 5, 1}},
        {"then D = 3 in row 0", zeroToFour + QStringList{"tableLengths[0,5]=3"}, {5, 1, 2, 3, 4}, {3, -1, 0, 1, 2},
         {4, -1, 0, 1, 1}},
        {"then S = 5 in row 1: the first size keeps its step", zeroToFour + QStringList{"tableLengths[1,6]=5"},
         {6, 7, 2, 3, 4}, {4, 5, 0, 1, 2}, {-1, 5, 0, 1, 1}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        build(5, 2);
        type(*dialog, c.edits);
        expectColumn(c.v, *table, kDistance);
        expectColumn(c.d, *table, kDistance + 1);
        expectColumn(c.s, *table, kDistance + 2);
        EXPECT_EQ(QListEx<double>(QList<double>(c.v.begin(), c.v.end())), dialog->inputDistances());
    }
}

TEST_F(AddPointTable, AValueTypedWithSeveralCellsSelectedGoesToEachOfThem)
{
    select(*table, {{0, kDistance}, {1, kDistance}, {3, kDistance}});
    // Setting one item stands for a finished edit; the table then copies the value to the other
    // selected cells of that column, rows 0 and 1. Row 4 is not selected and keeps V = 0, so its
    // step becomes 0 - 4 = -4.
    table->item(3, kDistance)->setData(Qt::DisplayRole, QVariant::fromValue(Length(4.0)));
    expectColumn({4, 4, 0, 4, 0}, *table, kDistance);
    expectColumn({4, 4, 0, 4, 0}, *table, kDistance + 1);
    expectColumn({0, 4, 0, 4, -4}, *table, kDistance + 2);
}

TEST_F(AddPointTable, StepsTypedIntoTwoRowsRecomputeTheStepsBeyondAndOtherColumnsKeepTheirCells)
{
    // Base row 2. S = 1 in rows 1 and 3: each V is its neighbour's plus 1, and the rows beyond
    // (0 and 4) keep their V with a step recomputed from it.
    select(*table, {{1, kDistance + 2}, {3, kDistance + 2}});
    // Row 4 differs here from the single step of the rules test: there it moved along with row 3,
    // here it stays at 0 and its step becomes 0 - 1 = -1.
    table->item(3, kDistance + 2)->setData(Qt::DisplayRole, QVariant::fromValue(Length(1.0)));
    expectColumn({0, 1, 0, 1, 0}, *table, kDistance);
    expectColumn({0, 1, 0, 1, 0}, *table, kDistance + 1);
    expectColumn({-1, 1, 0, 1, -1}, *table, kDistance + 2);

    // A typed value goes only to the selected cells of its own column.
    build(5, 2);
    select(*table, {{0, kDistance}, {3, kDistance + 1}});
    table->item(0, kDistance)->setData(Qt::DisplayRole, QVariant::fromValue(Length(4.0)));
    expectColumn({4, 0, 0, 0, 0}, *table, kDistance);
    expectColumn({4, 0, 0, 0, 0}, *table, kDistance + 1);
    expectColumn({4, 0, 0, 0, 0}, *table, kDistance + 2);

    // The base being the first size, and the last.
    for (int base : {0, 2}) {
        SCOPED_TRACE(base);
        build(3, base);
        // The row beyond row 1 is row 2 when the base is first and row 0 when it is last. That row
        // keeps V = 0 and gets the step 0 - 5 = -5.
        type(*dialog, {"tableLengths[1,4]=5"});
        expectColumn({0, 5, 0}, *table, kDistance);
        expectColumn({0, 5, 0}, *table, kDistance + 1);
        expectColumn(base == 0 ? std::vector<double>{0, 5, -5} : std::vector<double>{-5, 5, 0}, *table, kDistance + 2);
    }
}

TEST_F(AddPointTable, TheBaseRowsDifferenceAndStepAreReadOnlyAndOneSizeChangesNothingElse)
{
    // The base row's difference from itself is 0 by definition, and it has no neighbour nearer the
    // base to step from, so neither cell has anything to type.
    EXPECT_FALSE(table->item(2, kDistance + 1)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(table->item(2, kDistance + 2)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(table->item(1, kDistance + 1)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(table->item(1, kLength)->flags() & Qt::ItemIsEditable);
    // Scripted typing meets the same lock: fill() reports failure for the base row's D.
    QList<DialogScript::Field> fields{{QStringLiteral("tableLengths[2,5]"), QStringLiteral("3")}};
    QString error;
    EXPECT_FALSE(DialogScript::fill(*dialog, fields, &error));

    // The single row is the base, so its D and S stay 0 whatever its V becomes.
    build(1, 0);
    type(*dialog, {"tableLengths[0,4]=7"});
    expectColumn({7}, *table, kDistance);
    expectColumn({0}, *table, kDistance + 1);
    expectColumn({0}, *table, kDistance + 2);
}

TEST_F(AddPointTable, PasteIsOfferedOnlyForValuesThatFitTheSelection)
{
    // Paste wants cells of one editable column and either a single value, which goes to every
    // cell, or exactly as many values as cells. Tabs and line breaks both separate values, and a
    // line break at the end adds no empty value: 50, 52 and 55 with a trailing break still count
    // as three. Each piece must be a length in full, so one bad piece refuses the whole text. A
    // base row among the D or S cells must receive 0.
    struct Case
    {
        char const* name;
        char const* clipboard;
        std::vector<std::pair<int, int>> cells;
        bool enabled;
    } const cases[] = {
        {"one value, five cells", "3", {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}, true},
        {"three values, four cells", "1\t2\t3", {{0, 4}, {1, 4}, {2, 4}, {3, 4}}, false},
        {"three values, three cells", "1\t2\t3", {{0, 4}, {1, 4}, {3, 4}}, true},
        {"D with the base row: 0, 2, 0", "0\t2\t0", {{1, 5}, {2, 5}, {3, 5}}, false},
        {"D with the base row: 2, 0, 2", "2\t0\t2", {{1, 5}, {2, 5}, {3, 5}}, true},
        {"S of the base row alone, not 0", "1", {{2, 6}}, false},
        // The base row's value counts as 0 up to 1e-12 cm, not a hair above.
        {"S of the base row alone, 1e-12", "0.000000000001", {{2, 6}}, true},
        {"S of the base row alone, 2e-12", "0.000000000002", {{2, 6}}, false},
        {"D with the base row: 2, -1e-12, 2", "2\t-0.000000000001\t2", {{1, 5}, {2, 5}, {3, 5}}, true},
        {"text that is no length", "abc", {{0, 4}}, false},
        {"one string of three is no length", "1\tx\t3", {{0, 4}, {1, 4}, {3, 4}}, false},
        {"a number with garbage after it", "5 apples", {{0, 4}}, false},
        {"two columns", "1", {{0, 4}, {0, 5}}, false},
        {"a reference column", "1", {{0, 3}}, false},
        {"a copied column", "50\r\n52\r\n55\r\n", {{0, 4}, {1, 4}, {3, 4}}, true},
        {"nothing selected", "1", {}, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        setClipboard(QString::fromLatin1(c.clipboard));
        // The selection changes after the clipboard, so the button's state is worked out with the
        // new text in place.
        select(*table, c.cells);
        EXPECT_EQ(c.enabled, paste->isEnabled());
    }
}

TEST_F(AddPointTable, PasteFillsTheSelectedCellsTopToBottomAndRecalculates)
{
    setClipboard(QStringLiteral("3"));
    select(*table, {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}});
    paste->click();
    expectColumn({3, 3, 3, 3, 3}, *table, kDistance);
    expectColumn({0, 0, 0, 0, 0}, *table, kDistance + 1);

    // A copied column pastes one for one, whatever the order the cells were selected in.
    setClipboard(QStringLiteral("50\r\n52\r\n55"));
    // Row 0 gets 50, row 3 gets 52 and row 4 gets 55. The base stays at 3 from the paste before,
    // so D is 47, 49 and 52, and the step of row 4 is 55 - 52 = 3.
    select(*table, {{4, 4}, {3, 4}, {0, 4}});
    paste->click();
    expectColumn({50, 3, 3, 52, 55}, *table, kDistance);
    expectColumn({47, 0, 0, 49, 52}, *table, kDistance + 1);
    expectColumn({47, 0, 0, 49, 3}, *table, kDistance + 2);

    // The base row's difference stays 0.
    setClipboard(QStringLiteral("2\t0\t2"));
    // Rows 1 and 3 become 3 + 2 = 5, while rows 0 and 4, outside the selection, keep 50 and 55.
    select(*table, {{1, 5}, {2, 5}, {3, 5}});
    ASSERT_TRUE(paste->isEnabled());
    paste->click();
    expectColumn({50, 5, 3, 5, 55}, *table, kDistance);
    expectColumn({47, 2, 0, 2, 52}, *table, kDistance + 1);
}

TEST_F(AddPointTable, CtrlVPastesOnlyWhilePasteIsEnabled)
{
    QShortcut* shortcut = dialog->findChild<QShortcut*>();
    ASSERT_TRUE(shortcut);
    EXPECT_EQ(QKeySequence(Qt::CTRL + Qt::Key_V), shortcut->key());
    setClipboard(QStringLiteral("1\t2\t3"));
    select(*table, {{0, 4}, {1, 4}, {2, 4}, {3, 4}});
    // The signal is emitted directly, so no key event or focus is needed, and it fires although
    // Paste is disabled. Its handler therefore has to respect the button's state: three values do
    // not fit four cells, and nothing may change.
    emit shortcut->activated();
    expectColumn({0, 0, 0, 0, 0}, *table, kDistance);
    select(*table, {{0, 4}, {1, 4}, {4, 4}});
    emit shortcut->activated();
    expectColumn({1, 2, 0, 0, 3}, *table, kDistance);
}

namespace {

// "Show Special" shows the special texts' column in place of the breaks' one, and back.
void expectSpecialTextsInPlaceOfBreaks(QWidget& dialog, QTableWidget& table)
{
    QCheckBox* special = dialog.findChild<QCheckBox*>(QStringLiteral("checkSpecial"));
    ASSERT_TRUE(special);
    special->click();
    EXPECT_TRUE(table.isColumnHidden(1));
    EXPECT_FALSE(table.isColumnHidden(2));
    special->click();
    EXPECT_FALSE(table.isColumnHidden(1));
    EXPECT_TRUE(table.isColumnHidden(2));
}

} // namespace

TEST_F(AddPointTable, ShowSpecialShowsTheSpecialTextsInPlaceOfTheBreaks)
{
    expectSpecialTextsInPlaceOfBreaks(*dialog, *table);
}

namespace {
// A modification function that records its calls and changes the lengths as the command's
// rule does: the base row changes every row, another row only itself.
struct Recorder
{
    std::vector<int> rows;
    std::vector<double> changes;
    int base = 2;
    bool refuse = false;
    bool operator()(SegmentLengthCommand::Param const& param, int row, QListEx<double>& lengths)
    {
        // Recorded before the refusal, so a refused call still shows up in rows and changes.
        rows.push_back(row);
        changes.push_back(param.lengthChange);
        if (refuse)
            return false;
        for (int i = 0; i < lengths.size(); ++i)
            if (i == row || row == base)
                lengths[i] += param.lengthChange;
        return true;
    }
};

// Holds a graded lengths dialog whose changes go through recorder, so a test can check the calls
// and their order as well as the resulting table. The starting lengths are 10 to 14, and the base
// row is 2 unless build() is told otherwise.
class GradedLengths : public ExecHookTest
{
protected:
    void build(bool withFunction, int base = 2)
    {
        // The recorder's rule and the nest have to agree on the base row, or a change to the base
        // would not reach all rows.
        recorder.base = base;
        SegmentLengthGradedDialog::ModifyLengthFunc modify;
        // The lambda forwards to the fixture's own recorder, as a stored copy would keep its calls
        // out of the tests' sight. Without a function, modify stays empty and the dialog just
        // shows the lengths.
        if (withFunction)
            modify = [this](SegmentLengthCommand::Param const& p, int row, QListEx<double>& lengths) {
                return recorder(p, row, lengths);
            };
        dialog.reset(new SegmentLengthGradedDialog(nestOf(5, base), QListEx<double>{10, 11, 12, 13, 14}, modify, nullptr));
        table = dialog->findChild<QTableWidget*>(QStringLiteral("tableLengths"));
        paste = dialog->findChild<QPushButton*>(QStringLiteral("buttonPaste"));
        modifyButton = dialog->findChild<QPushButton*>(QStringLiteral("buttonModify"));
    }
    void SetUp() override
    {
        setClipboard(QString());
        build(true);
    }

    // Declared before the dialog and so destroyed after it, as the dialog's function refers to it.
    Recorder recorder;
    std::unique_ptr<SegmentLengthGradedDialog> dialog;
    QTableWidget* table = nullptr;
    QPushButton* paste = nullptr;
    QPushButton* modifyButton = nullptr;
};
} // namespace

TEST_F(GradedLengths, TheTableShowsEachSizesLengthWithItsDifferenceAndStep)
{
    expectColumn({10, 11, 12, 13, 14}, *table, kLength);
    expectColumn({-2, -1, 0, 1, 2}, *table, kLength + 1);
    expectColumn({-1, -1, 0, 1, 1}, *table, kLength + 2);
    QString error;
    QList<DialogScript::Field> typing{{QStringLiteral("tableLengths[0,3]"), QStringLiteral("3")}};
    EXPECT_FALSE(DialogScript::fill(*dialog, typing, &error)) << "its cells are not typed into";
}

TEST_F(GradedLengths, ThreeLengthsPastedIntoCellsSelectedBottomFirstLandTopToBottom)
{
    setClipboard(QStringLiteral("20\t21\t22"));
    // The values go by row: 20 to row 1, 21 to row 3, 22 to row 4. The calls go by distance from
    // the base: first the rows below it, downward, then the rows above it, upward.
    select(*table, {{4, kLength}, {3, kLength}, {1, kLength}});
    ASSERT_TRUE(paste->isEnabled());
    paste->click();
    EXPECT_EQ((std::vector<int>{3, 4, 1}), recorder.rows) << "outward from the base row";
    expectColumn({10, 20, 12, 21, 22}, *table, kLength);
    expectColumn({-2, 8, 0, 9, 10}, *table, kLength + 1);
}

TEST_F(GradedLengths, OneValuePastedIntoFourStepCellsGoesOutwardFromTheBase)
{
    setClipboard(QStringLiteral("2"));
    // The outward order matters, as each step builds on its neighbour's new length: row 3 becomes
    // 12 + 2 = 14, row 4 becomes 14 + 2 = 16, row 1 becomes 14 and row 0 becomes 16. With row 4
    // handled before row 3, it would start from the old 13 and end at 15.
    select(*table, {{0, kLength + 2}, {1, kLength + 2}, {3, kLength + 2}, {4, kLength + 2}});
    ASSERT_TRUE(paste->isEnabled());
    paste->click();
    EXPECT_EQ((std::vector<int>{3, 4, 1, 0}), recorder.rows);
    // Each row's length becomes its neighbour's, as the rows before left it, plus 2.
    EXPECT_EQ((std::vector<double>{1, 2, 3, 6}), recorder.changes);
    expectColumn({16, 14, 12, 14, 16}, *table, kLength);
}

TEST_F(GradedLengths, DifferencesPastedAreTakenFromTheBaseLength)
{
    // The base (row 2) is 12; the values land top to bottom: 3 in row 0 (15), -4 in row 3 (8).
    setClipboard(QStringLiteral("3\t-4"));
    select(*table, {{3, kLength + 1}, {0, kLength + 1}});
    ASSERT_TRUE(paste->isEnabled());
    paste->click();
    EXPECT_EQ((std::vector<int>{3, 0}), recorder.rows) << "outward from the base row";
    EXPECT_EQ((std::vector<double>{-5, 5}), recorder.changes) << "8 - 13 for row 3, 15 - 10 for row 0";
    expectColumn({15, 11, 12, 8, 14}, *table, kLength);
}

TEST_F(GradedLengths, PasteWantsPositiveLengthsAndAZeroForTheBaseRowsStep)
{
    // A length has to be above 0, and one bad value refuses the whole paste. Differences and steps
    // may be negative: D = -1 in row 0 means the length 12 - 1 = 11.
    struct Case
    {
        char const* clipboard;
        std::vector<std::pair<int, int>> cells;
        bool enabled;
    } const cases[] = {
        {"0", {{1, kLength}}, false},
        {"0.000001", {{1, kLength}}, true},
        {"-3", {{1, kLength}}, false},
        {"5\t-1", {{1, kLength}, {3, kLength}}, false},
        {"5", {{1, kLength}}, true},
        {"1\t0\t1", {{1, kLength + 2}, {2, kLength + 2}, {3, kLength + 2}}, true},
        {"1\t1\t1", {{1, kLength + 2}, {2, kLength + 2}, {3, kLength + 2}}, false},
        {"-1", {{0, kLength + 1}}, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.clipboard);
        setClipboard(QString::fromLatin1(c.clipboard));
        select(*table, c.cells);
        EXPECT_EQ(c.enabled, paste->isEnabled());
    }
}

TEST_F(GradedLengths, ModifyAndDoubleClickChangeOneSizeThroughTheOneSizeDialog)
{
    select(*table, {{1, kLength}, {3, kLength}});
    EXPECT_FALSE(modifyButton->isEnabled());
    select(*table, {{1, kLength}});
    EXPECT_TRUE(modifyButton->isEnabled());

    DialogScript::instance()->clear();
    DialogScript::instance()->install();
    // The answer has to be queued before the click, because the click opens the one-size dialog
    // and returns after it has closed.
    DialogScript::instance()->enqueue(DialogScript::Answer{true, {{QStringLiteral("editAddMesure"), QStringLiteral("2")}}});
    modifyButton->click();
    EXPECT_EQ(QStringList{QStringLiteral("Segment Length")}, DialogScript::instance()->answeredTitles());
    EXPECT_EQ((std::vector<int>{1}), recorder.rows);
    expectColumn({10, 13, 12, 13, 14}, *table, kLength);

    // A double click on the base row changes every size; cancelling changes nothing.
    DialogScript::instance()->enqueue(DialogScript::Answer{true, {{QStringLiteral("editNewLength"), QStringLiteral("15")}}});
    DialogScript::instance()->enqueue(DialogScript::Answer{false, {}});
    // The double clicks name row and column, and column 4 of the base row serves as well as its
    // length cell. A new length of 15 instead of 12 is a change of 3 for every size. The second
    // dialog is cancelled, so the function is not called for row 0.
    type(*dialog, {"tableLengths.double=2,4", "tableLengths.double=0,0"});
    expectColumn({13, 16, 15, 16, 17}, *table, kLength);
    EXPECT_EQ((std::vector<int>{1, 2}), recorder.rows);
    EXPECT_TRUE(DialogScript::instance()->failures().isEmpty());
}

TEST_F(GradedLengths, ARefusedChangeLeavesTheTableAndALockedSegmentOnlyShowsItsLengths)
{
    recorder.refuse = true;
    setClipboard(QStringLiteral("30"));
    select(*table, {{0, kLength}});
    paste->click();
    EXPECT_EQ(1u, recorder.rows.size());
    expectColumn({10, 11, 12, 13, 14}, *table, kLength);

    build(false);
    select(*table, {{0, kLength}});
    EXPECT_FALSE(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
    EXPECT_FALSE(paste->isEnabled());
    EXPECT_FALSE(modifyButton->isEnabled());
    // Called directly, past the disabled button, so the method itself has to hold back when there
    // is no function.
    dialog->modifyItem(0);
    expectColumn({10, 11, 12, 13, 14}, *table, kLength);
}

TEST_F(GradedLengths, PasteWorksWithTheBaseAsTheFirstOrTheLastSize)
{
    // Base first: the base row, then the rows below it downward.
    build(true, 0);
    setClipboard(QStringLiteral("20\t21"));
    // The base has to be handled first: its change shifts every row, so doing it last would spoil
    // the 21 pasted into row 4.
    select(*table, {{4, kLength}, {0, kLength}});
    ASSERT_TRUE(paste->isEnabled());
    paste->click();
    EXPECT_EQ((std::vector<int>{0, 4}), recorder.rows);
    EXPECT_EQ((std::vector<double>{10, -3}), recorder.changes) << "20 - 10 for every size, then 21 - 24";
    expectColumn({20, 21, 22, 23, 21}, *table, kLength);

    // Base last: the base row, then the rows above it upward.
    recorder = Recorder();
    // build() sets the recorder's base row, so the recorder has to be reset before it; a reset
    // afterwards would put the base back to 2.
    build(true, 4);
    setClipboard(QStringLiteral("5\t6\t7"));
    select(*table, {{0, kLength}, {4, kLength}, {1, kLength}});
    ASSERT_TRUE(paste->isEnabled());
    paste->click();
    EXPECT_EQ((std::vector<int>{4, 1, 0}), recorder.rows);
    EXPECT_EQ((std::vector<double>{-7, 2, 2}), recorder.changes) << "7 - 14 for every size, 6 - 4, 5 - 3";
    expectColumn({5, 6, 5, 6, 7}, *table, kLength);
}

TEST_F(GradedLengths, ShowSpecialShowsTheSpecialTextsInPlaceOfTheBreaks)
{
    expectSpecialTextsInPlaceOfBreaks(*dialog, *table);
}

namespace {
class LengthDialog : public ExecHookTest
{
};
} // namespace

TEST_F(LengthDialog, ParamOnATwelveCentimetreSegment)
{
    // lengthChange is the difference to the actual length, whichever length field was typed: 15 -
    // 12 = 3, and 50 % of 12 is 6, hence -6. Distances on the axes switch byLength off and leave
    // lengthChange at 0.
    struct Case
    {
        char const* name;
        QStringList typing;
        bool byLength;
        double change, dx, dy;
    } const cases[] = {
        {"as opened", {}, true, 0, 0, 0},
        {"new length 15 cm", {"editNewLength=15"}, true, 3, 0, 0},
        {"50 % of the actual length", {"editPercentage=50"}, true, -6, 0, 0},
        {"2 cm to add", {"editAddMesure=2"}, true, 2, 0, 0},
        {"a negative measure to add", {"editAddMesure=-5"}, true, -5, 0, 0},
        {"distances on the axes", {"editDistanceX=1.5", "editDistanceY=-2"}, false, 0, 1.5, -2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SegmentLengthDialog dialog(false, 12.0, nullptr);
        EXPECT_EQ(QStringLiteral("12.00 cm"), dialog.findChild<QLabel*>(QStringLiteral("labelActualLength"))->text());
        type(dialog, c.typing);
        SegmentLengthCommand::Param p = dialog.param();
        EXPECT_EQ(c.byLength, p.byLength);
        EXPECT_NEAR(c.change, p.lengthChange, 1e-9);
        EXPECT_NEAR(c.dx, p.distanceX, 1e-9);
        EXPECT_NEAR(c.dy, p.distanceY, 1e-9);
    }
}

TEST_F(LengthDialog, TheFourWaysExcludeEachOther)
{
    SegmentLengthDialog dialog(false, 12.0, nullptr);
    char const* const ways[] = {"checkNewLength", "checkAddMesure", "checkPercentage", "checkDistanceAxis"};
    for (char const* chosen : ways) {
        SCOPED_TRACE(chosen);
        dialog.findChild<QRadioButton*>(QString::fromLatin1(chosen))->click();
        for (char const* way : ways)
            EXPECT_EQ(way == chosen, dialog.findChild<QRadioButton*>(QString::fromLatin1(way))->isChecked()) << way;
    }
}

TEST_F(LengthDialog, TheConstraintBoxesExcludeEachOther)
{
    SegmentLengthDialog dialog(false, 12.0, nullptr);
    auto box = [&dialog](char const* name) { return dialog.findChild<QCheckBox*>(QString::fromLatin1(name)); };
    type(dialog, {"checkXOnly=on"});
    EXPECT_FALSE(box("checkYOnly")->isEnabled());
    EXPECT_FALSE(box("checkNoMoveExtreme")->isEnabled());
    // Entries apply in order: X only has to be released first, as it keeps the no-move box
    // disabled.
    type(dialog, {"checkXOnly=off", "checkNoMoveExtreme=on"});
    EXPECT_FALSE(box("checkYOnly")->isEnabled() || box("checkXOnly")->isEnabled() || box("checkEndPointOnly")->isEnabled());
    // Typing a distance selects the axis mode, which both unchecks and disables the no-move box
    // left on above.
    type(dialog, {"editDistanceX=1"});
    EXPECT_FALSE(box("checkNoMoveExtreme")->isChecked());
    EXPECT_FALSE(box("checkNoMoveExtreme")->isEnabled() || box("checkXOnly")->isEnabled() || box("checkYOnly")->isEnabled());
    EXPECT_TRUE(box("checkEndPointOnly")->isEnabled());
    EXPECT_TRUE(dialog.param().distanceX == 1.0 && !dialog.param().byLength);
}

TEST_F(LengthDialog, NewLengthRefusesANegativeValueAndALockedSegmentCannotBeAccepted)
{
    SegmentLengthDialog dialog(false, 12.0, nullptr);
    QorDialog::setExecHook([](QDialog& d) {
        // This field takes the resulting length, not a change, so -1 is refused here, while
        // editAddMesure takes -5 as a shortening.
        typeInto(d, "editNewLength", QStringLiteral("-1"));
        d.accept();
        return d.result();
    });
    EXPECT_NE(QDialog::Accepted, dialog.exec());
    SegmentLengthDialog locked(true, 12.0, nullptr);
    EXPECT_FALSE(locked.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
}

TEST_F(AddPointTable, TheHeaderIsLeftAlignedMovableNotClickableWithItsSectionWidths)
{
    QHeaderView const* header = table->horizontalHeader();
    EXPECT_EQ(Qt::AlignLeft, header->defaultAlignment());
    // Dragging a column changes its visual position but not its logical index, so code that reads
    // cells by column number is not disturbed.
    EXPECT_TRUE(header->sectionsMovable());
    EXPECT_FALSE(header->sectionsClickable());
    EXPECT_EQ(50, header->sectionSize(0));
    EXPECT_EQ(100, header->sectionSize(1));
}

TEST_F(LengthDialog, EachConstraintBoxReachesItsOwnParameter)
{
    for (ConstraintBox const& c : constraintBoxes()) {
        SCOPED_TRACE(c.box);
        // A fresh dialog per box, since a checked box disables others and would carry over into
        // the next case.
        SegmentLengthDialog dialog(false, 12.0, nullptr);
        type(dialog, {QStringLiteral("%1=on").arg(QString::fromLatin1(c.box))});
        expectFlagsOf(c, dialog.param());
    }
}

// Which constraint boxes stay enabled, as a word: N no move of the extremes, E end point
// only, X x only, Y y only; lower case when disabled.
TEST_F(LengthDialog, EachConstraintAndTheAxisModeEnableTheOthersAsTheRulesSay)
{
    // No move excludes the three others, while end point only excludes just no move. X only and Y
    // only exclude each other and no move. The axis mode leaves end point only as the one choice,
    // and typing a new length lifts that again.
    struct Case
    {
        char const* name;
        QStringList typing;
        char const* enabled;
    } const cases[] = {
        {"nothing checked", {}, "NEXY"},
        {"no move of the extremes", {"checkNoMoveExtreme=on"}, "Nexy"},
        {"end point only", {"checkEndPointOnly=on"}, "nEXY"},
        {"x only", {"checkXOnly=on"}, "nEXy"},
        {"y only", {"checkYOnly=on"}, "nExY"},
        {"the axis mode", {"editDistanceX=1"}, "nExy"},
        {"the axis mode after no move", {"checkNoMoveExtreme=on", "editDistanceY=1"}, "nExy"},
        {"the axis mode left again", {"editDistanceX=1", "editNewLength=13"}, "NEXY"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SegmentLengthDialog dialog(false, 12.0, nullptr);
        type(dialog, c.typing);
        QString word;
        for (char const* box : {"checkNoMoveExtreme", "checkEndPointOnly", "checkXOnly", "checkYOnly"}) {
            QCheckBox const* check = dialog.findChild<QCheckBox*>(QString::fromLatin1(box));
            QChar const letter = QLatin1Char(box[5]); // the letter after "check"
            word += check->isEnabled() ? letter : letter.toLower();
        }
        EXPECT_EQ(QString::fromLatin1(c.enabled), word);
        // These two must not be checked together; the case that sets no move first relies on the
        // axis mode clearing it.
        EXPECT_FALSE(dialog.findChild<QCheckBox*>(QStringLiteral("checkNoMoveExtreme"))->isChecked()
                     && dialog.findChild<QRadioButton*>(QStringLiteral("checkDistanceAxis"))->isChecked());
    }
}

TEST_F(GradedLengths, TheDialogOpensWithNothingToModifyOrPaste)
{
    setClipboard(QStringLiteral("5"));
    // Built again with a usable value already on the clipboard, so the missing selection is what
    // keeps Paste disabled.
    build(true);
    EXPECT_FALSE(modifyButton->isEnabled());
    EXPECT_FALSE(paste->isEnabled());
    EXPECT_TRUE(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
    EXPECT_TRUE(recorder.rows.empty());
}

// A step is taken from the neighbour towards the base: with the base first, from the row
// above; with the base last, from the row below; each row as the rows before it left it.
TEST_F(GradedLengths, StepsPastedWithTheBaseAsTheFirstOrTheLastSize)
{
    // Base first: row 1 becomes 10 + 2 = 12, a change of 1, then row 2 becomes 12 + 2 = 14, a
    // change of 2. Base last: row 3 becomes 14 + 2 = 16, a change of 3, then row 2 becomes 18, a
    // change of 6.
    struct Case
    {
        int base;
        std::vector<std::pair<int, int>> cells;
        std::vector<int> rows;
        std::vector<double> changes;
        std::vector<double> lengths;
    } const cases[] = {
        {0, {{4, kLength + 2}, {1, kLength + 2}, {2, kLength + 2}, {3, kLength + 2}}, {1, 2, 3, 4}, {1, 2, 3, 4},
         {10, 12, 14, 16, 18}},
        {4, {{0, kLength + 2}, {3, kLength + 2}, {1, kLength + 2}, {2, kLength + 2}}, {3, 2, 1, 0}, {3, 6, 9, 12},
         {22, 20, 18, 16, 14}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "base row " << c.base);
        recorder = Recorder();
        build(true, c.base);
        setClipboard(QStringLiteral("2"));
        select(*table, c.cells);
        ASSERT_TRUE(paste->isEnabled());
        paste->click();
        EXPECT_EQ(c.rows, recorder.rows);
        EXPECT_EQ(c.changes, recorder.changes);
        expectColumn(c.lengths, *table, kLength);
    }
}

// Columns from Length on keep the form's default width, 70 for this table.
TEST_F(AddPointTable, TheValueColumnsKeepTheDefaultWidthAndANewTableAsksForZeroEverywhere)
{
    QHeaderView const* header = table->horizontalHeader();
    EXPECT_EQ(70, header->defaultSectionSize());
    ASSERT_EQ(7, table->columnCount());
    for (int c = 3; c < 7; ++c)
        EXPECT_EQ(70, header->sectionSize(c)) << "column " << c;
    for (int c = kDistance; c < 7; ++c)
        expectColumn({0, 0, 0, 0, 0}, *table, c);
    EXPECT_EQ(QListEx<double>() << 0 << 0 << 0 << 0 << 0, dialog->inputDistances());
}

// The rules with the base as the first and as the last size: every step goes toward it.
TEST_F(AddPointTable, TheRulesHoldWithTheBaseFirstOrLast)
{
    const QStringList zeroToFour = {"tableLengths[0,4]=0", "tableLengths[1,4]=1", "tableLengths[2,4]=2",
                                    "tableLengths[3,4]=3", "tableLengths[4,4]=4"};
    // With the base first, S = 5 in row 2 gives V = 1 + 5 = 6 and carries rows 3 and 4 to 7 and 8.
    // With the base last the same works upward: S = 5 in row 1 gives V = 2 + 5 = 7, and row 0 with
    // step -1 follows to 6. A new base V alters just the step of the row next to it, the other
    // steps lying between unchanged rows.
    struct Case
    {
        char const* name;
        int baseRow;
        QStringList edits;
        std::vector<double> v, d, s;
    } const cases[] = {
        {"base first, V 0 to 4", 0, zeroToFour, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 1, 1, 1}},
        {"base first, then S = 5 in row 2", 0, zeroToFour + QStringList{"tableLengths[2,6]=5"}, {0, 1, 6, 7, 8},
         {0, 1, 6, 7, 8}, {0, 1, 5, 1, 1}},
        {"base first, its V 0 to 10", 0, {"tableLengths[0,4]=10"}, {10, 0, 0, 0, 0}, {0, -10, -10, -10, -10},
         {0, -10, 0, 0, 0}},
        {"base last, V 0 to 4", 4, zeroToFour, {0, 1, 2, 3, 4}, {-4, -3, -2, -1, 0}, {-1, -1, -1, -1, 0}},
        {"base last, then S = 5 in row 1", 4, zeroToFour + QStringList{"tableLengths[1,6]=5"}, {6, 7, 2, 3, 4},
         {2, 3, -2, -1, 0}, {-1, 5, -1, -1, 0}},
        {"base last, then D = 3 in row 0", 4, zeroToFour + QStringList{"tableLengths[0,5]=3"}, {7, 1, 2, 3, 4},
         {3, -3, -2, -1, 0}, {6, -1, -1, -1, 0}},
        {"base last, its V 0 to 10", 4, {"tableLengths[4,4]=10"}, {0, 0, 0, 0, 10}, {-10, -10, -10, -10, 0},
         {0, 0, 0, -10, 0}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        build(5, c.baseRow);
        type(*dialog, c.edits);
        expectColumn(c.v, *table, kDistance);
        expectColumn(c.d, *table, kDistance + 1);
        expectColumn(c.s, *table, kDistance + 2);
        EXPECT_EQ(QListEx<double>(QList<double>(c.v.begin(), c.v.end())), dialog->inputDistances());
    }
}

// A difference typed with the base row among the selected cells skips the base row, whose
// difference stays 0; a change in a reference column goes to no other cell and runs no rule.
TEST_F(AddPointTable, ASelectedBaseRowKeepsItsDifferenceAndAReferenceColumnRunsNoRule)
{
    select(*table, {{1, kDistance + 1}, {2, kDistance + 1}, {3, kDistance + 1}});
    // Rows 1 and 3 become 0 + 3 = 3, while rows 0 and 4 keep V = 0 with the step 0 - 3 = -3.
    table->item(1, kDistance + 1)->setData(Qt::DisplayRole, QVariant::fromValue(Length(3.0)));
    expectColumn({0, 3, 0, 3, 0}, *table, kDistance);
    expectColumn({0, 3, 0, 3, 0}, *table, kDistance + 1);
    expectColumn({-3, 3, 0, 3, -3}, *table, kDistance + 2);

    build(5, 2);
    select(*table, {{0, kLength}, {1, kLength}});
    // An item's flags stop the user, not setData(), so code can still change a read-only cell; the
    // other selected cell, in row 0, must keep 20.
    table->item(1, kLength)->setData(Qt::DisplayRole, QVariant::fromValue(Length(5.0)));
    expectColumn({20, 5, 20, 20, 20}, *table, kLength);
    for (int c : {kDistance, kDistance + 1, kDistance + 2})
        expectColumn({0, 0, 0, 0, 0}, *table, c);
}
