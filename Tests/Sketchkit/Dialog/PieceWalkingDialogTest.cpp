// The walking dialog's table of the two paths' lengths and its options.
#include "Dialog/GradedSizeTable.h"
#include "Dialog/DialogTesting.h"
#include "Dialog/PieceWalkingDialog.h"

#include <QorCore/Length.h>
#include <Shapebase/GradingNest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// Builds three sizes, 36, 38 and 40, with 38 as the base. Each has its own break and special name,
// so a test that reads columns 0 to 2 can tell which size a row stands for. A dialog given one
// length per path shows only the base size, while one given three lengths per path shows all three
// sizes in this order.
GradingNest nest()
{
    GradingNest nest(38);
    nest.insertSize(GradingSize(36, SizeBreak(SizeBreak::Small), QStringLiteral("petite")), false);
    nest.insertSize(GradingSize(38, SizeBreak(SizeBreak::Medium), QStringLiteral("regular")), false);
    nest.insertSize(GradingSize(40, SizeBreak(SizeBreak::Large), QStringLiteral("tall")), false);
    return nest;
}

// The lookup goes by Qt object name, so renaming the widget in the dialog makes this return null
// and the tests that use it break at run time, not at compile time.
QTableWidget* tableOf(PieceWalkingDialog& dialog)
{
    return dialog.findChild<QTableWidget*>(QStringLiteral("tableLength"));
}

// Commits a typed length into a cell, as the delegate does.
void type(PieceWalkingDialog& dialog, int row, int column, double value)
{
    // The value has to be wrapped as a Length: a plain string in the same role counts as no
    // length, as AValueThatIsNoLengthIsRefused shows. The callers read the result straight after
    // this call, so they rely on the dialog reacting within setData and not through a queued
    // event.
    tableOf(dialog)->item(row, column)->setData(Qt::DisplayRole, QVariant::fromValue(Length(value)));
}

QCheckBox* box(PieceWalkingDialog& dialog, char const* name)
{
    return dialog.findChild<QCheckBox*>(QString::fromLatin1(name));
}

} // namespace

TEST(PieceWalkingDialog, KeepsTheTwoLengthsAndTheirDifferenceConsistent)
{
    // Every case opens with A = 30 and B = 31.5, and the difference is A - B. Columns 3, 4 and 5
    // hold A, B and the difference. A typed difference moves B unless B is locked: 0 gives B = 30
    // - 0 = 30, while with B locked 2 gives A = 31.5 + 2 = 33.5. The last two cases would leave a
    // length of exactly 0 (30 - 30 and 31.5 - 31.5), so both lengths stay as they were.
    struct Case
    {
        char const* name;
        bool lockedA, lockedB;
        int column;
        double typed;
        double a, b; // afterwards
    } const cases[] = {
        {"a difference of 0 moves B", false, false, 5, 0.0, 30.0, 30.0},
        {"B locked: a difference of 2 moves A", false, true, 5, 2.0, 33.5, 31.5},
        {"a new A", false, false, 3, 32.0, 32.0, 31.5},
        {"a new B", false, false, 4, 29.0, 30.0, 29.0},
        {"A of 0 is refused", false, false, 3, 0.0, 30.0, 31.5},
        {"A of -3 is refused", false, false, 3, -3.0, 30.0, 31.5},
        {"a difference leaving no B is refused", false, false, 5, 30.0, 30.0, 31.5},
        {"a difference leaving no A is refused", false, true, 5, -31.5, 30.0, 31.5},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Index 0 locks path A and index 1 locks path B.
        bool locked[2] = {c.lockedA, c.lockedB};
        PieceWalkingDialog dialog(nest(), QListEx<double>() << 30.0, QListEx<double>() << 31.5, locked, nullptr);
        QTableWidget* table = tableOf(dialog);
        ASSERT_EQ(1, table->rowCount()) << "a plain walk shows the base size";
        EXPECT_EQ(QStringLiteral("38"), table->item(0, 0)->text());
        EXPECT_NEAR(-1.5, G_GetValue(table, 0, 5), 1e-9);
        // The lock shows as a missing editable flag on the cell, and the double negative here
        // keeps it tied to the case: B's cell is editable exactly when B is unlocked.
        EXPECT_EQ(!c.lockedB, bool(table->item(0, 4)->flags() & Qt::ItemIsEditable));
        type(dialog, 0, c.column, c.typed);
        EXPECT_NEAR(c.a, dialog.adjustedLengthA()[0], 1e-9);
        EXPECT_NEAR(c.b, dialog.adjustedLengthB()[0], 1e-9);
        // The cells are checked as well as the dialog's lists, because a refused entry has already
        // been written into its cell and must be replaced there by the old length.
        EXPECT_NEAR(c.a, G_GetValue(table, 0, 3), 1e-9);
        EXPECT_NEAR(c.b, G_GetValue(table, 0, 4), 1e-9);
        EXPECT_NEAR(c.a - c.b, G_GetValue(table, 0, 5), 1e-9);
    }
}

