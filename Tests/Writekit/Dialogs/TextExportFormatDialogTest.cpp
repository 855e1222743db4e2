/*
 * Tests the dialog that picks the columns of a text export and their order. A source list shows
 * the columns of the chosen format, a destination list holds the picked ones, and exportContents
 * returns these as indexes that run on across all formats. FormatDialog wraps the dialog and its
 * widgets for most tests; its insertRows switches the format, selects rows and presses Insert, so
 * rows are counted within that format.
 */
#include <Dialogs/TextExportFormatDialog.h>
#include <Exporter/Text/TextExportImpl.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace QorSystem;

namespace {

// The dialog with the four formats of "Text File".
struct FormatDialog
{
    // The dialog is complete before the body runs, so its child widgets can be looked up here.
    explicit FormatDialog(TextIndexList const& current)
        : dialog(TextExportImpl::formatNames(), TextExportImpl::columnGroups(), current)
    {
        source = dialog.findChild<QListWidget*>(QStringLiteral("listSource"));
        destination = dialog.findChild<QListWidget*>(QStringLiteral("listDestination"));
        formats = dialog.findChild<QComboBox*>(QStringLiteral("selectFormat"));
        insert = dialog.findChild<QAbstractButton*>(QStringLiteral("buttonInsert"));
        clear = dialog.findChild<QAbstractButton*>(QStringLiteral("buttonClear"));
        ok = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
    }

    // Names come in the order of the destination list, which is the order of exportContents too.
    QStringList chosenNames() const
    {
        QStringList names;
        for (int row = 0; row < destination->count(); ++row)
            names << destination->item(row)->text();
        return names;
    }

    void insertRows(int format, std::initializer_list<int> rows)
    {
        // The format has to be set first, because the rows that follow refer to the source list of
        // that format.
        formats->setCurrentIndex(format);
        // A selection left by an earlier call would otherwise be inserted again with the new rows.
        source->clearSelection();
        for (int row : rows)
            source->item(row)->setSelected(true);
        insert->click();
    }

    // It owns the widgets that the pointers below refer to, so they are valid only as long as this
    // object.
    TextExportFormatDialog dialog;
    QListWidget* source;
    QListWidget* destination;
    QComboBox* formats;
    QAbstractButton* insert;
    QAbstractButton* clear;
    QPushButton* ok;
};

// Both ends are included: range(7, 10) gives 7, 8, 9 and 10. When first is greater than last the
// list is empty.
TextIndexList range(int first, int last)
{
    TextIndexList list;
    for (int i = first; i <= last; ++i)
        list << i;
    return list;
}

} // namespace

TEST(TextExportFormatDialog, WithNothingSavedEveryColumnPieceInformationFirst)
{
    FormatDialog f{TextIndexList()};
    EXPECT_EQ(QStringLiteral("Export Format"), f.dialog.windowTitle());
    EXPECT_EQ(4, f.formats->count());
    EXPECT_EQ(7, f.source->count());
    EXPECT_EQ(QStringLiteral("File Name"), f.source->item(0)->text());
    // The four ranges hold 22, 7, 4 and 5 columns, which together cover the indexes 0 to 37 once
    // each. The third format, starting at 11, comes first, and the others follow in their own
    // order.
    EXPECT_EQ(range(11, 32) + range(0, 6) + range(7, 10) + range(33, 37), f.dialog.exportContents());
    EXPECT_EQ(QStringLiteral("Pattern #"), f.chosenNames().first());
    EXPECT_EQ(QStringLiteral("Height"), f.chosenNames().last());
    EXPECT_TRUE(f.ok->isEnabled());
    // Insert and Clear wait for a selection in their lists, and nothing is selected yet.
    EXPECT_FALSE(f.insert->isEnabled());
    EXPECT_FALSE(f.clear->isEnabled());
}

TEST(TextExportFormatDialog, SavedColumnsOutsideTheTableAreSkipped)
{
    // 99 and -1 name no column and are dropped; the order of the valid ones, 34 before 0, is kept.
    FormatDialog f{TextIndexList({34, 0, 99, -1})};
    EXPECT_EQ((QStringList{QStringLiteral("Straight Perimeter"), QStringLiteral("File Name")}), f.chosenNames());
    EXPECT_EQ(TextIndexList({34, 0}), f.dialog.exportContents());
}

TEST(TextExportFormatDialog, InsertAddsANameOnceAndRemoveTakesEverySelectedItem)
{
    FormatDialog f{TextIndexList({12})};
    // The fourth format starts at index 33, so rows 1 and 3 add 34 and 36 behind the 12 already
    // there.
    f.insertRows(3, {1, 3});
    EXPECT_TRUE(f.insert->isEnabled());
    // Index 34 is already chosen, so this adds nothing.
    f.insertRows(3, {1});
    // The third format starts at 11, so rows 1 and 0 stand for 12 and 11. 12 is already in the
    // list and only 11 is added.
    f.insertRows(2, {1, 0});
    EXPECT_EQ(TextIndexList({12, 34, 36, 11}), f.dialog.exportContents());

    // Rows 0 and 2 hold 12 and 36, so 34 and 11 are left in their order. Removing two rows at once
    // also shows that the first removal does not shift the second.
    f.destination->item(0)->setSelected(true);
    f.destination->item(2)->setSelected(true);
    EXPECT_TRUE(f.clear->isEnabled());
    f.clear->click();
    EXPECT_EQ(TextIndexList({34, 11}), f.dialog.exportContents());
    EXPECT_TRUE(f.ok->isEnabled());
    f.destination->selectAll();
    f.clear->click();
    EXPECT_EQ(0, f.destination->count());
    // OK is disabled once no column is left, so an empty choice cannot be accepted.
    EXPECT_FALSE(f.ok->isEnabled());
    EXPECT_FALSE(f.clear->isEnabled());
}

// Two formats offering one name: the second adds nothing.
TEST(TextExportFormatDialog, ANameOfAnotherFormatAlreadyChosenAddsNothing)
{
    // Counted across the groups, the second Name would have index 2. A check for duplicates by
    // index alone would give 0 and 2 below; comparing names leaves just 0.
    QListEx<QStringList> groups;
    groups << QStringList{QStringLiteral("Name"), QStringLiteral("Code")} << QStringList{QStringLiteral("Name")};
    TextExportFormatDialog dialog(QStringList{QStringLiteral("A"), QStringLiteral("B")}, groups, TextIndexList({0}));
    QComboBox* formats = dialog.findChild<QComboBox*>(QStringLiteral("selectFormat"));
    QListWidget* source = dialog.findChild<QListWidget*>(QStringLiteral("listSource"));
    formats->setCurrentIndex(1);
    source->item(0)->setSelected(true);
    dialog.findChild<QAbstractButton*>(QStringLiteral("buttonInsert"))->click();
    EXPECT_EQ(TextIndexList({0}), dialog.exportContents());
    // The refused name is still offered in the source list.
    EXPECT_EQ(QStringLiteral("Name"), source->item(0)->text());
}
