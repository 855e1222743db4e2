// The frame set dialog, driven by code as the exec hook drives it.
#include <Dialogs/FrameExportDialog.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QMouseEvent>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace QorSystem;

namespace {

QListWidget* listOf(FrameExportDialog& dialog)
{
    return dialog.findChild<QListWidget*>(QStringLiteral("listSets"));
}

// Runs the dialog through the exec hook: `act` plays the user, then OK (or Cancel).
int run(FrameExportDialog& dialog, std::function<void(FrameExportDialog&)> const& act, bool ok = true)
{
    // The hook is shared by all dialogs, so the earlier one is kept and put back after exec. That
    // also removes the lambda before the locals it captures by reference go out of scope.
    QorDialog::ExecHook const previous = QorDialog::execHook();
    QorDialog::setExecHook([&](QDialog&) {
        // The user's part has to come before the button, since the click below closes the dialog
        // and fixes its result.
        act(dialog);
        QDialogButtonBox* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        // What the hook returns becomes the result of exec, so it has to be read after the click.
        return dialog.result();
    });
    int const result = dialog.exec();
    QorDialog::setExecHook(previous);
    return result;
}

// A click on a row, as the mouse gives it.
void click(QListWidget& list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // visualItemRect gives viewport coordinates, so the events go to the viewport and not to the
    // list itself.
    QPoint const at = list.visualItemRect(list.item(row)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(list.viewport(), &press);
    // On release the left button is the one that changed but is no longer held, hence NoButton for
    // the buttons still down.
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
    QApplication::sendEvent(list.viewport(), &release);
}

QList<int> selectedRows(QListWidget const& list)
{
    QList<int> rows;
    for (QModelIndex const& index : list.selectionModel()->selectedRows())
        rows << index.row();
    // The selection model promises no row order, and callers use first() and last() as the lowest
    // and highest row.
    std::sort(rows.begin(), rows.end());
    return rows;
}

TEST(FrameExportDialog, ListsTheNamesInOrderAndSelectsNothing)
{
    // The name B comes twice on purpose: the list must keep both rows.
    FrameExportDialog dialog({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("B")}, nullptr);
    QListWidget* list = listOf(dialog);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(QStringLiteral("Export"), dialog.windowTitle());
    EXPECT_EQ(QStringLiteral("FrameExport"), dialog.objectName());
    ASSERT_EQ(3, list->count());
    EXPECT_EQ(QStringLiteral("B"), list->item(2)->text());
    EXPECT_EQ(QAbstractItemView::ContiguousSelection, list->selectionMode());
    EXPECT_EQ(QAbstractItemView::NoEditTriggers, list->editTriggers());
    // Nothing is selected at the start, so OK without a choice gives no names.
    EXPECT_TRUE(dialog.selectedSets().isEmpty());
}

TEST(FrameExportDialog, SelectAllAndOkGiveEveryName)
{
    FrameExportDialog dialog({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, nullptr);
    int const result = run(dialog, [](FrameExportDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("buttonSelectAll"))->click();
    });
    EXPECT_EQ(QDialog::Accepted, result);
    EXPECT_EQ(QStringList({"A", "B", "C"}), dialog.selectedSets());
}

TEST(FrameExportDialog, ARangeOfRowsIsSelectedAndDuplicatesComeOnceEach)
{
    FrameExportDialog dialog({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("C")},
                             nullptr);
    // The dialog is shown first so that the rows are laid out and the simulated clicks land on
    // them.
    dialog.show();
    QListWidget* list = listOf(dialog);
    EXPECT_EQ(QDialog::Accepted, run(dialog, [list](FrameExportDialog&) {
                  // A click on row 1 and a Shift click on row 2 select both rows named B. Each row
                  // gives its name, so B comes out twice.
                  click(*list, 1);
                  click(*list, 2, Qt::ShiftModifier);
              }));
    EXPECT_EQ(QStringList({"B", "B"}), dialog.selectedSets());

    // A second range cannot be added: the selection stays one run of rows.
    click(*list, 0);
    // The test leaves open which rows remain, as long as they form one run that contains row 3.
    // Rows 0 to 3 would pass with 4 = 3 - 0 + 1, and row 3 alone with 1 = 3 - 3 + 1; rows 0 and 3
    // without the ones between would fail.
    click(*list, 3, Qt::ControlModifier);
    QList<int> const rows = selectedRows(*list);
    // first() and last() must not be called on an empty list, so the test stops here in that case.
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.size(), rows.last() - rows.first() + 1);
    EXPECT_TRUE(rows.contains(3));
}

TEST(FrameExportDialog, CancelRejectsAndOkWithNothingSelectedGivesNoName)
{
    FrameExportDialog cancelled({QStringLiteral("A"), QStringLiteral("B")}, nullptr);
    // Everything is selected before Cancel, so the rejection does not come from an empty
    // selection.
    EXPECT_EQ(QDialog::Rejected, run(cancelled, [](FrameExportDialog& d) {
                  d.findChild<QPushButton*>(QStringLiteral("buttonSelectAll"))->click();
              }, false));

    FrameExportDialog empty({QStringLiteral("A"), QStringLiteral("B")}, nullptr);
    // OK is not blocked by an empty selection: a caller can get Accepted together with an empty
    // list.
    EXPECT_EQ(QDialog::Accepted, run(empty, [](FrameExportDialog&) {}));
    EXPECT_TRUE(empty.selectedSets().isEmpty());
}

} // namespace