TEST(PieceWalkingDialog, BothLockedIsReadOnlyWithoutOk)
{
    bool locked[2] = {true, true};
    PieceWalkingDialog dialog(nest(), QListEx<double>() << 30.0, QListEx<double>() << 31.5, locked, nullptr);
    // The difference cell is read-only here too: it works by moving one of the two paths, and with
    // both locked there is none left to move.
    for (int column = 3; column <= 5; ++column)
        EXPECT_FALSE(tableOf(dialog)->item(0, column)->flags() & Qt::ItemIsEditable) << column;
    QDialogButtonBox* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    EXPECT_FALSE(buttons->button(QDialogButtonBox::Ok)->isEnabled());
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Cancel)->isEnabled());
}

TEST(PieceWalkingDialog, AValueTypedInOneOfSeveralSelectedCellsGoesToAll)
{
    bool locked[2] = {false, false};
    // Three lengths per path make a graded walk with one row for each size of the nest.
    PieceWalkingDialog dialog(nest(), QListEx<double>() << 30 << 31 << 32, QListEx<double>() << 33 << 34 << 35, locked,
                              nullptr);
    QTableWidget* table = tableOf(dialog);
    ASSERT_EQ(3, table->rowCount());
    // The Select flag adds to the current selection without clearing it, so the three cells end up
    // selected together.
    for (int row = 0; row < 3; ++row)
        table->selectionModel()->select(table->model()->index(row, 4), QItemSelectionModel::Select);
    // A selected cell of another column keeps its value.
    table->selectionModel()->select(table->model()->index(0, 3), QItemSelectionModel::Select);
    // Only row 1 is written to. Rows 0 and 2 can reach 40 only by the dialog passing the value on
    // to the other selected cells of the edited column.
    type(dialog, 1, 4, 40.0);
    for (int row = 0; row < 3; ++row) {
        EXPECT_NEAR(40.0, dialog.adjustedLengthB()[row], 1e-9) << row;
        EXPECT_NEAR(40.0, G_GetValue(table, row, 4), 1e-9) << row;
        // Each row works out its difference from its own A: row 0 gives 30 - 40 = -10 and row 2
        // gives 32 - 40 = -8.
        EXPECT_NEAR(30.0 + row - 40.0, G_GetValue(table, row, 5), 1e-9) << row;
    }
    // Compared exactly, since A must not be touched at all, even though its cell in row 0 was
    // selected too.
    EXPECT_EQ((QListEx<double>() << 30 << 31 << 32), dialog.adjustedLengthA());
    EXPECT_NEAR(30.0, G_GetValue(table, 0, 3), 1e-9);
}

