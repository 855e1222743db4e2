/*
 * Shows a segment's length for each size in a table and lets the user change the lengths one row
 * at a time or by pasting. Each change becomes a SegmentLengthCommand::Param and goes through
 * apply() to the m_modify callback, which decides whether it is accepted. The table holds the
 * current lengths: they are read from it before each change and written back after it. Without a
 * callback the dialog only displays.
 */
#include "Dialog/SegmentLengthGradedDialog.h"
#include "Dialog/GradedSizeTable.h"
#include "Dialog/SegmentLengthDialog.h"

#include "ui_SegmentLengthGraded.h"

#include <QorCore/QorApplication.h>
#include <Shapebase/GradingNest.h>

#include <QPushButton>

#include <set>

namespace QorSystem {

class SegmentLengthGradedDialog::SegmentLengthGradedUi : public Ui_SegmentLengthGraded
{
};

namespace {
const int kLengthColumn = 3;
const int kSectionSize = 80;
} // namespace

SegmentLengthGradedDialog::SegmentLengthGradedDialog(GradingNest const& nest, QListEx<double> const& lengths,
                                                     ModifyLengthFunc modify, QWidget* parent)
    : QorDialog(parent), m_form(new SegmentLengthGradedUi), m_modify(modify)
{
    m_form->setupUi(this);
    m_table.reset(new GradedSizeTable(m_form->tableLengths, kLengthColumn));
    // The table helper must exist before the calls below, which work through m_table.
    m_table->setUp(kSectionSize, m_form->buttonPaste);
    loadPreviousState();
    // Called directly because clicked() is not emitted when code sets the box.
    on_checkSpecial_clicked(m_form->checkSpecial->isChecked());
    m_table->fill(nest, lengths, false);
    if (!m_modify) {
        m_form->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
        m_form->buttonModify->setEnabled(false);
        m_form->buttonPaste->setEnabled(false);
    } else {
        on_tableLengths_itemSelectionChanged();
    }
}

SegmentLengthGradedDialog::~SegmentLengthGradedDialog() {}

// The callback gets the lengths now in the table. If it refuses, or the list no longer has one
// length per row, the table stays as it was.
bool SegmentLengthGradedDialog::apply(SegmentLengthCommand::Param const& param, int row)
{
    QListEx<double> lengths = m_table->values();
    if (!m_modify(param, row, lengths) || lengths.size() != m_form->tableLengths->rowCount())
        return false;
    m_table->setValues(lengths);
    return true;
}

void SegmentLengthGradedDialog::modifyItem(int row)
{
    if (!m_modify || row < 0 || row >= m_form->tableLengths->rowCount())
        return;
    QListEx<double> lengths = m_table->values();
    // The row's own length is the actual length of the dialog, so the change it returns is
    // relative to that row.
    SegmentLengthDialog dialog(false, lengths[row], this);
    if (dialog.exec() == QDialog::Accepted)
        apply(dialog.param(), row);
}

void SegmentLengthGradedDialog::on_tableLengths_itemSelectionChanged()
{
    // The slot can be reached as soon as the form is set up, before m_table exists.
    if (!m_modify || !m_table)
        return;
    QTableWidget* table = m_form->tableLengths;
    bool pasteOn = m_table->updatePasteState(*QorApplication::instance()->clipboard());
    int column = -1;
    // Lengths must all be above 0, so a single 0 among them disables the paste. Values for the
    // other columns may be 0 or negative, as they are added to a length.
    if (pasteOn && !m_table->pasteValues(&column).isEmpty() && column == kLengthColumn)
        for (double value : m_table->pasteBuffer())
            pasteOn = pasteOn && value > 0.0;
    m_form->buttonPaste->setEnabled(pasteOn);
    // A selected row can contribute several items; the set counts it once, and Modify needs
    // exactly one row.
    std::set<int> rows;
    for (QTableWidgetItem const* item : table->selectedItems())
        rows.insert(item->row());
    m_form->buttonModify->setEnabled(rows.size() == 1);
}

void SegmentLengthGradedDialog::on_tableLengths_cellDoubleClicked(int row, int)
{
    modifyItem(row);
}

void SegmentLengthGradedDialog::on_checkSpecial_clicked(bool checked)
{
    if (m_table)
        m_table->showSpecial(checked);
}

void SegmentLengthGradedDialog::on_buttonModify_clicked()
{
    QList<QTableWidgetItem*> selected = m_form->tableLengths->selectedItems();
    if (!selected.isEmpty())
        modifyItem(selected.first()->row());
}

void SegmentLengthGradedDialog::on_buttonPaste_clicked()
{
    // A negative medium() means there is no base row to order the values around.
    if (!m_modify || m_table->medium() < 0)
        return;
    int column = -1;
    QList<std::pair<int, double>> values = m_table->pasteValues(&column);
    int medium = m_table->medium();
    // Outward from the base row: the base row and those below it, then those above it upward.
    std::stable_sort(values.begin(), values.end(), [medium](std::pair<int, double> const& a, std::pair<int, double> const& b) {
        // With base row 2 in rows 0 to 4, the order is 2, 3, 4, 1, 0. A pasted step is added to a
        // neighbour's current length, so the order decides which length that is.
        bool aBelow = a.first >= medium;
        bool bBelow = b.first >= medium;
        if (aBelow != bBelow)
            return aBelow;
        return aBelow ? a.first < b.first : a.first > b.first;
    });
    for (std::pair<int, double> const& value : values) {
        int row = value.first;
        // The base row takes a pasted length, but a difference or step for it is skipped.
        if (column != kLengthColumn && row == medium)
            continue;
        // Read again for each value, because the previous apply() may have changed the lengths
        // that the next target builds on.
        QListEx<double> lengths = m_table->values();
        double target = value.second;
        // With a base length of 20, a pasted difference of 1.5 gives a target of 21.5; a row now
        // at 21 is changed by 0.5.
        if (column == m_table->differenceColumn())
            target += lengths[medium];
        else if (column == m_table->stepColumn())
            target += lengths[m_table->neighbour(row)];
        SegmentLengthCommand::Param param;
        param.lengthChange = target - lengths[row];
        // The result is not checked: a refused row keeps its length and the loop goes on with the
        // next.
        apply(param, row);
    }
    // The buttons follow the new values.
    on_tableLengths_itemSelectionChanged();
}

} // namespace QorSystem
