/*
 * Collects a grading distance for each size, shown either as the distance itself or as the step
 * from the next row towards the base row. Both columns hold values while one is hidden;
 * on_tableDistance_cellChanged spreads an edit over the selected rows and recomputes the other
 * column, working outward from the base row because each row builds on its inner neighbour.
 * distances() later reads the distance column and the check boxes. m_medium_index is the pivot
 * they share, and -1 there turns editing and results off.
 */
#include "Dialog/ParallelGradingDialog.h"
#include "Dialog/GradedSizeTable.h"

#include "ui_ParallelGrading.h"

#include <QorCore/QorItemDelegate.h>

#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace QorSystem {

class ParallelGradingDialog::ParallelGradingUi : public Ui_ParallelGrading
{
};

namespace {
const int kSizeColumn = 0;
const int kBreakColumn = 1;
const int kSpecialColumn = 2;
const int kDistanceColumn = 3;
const int kStepColumn = 4;

// Flags are only cleared, never set again, so a cell once disabled stays so.
void G_SetFlag(QTableWidgetItem* item, bool enabled, bool editable)
{
    if (!enabled)
        item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    else if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
}

// Passing false for editable stops typing, but an enabled item stays user checkable, so the box in
// the size column still works.
QTableWidgetItem* textItem(QString const& text, bool enabled)
{
    QTableWidgetItem* item = new QTableWidgetItem(text);
    G_SetFlag(item, enabled, false);
    return item;
}

QTableWidgetItem* lengthItem(bool enabled)
{
    QTableWidgetItem* item = new QTableWidgetItem;
    G_SetValue(item, 0.0);
    G_SetFlag(item, enabled, true);
    return item;
}

// The next row towards base row m. r must not be m itself: with m = 2, row 0 gives 1 and row 4
// gives 3.
int neighbour(int m, int r)
{
    return r < m ? r + 1 : r - 1;
}

double distance(QTableWidget const* table, int r)
{
    return G_GetValue(table, r, kDistanceColumn);
}

// Each row beyond r, away from m, gets its step from the distances.
void G_UpdateDependentSteps(QTableWidget* table, int m, int r, double d)
{
    // Distances stay as they are and only steps change. With m = 2 and distances 1, 2, 3 in rows 3
    // to 5, raising row 3 to 1.5 gives row 4 the step 0.5, and row 5 keeps 1. The caller must have
    // the table's signals blocked.
    double previous = d;
    int direction = r < m ? -1 : 1;
    for (int k = r + direction; k >= 0 && k < table->rowCount(); k += direction) {
        G_SetValue(table, k, kStepColumn, distance(table, k) - previous);
        previous = distance(table, k);
    }
}

void G_UpdateRowFromDistance(QTableWidget* table, int m, int r, double d)
{
    QSignalBlocker blocker(table);
    // The base row's distance stays 0.0, so the row beside it gets a step equal to its distance.
    G_SetValue(table, r, kStepColumn, d - distance(table, neighbour(m, r)));
    G_UpdateDependentSteps(table, m, r, d);
}
} // namespace

ParallelGradingDialog::ParallelGradingDialog(GradingNest const& nest, QWidget* parent)
    : QorDialog(parent), m_form(new ParallelGradingUi), m_medium_index(0)
{
    m_form->setupUi(this);
    QTableWidget* table = m_form->tableDistance;
    QorItemDelegate* delegate = QorItemDelegate::create(table);
    table->setItemDelegateForColumn(kDistanceColumn, delegate);
    table->setItemDelegateForColumn(kStepColumn, delegate);
    QHeaderView* header = table->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft);
    header->setSectionsMovable(true);
    header->setSectionsClickable(false);
    header->resizeSection(kSizeColumn, 100);
    header->resizeSection(kBreakColumn, 120);
    header->resizeSection(kSpecialColumn, 120);
    loadPreviousState();
    // clicked is not emitted when a box is set by code, so both slots are called here to bring the
    // hidden columns in line with the boxes.
    on_checkSpecial_clicked(m_form->checkSpecial->isChecked());
    on_checkStep_clicked(m_form->checkStep->isChecked());

    QListEx<GradingSize> sizes = nest.sizeList();
    // The index is used as a table row, so sizeNumberList() must have the order of sizeList(). It
    // is -1 when the base size is not found.
    int medium = nest.sizeNumberList().indexOf(nest.mediumSize());
    {
        QSignalBlocker blocker(table);
        table->setRowCount(sizes.size());
        for (int r = 0; r < sizes.size(); ++r) {
            bool graded = r != medium;
            QTableWidgetItem* size = textItem(QString::number(sizes[r].number, 10), graded);
            size->setData(Qt::CheckStateRole, graded ? Qt::Checked : Qt::Unchecked);
            table->setItem(r, kSizeColumn, size);
            table->setItem(r, kBreakColumn, textItem(sizes[r].sizeBreak.toString(), graded));
            table->setItem(r, kSpecialColumn, textItem(sizes[r].specials, graded));
            table->setItem(r, kDistanceColumn, lengthItem(graded));
            table->setItem(r, kStepColumn, lengthItem(graded));
        }
    }
    // A nest without its base size has no row to protect: every row stays disabled.
    m_medium_index = medium;
    if (medium < 0) {
        for (int r = 0; r < table->rowCount(); ++r) {
            for (int c = 0; c < table->columnCount(); ++c)
                G_SetFlag(table->item(r, c), false, false);
        }
        m_form->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    }
    on_tableDistance_itemSelectionChanged();
}

ParallelGradingDialog::~ParallelGradingDialog() {}