// Path A locked alone: its cells are read-only, B and the difference stay editable, and OK
// stays enabled.
TEST(PieceWalkingDialog, APathLockedAloneKeepsTheOtherAndOk)
{
    const struct
    {
        bool lockedA, lockedB;
    } cases[] = {{true, false}, {false, true}};
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << "A locked " << c.lockedA);
        bool locked[2] = {c.lockedA, c.lockedB};
        PieceWalkingDialog dialog(nest(), QListEx<double>() << 30.0, QListEx<double>() << 31.5, locked, nullptr);
        QTableWidget* table = tableOf(dialog);
        EXPECT_EQ(!c.lockedA, bool(table->item(0, 3)->flags() & Qt::ItemIsEditable));
        EXPECT_EQ(!c.lockedB, bool(table->item(0, 4)->flags() & Qt::ItemIsEditable));
        // One lock leaves the difference editable, because it can still move the path that is
        // free.
        EXPECT_TRUE(table->item(0, 5)->flags() & Qt::ItemIsEditable);
        QDialogButtonBox* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        EXPECT_TRUE(buttons->button(QDialogButtonBox::Ok)->isEnabled());
    }
}

// A length cell given something that is no length refuses it and shows its length again.
TEST(PieceWalkingDialog, AValueThatIsNoLengthIsRefused)
{
    bool locked[2] = {false, false};
    PieceWalkingDialog dialog(nest(), QListEx<double>() << 30.0, QListEx<double>() << 31.5, locked, nullptr);
    for (int column : {3, 4}) {
        SCOPED_TRACE(column);
        // The text looks like a number but is a string and not a Length, so it is refused without
        // being parsed.
        tableOf(dialog)->item(0, column)->setData(Qt::DisplayRole, QStringLiteral("12"));
        EXPECT_EQ(30.0, dialog.adjustedLengthA()[0]);
        EXPECT_EQ(31.5, dialog.adjustedLengthB()[0]);
        EXPECT_NEAR(column == 3 ? 30.0 : 31.5, G_GetValue(tableOf(dialog), 0, column), 1e-9);
    }
    // A difference that is no length reads as 0: B takes A's length.
    tableOf(dialog)->item(0, 5)->setData(Qt::DisplayRole, QStringLiteral("-1"));
    // Had the text been parsed as -1, B would be 30 + 1 = 31 here.
    EXPECT_EQ(30.0, dialog.adjustedLengthB()[0]);
}

TEST(PieceWalkingDialog, OptionsGiveTheParamAndExcludeEachOther)
{
    bool locked[2] = {false, false};
    PieceWalkingDialog dialog(nest(), QListEx<double>() << 30.0, QListEx<double>() << 31.5, locked, nullptr);
    // This reads the checkKeepOriginal box, which starts ticked and is cleared at the end of the
    // test.
    EXPECT_TRUE(dialog.keepPiecePosition());
    box(dialog, "checkXOnly")->click();
    EXPECT_FALSE(box(dialog, "checkNoMoveExtreme")->isEnabled());
    EXPECT_FALSE(box(dialog, "checkYOnly")->isEnabled());
    EXPECT_TRUE(box(dialog, "checkEndPointOnly")->isEnabled());
    // The end point box may be combined with the X box, so both flags are expected in the param
    // below.
    box(dialog, "checkEndPointOnly")->click();
    SegmentLengthCommand::Param param = dialog.param();
    EXPECT_TRUE(param.byLength);
    // The walk sets its lengths per size in the table, so the param carries no change of its own.
    EXPECT_EQ(0.0, param.lengthChange);
    EXPECT_TRUE(param.xOnly);
    EXPECT_FALSE(param.yOnly);
    EXPECT_FALSE(param.keepExtremes);
    EXPECT_TRUE(param.endPointOnly);
    // Both boxes must be clicked off first. Each of them disables checkNoMoveExtreme, and click()
    // does nothing on a disabled box, so the next click would otherwise be lost.
    box(dialog, "checkXOnly")->click();
    box(dialog, "checkEndPointOnly")->click();
    box(dialog, "checkNoMoveExtreme")->click();
    for (char const* other : {"checkEndPointOnly", "checkXOnly", "checkYOnly"})
        EXPECT_FALSE(box(dialog, other)->isEnabled()) << other;
    box(dialog, "checkKeepOriginal")->setChecked(false);
    EXPECT_FALSE(dialog.keepPiecePosition());
}

