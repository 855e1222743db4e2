/*
 * Lets the user enter one offset per point, as X and Y or as distance and angle, in a table that
 * is itself the only store of the values. An edit reaches on_tableOffset_cellChanged, which copies
 * the value to the selected rows of that column and has updateRow recompute the other pair of
 * each. offsets() reads X and Y straight from the cells, so both pairs must agree after an edit.
 * Cells are written with the table's signals blocked, or the writes would come back as edits.
 */
#include "Dialog/IrregularScaleDialog.h"

#include "ui_IrregularScale.h"

#include <QorCore/Angle.h>
#include <QorCore/Length.h>
#include <QorCore/QorItemDelegate.h>

#include <QHeaderView>
#include <QSignalBlocker>

namespace QorSystem {

class IrregularScaleDialog::IrregularScaleUi : public Ui_IrregularScale
{
};

namespace {
const int kNumberColumn = 0;
const int kXColumn = 1;
const int kYColumn = 2;
const int kDistanceColumn = 3;
const int kAngleColumn = 4;

// The column's value: an Angle in the angle column, a Length in the others; 0.0 for a cell
// holding anything else.
double G_GetValue(QTableWidget const* table, int row, int column)
{
    QTableWidgetItem const* item = table->item(row, column);
    QVariant value = item ? item->data(Qt::DisplayRole) : QVariant();
    if (column == kAngleColumn)
        return value.userType() == Angle::registerMetaType() ? value.value<Angle>().value() : 0.0;
    return value.userType() == Length::registerMetaType() ? value.value<Length>().value() : 0.0;
}

// The type stored must be the one G_GetValue tests for in that column; a plain double would read
// back as 0.0.
QVariant cellValue(int column, double value)
{
    return column == kAngleColumn ? QVariant::fromValue(Angle(value)) : QVariant::fromValue(Length(value));
}

void G_SetValue(QTableWidget* table, int row, int column, double value)
{
    QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    item->setData(Qt::DisplayRole, cellValue(column, value));
}

// Distance and angle from X and Y, or X and Y from distance and angle.
void updateRow(QTableWidget* table, int row, int column)
{
    QSignalBlocker blocker(table);
    // Only the pair that was not edited is written, so the typed cell keeps its value. X 3 and Y 4
    // give distance 5; a distance of 10 typed afterwards keeps the angle and gives X 6 and Y 8.
    if (column == kXColumn || column == kYColumn) {
        GeoPoint2D offset(G_GetValue(table, row, kXColumn), G_GetValue(table, row, kYColumn));
        G_SetValue(table, row, kDistanceColumn, offset.module());
        G_SetValue(table, row, kAngleColumn, offset.angle());
    } else {
        GeoPoint2D offset = GeoPoint2D(G_GetValue(table, row, kDistanceColumn), 0.0)
                                .rotated(G_GetValue(table, row, kAngleColumn), GeoPoint2D::origin());
        G_SetValue(table, row, kXColumn, offset.x());
        G_SetValue(table, row, kYColumn, offset.y());
    }
}
} // namespace

IrregularScaleDialog::IrregularScaleDialog(int pointCount, QWidget* parent)
    : QorDialog(parent), m_form(new IrregularScaleUi)
{
    m_form->setupUi(this);
    QTableWidget* table = m_form->tableOffset;
    QHeaderView* header = table->horizontalHeader();
    // Moving a section changes its visual place only; the column constants are logical indexes and
    // stay valid.
    header->setSectionsMovable(true);
    header->setSectionsClickable(false);
    header->resizeSection(kNumberColumn, 50);
    header->setDefaultAlignment(Qt::AlignLeft);
    QorItemDelegate* delegate = QorItemDelegate::create(table);
    for (int column = kXColumn; column <= kAngleColumn; ++column)
        table->setItemDelegateForColumn(column, delegate);
    // setupUi has already connected the slots by name, so filling the table unblocked would run
    // the edit slot.
    QSignalBlocker blocker(table);
    table->setRowCount(pointCount > 0 ? pointCount : 0);
    for (int r = 0; r < table->rowCount(); ++r) {
        QTableWidgetItem* number = new QTableWidgetItem(QString::number(r + 1, 10));
        number->setFlags(number->flags() & ~Qt::ItemIsEditable);
        table->setItem(r, kNumberColumn, number);
        for (int column = kXColumn; column <= kAngleColumn; ++column)
            G_SetValue(table, r, column, 0.0);
    }
}

// Defined here, where IrregularScaleUi is complete, as scoped_ptr needs the full type to delete
// it.
IrregularScaleDialog::~IrregularScaleDialog() {}

QListEx<GeoPoint2D> IrregularScaleDialog::offsets() const
{
    QListEx<GeoPoint2D> result;
    for (int r = 0; r < m_form->tableOffset->rowCount(); ++r)
        result.append(GeoPoint2D(G_GetValue(m_form->tableOffset, r, kXColumn), G_GetValue(m_form->tableOffset, r, kYColumn)));
    return result;
}

bool IrregularScaleDialog::permanent() const
{
    return m_form->checkPermanent->isChecked();
}

void IrregularScaleDialog::on_tableOffset_cellChanged(int row, int column)
{
    if (column < kXColumn || column > kAngleColumn)
        return;
    QTableWidget* table = m_form->tableOffset;
    double value = G_GetValue(table, row, column);
    // The edited cell counts as selected, so that its row always follows what it shows.
    QList<int> rows;
    for (QTableWidgetItem const* item : table->selectedItems()) {
        if (item->column() == column && !rows.contains(item->row()))
            rows.append(item->row());
    }
    if (!rows.contains(row))
        rows.append(row);
    // Each row takes the value but keeps its own partner cell: X 3 typed with rows holding Y 4 and
    // Y 0 selected gives distances 5 and 3.
    for (int r : rows) {
        {
            QSignalBlocker blocker(table);
            G_SetValue(table, r, column, value);
        }
        updateRow(table, r, column);
    }
}

} // namespace QorSystem