QMap<SizeNumber, double> ParallelGradingDialog::distances() const
{
    QMap<SizeNumber, double> result;
    QTableWidget const* table = m_form->tableDistance;
    // With no base row the loop ends at once and the map is empty.
    for (int r = 0; r < table->rowCount() && m_medium_index >= 0; ++r) {
        QTableWidgetItem const* size = table->item(r, kSizeColumn);
        if (r == m_medium_index || !size || size->checkState() != Qt::Checked)
            continue;
        result.insert(SizeNumber(size->text().toInt(nullptr, 10)), distance(table, r));
    }
    return result;
}

bool ParallelGradingDialog::calculateExtremities() const
{
    return m_form->checkCalculate->isChecked();
}

void ParallelGradingDialog::on_checkSpecial_clicked(bool checked)
{
    m_form->tableDistance->setColumnHidden(kBreakColumn, checked);
    m_form->tableDistance->setColumnHidden(kSpecialColumn, !checked);
}

void ParallelGradingDialog::on_checkStep_clicked(bool checked)
{
    m_form->tableDistance->setColumnHidden(kDistanceColumn, checked);
    m_form->tableDistance->setColumnHidden(kStepColumn, !checked);
}

bool ParallelGradingDialog::anySelectedUnchecked() const
{
    QTableWidget const* table = m_form->tableDistance;
    for (QTableWidgetItem const* item : table->selectedItems()) {
        int r = item->row();
        if (r != m_medium_index && table->item(r, kSizeColumn)->checkState() == Qt::Unchecked)
            return true;
    }
    return false;
}

// A mixed selection offers Check, so that one click brings its rows to the same state. With no row
// but the base one selected, the button is disabled and keeps its last text.
void ParallelGradingDialog::on_tableDistance_itemSelectionChanged()
{
    QPushButton* button = m_form->buttonCheck;
    if (anySelectedUnchecked()) {
        button->setEnabled(true);
        button->setText(tr("Check"));
        return;
    }
    bool any = false;
    for (QTableWidgetItem const* item : m_form->tableDistance->selectedItems())
        any = any || item->row() != m_medium_index;
    button->setEnabled(any);
    if (any)
        button->setText(tr("Uncheck"));
}

void ParallelGradingDialog::on_buttonCheck_clicked()
{
    QTableWidget* table = m_form->tableDistance;
    // Chosen once, before any row changes: asked again inside the loop, the answer would flip as
    // soon as the last unchecked row was checked.
    Qt::CheckState state = anySelectedUnchecked() ? Qt::Checked : Qt::Unchecked;
    {
        QSignalBlocker blocker(table);
        for (QTableWidgetItem const* item : table->selectedItems()) {
            if (item->row() != m_medium_index)
                table->item(item->row(), kSizeColumn)->setCheckState(state);
        }
    }
    on_tableDistance_itemSelectionChanged();
}

QList<int> ParallelGradingDialog::rowsOutward(int row) const
{
    QList<int> rows;
    int direction = row < m_medium_index ? -1 : 1;
    for (int k = row; k >= 0 && k < m_form->tableDistance->rowCount(); k += direction)
        rows.append(k);
    return rows;
}

void ParallelGradingDialog::on_tableDistance_cellChanged(int row, int column)
{
    if (column == kSizeColumn)
        on_tableDistance_itemSelectionChanged();
    if (column != kDistanceColumn && column != kStepColumn)
        return;
    QTableWidget* table = m_form->tableDistance;
    int m = m_medium_index;
    if (m < 0)
        return;
    double v = G_GetValue(table, row, column);
    // The edited cell counts as selected, so that what it shows always reaches the rows.
    QList<int> edited;
    for (QTableWidgetItem const* item : table->selectedItems()) {
        if (item->column() == column && item->row() != m && !edited.contains(item->row()))
            edited.append(item->row());
    }
    if (row != m && !edited.contains(row))
        edited.append(row);
    if (edited.isEmpty())
        return;
    // Above the base row from it upward, then below it downward: each row after its neighbour.
    std::sort(edited.begin(), edited.end(), [m](int a, int b) {
        // With m = 2, rows 5, 0, 1, 3 become 1, 0, 3, 5.
        bool aboveA = a < m;
        bool aboveB = b < m;
        if (aboveA != aboveB)
            return aboveA;
        return aboveA ? a > b : a < b;
    });
    {
        QSignalBlocker blocker(table);
        for (int r : edited)
            G_SetValue(table, r, column, v);
    }
    // A single edited step shifts the rows beyond it, which keep their own steps: with m = 2 and
    // steps of 1 in rows 3 to 5, a step of 1.5 in row 3 moves them to 1.5, 2.5 and 3.5. With
    // several rows edited only their own distances change: 1.5 in rows 3 and 4 gives 1.5 and 3,
    // and row 5 stays at 3 while its step becomes 0.
    QList<int> recomputed = column == kStepColumn && edited.size() == 1 ? rowsOutward(edited.first()) : edited;
    for (int r : recomputed) {
        if (column == kDistanceColumn) {
            G_UpdateRowFromDistance(table, m, r, distance(table, r));
        } else {
            QSignalBlocker blocker(table);
            // Reads the neighbour's distance after any change this loop made to it, hence the
            // outward order.
            double d = G_GetValue(table, r, kStepColumn) + distance(table, neighbour(m, r));
            G_SetValue(table, r, kDistanceColumn, d);
        }
    }
    if (column == kStepColumn) {
        QSignalBlocker blocker(table);
        for (int r : recomputed)
            G_UpdateDependentSteps(table, m, r, distance(table, r));
    }
}

} // namespace QorSystem