TEST(PieceWalkingDialog, ShowSpecialIsKeptInItsKey)
{
    bool locked[2] = {false, false};
    {
        // The inner scope destroys this dialog before the setting is read, so the value must have
        // reached QSettings by the end of the dialog's life.
        PieceWalkingDialog dialog(nest(), QListEx<double>() << 30.0, QListEx<double>() << 31.5, locked, nullptr);
        // Expects the stored choice to be absent or off when the dialog opens. Columns 1 and 2
        // take turns: the break is shown while the special name is hidden, and the other way round
        // once the box is ticked.
        EXPECT_TRUE(tableOf(dialog)->isColumnHidden(2));
        box(dialog, "checkSpecial")->click();
        EXPECT_TRUE(tableOf(dialog)->isColumnHidden(1));
        EXPECT_FALSE(tableOf(dialog)->isColumnHidden(2));
    }
    EXPECT_TRUE(QSettings().value(QStringLiteral("panels/PieceWalking/checkSpecial")).toBool());
    PieceWalkingDialog again(nest(), QListEx<double>() << 30.0, QListEx<double>() << 31.5, locked, nullptr);
    // A second dialog must pick the choice up from the key by itself, with no click.
    EXPECT_TRUE(box(again, "checkSpecial")->isChecked());
    EXPECT_EQ(QStringLiteral("regular"), tableOf(again)->item(0, 2)->text());
}

// The bound applies to both resulting lengths, not just to the one that moves. With A at 1e-12, a
// difference of -1 would give B a good length of about 1, yet it is refused because of A. With B
// locked at 1e-12, a difference of 1 would give A about 1 and is refused because of B.
TEST(PieceWalkingDialog, ALengthMustExceedATrillionthOfACentimetre)
{
    // 2e-12 - 1e-12 is exactly 1e-12: the bound itself is refused, a hair above it taken.
    struct Case
    {
        char const* name;
        bool lockedB;
        int column;
        // The lengths the dialog opens with, then the typed value. A typed difference of 1e-12
        // with A = 3e-12 leaves B about 2e-12 and is taken; with A = 2e-12 it leaves exactly 1e-12
        // and is refused.
        double a, b, typed;
        bool accepted;
    } const cases[] = {
        {"A at the bound", false, 3, 30.0, 31.5, 1e-12, false},
        {"A a hair above", false, 3, 30.0, 31.5, 2e-12, true},
        {"B at the bound", false, 4, 30.0, 31.5, 1e-12, false},
        {"B a hair above", false, 4, 30.0, 31.5, 2e-12, true},
        {"a difference leaving B at the bound", false, 5, 2e-12, 31.5, 1e-12, false},
        {"a difference leaving B a hair above", false, 5, 3e-12, 31.5, 1e-12, true},
        {"A at the bound, B unlocked", false, 5, 1e-12, 31.5, -1.0, false},
        {"B locked: a difference leaving A at the bound", true, 5, 30.0, 2e-12, -1e-12, false},
        {"B locked: a difference leaving A a hair above", true, 5, 30.0, 3e-12, -1e-12, true},
        {"B locked at the bound", true, 5, 30.0, 1e-12, 1.0, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        bool locked[2] = {false, c.lockedB};
        PieceWalkingDialog dialog(nest(), QListEx<double>() << c.a, QListEx<double>() << c.b, locked, nullptr);
        type(dialog, 0, c.column, c.typed);
        // Exact comparison is needed: some accepted lengths are so small that the usual tolerance
        // of 1e-9 would hide a change.
        bool changed = dialog.adjustedLengthA()[0] != c.a || dialog.adjustedLengthB()[0] != c.b;
        EXPECT_EQ(c.accepted, changed);
        // The tolerance lies far below 1e-12 so that the check still means something for
        // differences of that order. It holds for refused entries too, where the cell must show
        // the old difference again.
        EXPECT_NEAR(dialog.adjustedLengthA()[0] - dialog.adjustedLengthB()[0], G_GetValue(tableOf(dialog), 0, 5), 1e-20);
    }
}

TEST(PieceWalkingDialog, OpensWithTheSizeColumnNarrowAndEveryOptionFree)
{
    bool locked[2] = {false, false};
    PieceWalkingDialog dialog(nest(), QListEx<double>() << 30 << 31 << 32, QListEx<double>() << 33 << 34 << 35, locked,
                              nullptr);
    QTableWidget* table = tableOf(dialog);
    EXPECT_EQ(50, table->horizontalHeader()->sectionSize(0));
    EXPECT_EQ(Qt::AlignLeft, table->horizontalHeader()->defaultAlignment());
    EXPECT_EQ(QStringLiteral("36"), table->item(0, 0)->text()) << "a graded walk lists every size, the first first";
    EXPECT_EQ(QStringLiteral("40"), table->item(2, 0)->text());
    // Columns 0 to 2 name the size and are read-only whatever the locks say. Here neither path is
    // locked.
    for (int column = 0; column < 3; ++column)
        EXPECT_FALSE(table->item(1, column)->flags() & Qt::ItemIsEditable) << column;
    for (char const* name : {"checkNoMoveExtreme", "checkEndPointOnly", "checkXOnly", "checkYOnly"}) {
        EXPECT_FALSE(box(dialog, name)->isChecked()) << name;
        EXPECT_TRUE(box(dialog, name)->isEnabled()) << name;
    }
    EXPECT_TRUE(box(dialog, "checkKeepOriginal")->isChecked());
}

TEST(PieceWalkingDialog, EachOptionGoesToItsOwnFlag)
{
    for (ConstraintBox const& c : constraintBoxes()) {
        SCOPED_TRACE(c.box);
        bool locked[2] = {false, false};
        // A fresh dialog for each box keeps an earlier click from disabling the one under test.
        PieceWalkingDialog dialog(nest(), QListEx<double>() << 30.0, QListEx<double>() << 31.5, locked, nullptr);
        box(dialog, c.box)->click();
        SegmentLengthCommand::Param param = dialog.param();
        expectFlagsOf(c, param);
        // The walk has no fields for these distances, so they stay 0 whichever box is ticked.
        EXPECT_EQ(0.0, param.distanceX);
        EXPECT_EQ(0.0, param.distanceY);
    }
}

// Each box's own rule, one box clicked at a time: the boxes it excludes are disabled, the
// others stay free, and clicking it off frees them all again.
TEST(PieceWalkingDialog, EachOptionDisablesExactlyTheBoxesItExcludes)
{
    // The order must match the columns of `enabled` below, which the loop pairs with this array by
    // index.
    char const* const boxes[] = {"checkNoMoveExtreme", "checkEndPointOnly", "checkXOnly", "checkYOnly"};
    struct Case
    {
        // checkNoMoveExtreme excludes the other three and each of them excludes it. X and Y also
        // exclude each other, while checkEndPointOnly goes with either. The clicked box stays
        // enabled itself, or it could not be clicked off again.
        char const* clicked;
        bool enabled[4]; // in the order of `boxes`
    } const cases[] = {
        {"checkNoMoveExtreme", {true, false, false, false}},
        {"checkEndPointOnly", {false, true, true, true}},
        {"checkXOnly", {false, true, true, false}},
        {"checkYOnly", {false, true, false, true}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.clicked);
        bool locked[2] = {false, false};
        PieceWalkingDialog dialog(nest(), QListEx<double>() << 30.0, QListEx<double>() << 31.5, locked, nullptr);
        box(dialog, c.clicked)->click();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.enabled[i], box(dialog, boxes[i])->isEnabled()) << boxes[i];
        box(dialog, c.clicked)->click();
        for (char const* name : boxes)
            EXPECT_TRUE(box(dialog, name)->isEnabled()) << name << " after the click back";
    }
}

// A difference typed with several Difference cells selected: each row takes it where it
// leaves B a length and keeps its own where it does not; a refused edited cell changes no row.
TEST(PieceWalkingDialog, ASharedDifferenceIsRefusedRowByRow)
{
    bool locked[2] = {false, false};
    // The opening differences are -3, -3.5 and -4. Being all distinct, they show at once if one
    // row's value is copied into another.
    PieceWalkingDialog dialog(nest(), QListEx<double>() << 30 << 31 << 32, QListEx<double>() << 33 << 34.5 << 36, locked,
                              nullptr);
    QTableWidget* table = tableOf(dialog);
    for (int row = 0; row < 3; ++row)
        table->selectionModel()->select(table->model()->index(row, 5), QItemSelectionModel::Select);
    // 31 in row 1 leaves B nothing there: no row changes, row 2 (which could take it) neither,
    // nor do the other rows take row 1's difference shown again (-3.5).
    type(dialog, 1, 5, 31.0);
    EXPECT_EQ((QListEx<double>() << 33 << 34.5 << 36), dialog.adjustedLengthB());
    EXPECT_NEAR(-3.0, G_GetValue(table, 0, 5), 1e-9);
    EXPECT_NEAR(-4.0, G_GetValue(table, 2, 5), 1e-9);
    // 30.5 in row 1: B becomes 0.5 there and 1.5 in row 2; row 0 would be -0.5 and keeps 33.
    type(dialog, 1, 5, 30.5);
    double const expectedB[] = {33.0, 0.5, 1.5};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_NEAR(expectedB[row], dialog.adjustedLengthB()[row], 1e-9);
        EXPECT_NEAR(expectedB[row], G_GetValue(table, row, 4), 1e-9);
        // Row 0 kept B = 33, so its difference is 30 - 33 = -3 and not the typed 30.5. The other
        // two rows show 30.5.
        EXPECT_NEAR(30.0 + row - expectedB[row], G_GetValue(table, row, 5), 1e-9);
    }
    EXPECT_EQ((QListEx<double>() << 30 << 31 << 32), dialog.adjustedLengthA());
}

// A plain walk's one row is the base size, with its own break and special name.
TEST(PieceWalkingDialog, APlainWalksRowNamesTheBaseSize)
{
    bool locked[2] = {false, false};
    PieceWalkingDialog dialog(nest(), QListEx<double>() << 30.0, QListEx<double>() << 31.5, locked, nullptr);
    QTableWidget* table = tableOf(dialog);
    // Stops here if the table is empty, since item(0, ...) would then return null and the lines
    // below would dereference it.
    ASSERT_EQ(1, table->rowCount());
    EXPECT_EQ(QStringLiteral("38"), table->item(0, 0)->text());
    // Columns 1 and 2 differ for every size in nest(), so a row that paired 38 with the break or
    // name of another size would fail here.
    EXPECT_EQ(QStringLiteral("Medium"), table->item(0, 1)->text());
    EXPECT_EQ(QStringLiteral("regular"), table->item(0, 2)->text());
    EXPECT_NEAR(30.0, G_GetValue(table, 0, 3), 1e-9);
    EXPECT_NEAR(31.5, G_GetValue(table, 0, 4), 1e-9);
}

// A length refused in one of several selected cells is shown again there and goes to no other.
TEST(PieceWalkingDialog, ARefusedLengthGoesToNoOtherSelectedCell)
{
    bool locked[2] = {false, false};
    // The three B lengths are distinct, so both possible mistakes would show: spreading the
    // refused 0, or spreading the 34.5 that is put back into the edited cell.
    PieceWalkingDialog dialog(nest(), QListEx<double>() << 30 << 31 << 32, QListEx<double>() << 33 << 34.5 << 36, locked,
                              nullptr);
    QTableWidget* table = tableOf(dialog);
    for (int row = 0; row < 3; ++row)
        table->selectionModel()->select(table->model()->index(row, 4), QItemSelectionModel::Select);
    type(dialog, 1, 4, 0.0);
    EXPECT_EQ((QListEx<double>() << 33 << 34.5 << 36), dialog.adjustedLengthB());
    double const shown[] = {33, 34.5, 36};
    for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(shown[row], G_GetValue(table, row, 4), 1e-9) << row;
}
