/*
 * Keeps a table of sizes in which a row's value, its difference from the base row and its step
 * from the neighbouring row agree. fill must run first, since it finds the base row and makes the
 * cells. Typed cells enter through cellEdited, clipboard text through updatePasteState and then
 * paste; both write the raw cells and hand them to updateEdited, which derives the other two
 * columns. Rows are handled outward from the base row, because a step depends on the row nearer to
 * it. Table signals are blocked during these writes, so they do not come back as new edits.
 */
#include "Dialog/GradedSizeTable.h"

#include <QorCore/AssertionError.h>
#include <QorCore/Length.h>
#include <QorCore/QorClipboard.h>
#include <QorCore/QorItemDelegate.h>
#include <QorCore/QorLocale.h>
#include <Shapebase/GradingNest.h>

#include <QAbstractButton>
#include <QHeaderView>
#include <QSet>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace QorSystem {

namespace {
const int kSizeColumn = 0;
const int kBreakColumn = 1;
const int kSpecialColumn = 2;
const int kFirstReferenceColumn = 3;
const double kZero = 1e-12;

} // namespace

QTableWidgetItem* readOnlyItem(QString const& text)
{
    QTableWidgetItem* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QTableWidgetItem* lengthItem(double value, bool editable)
{
    QTableWidgetItem* item = new QTableWidgetItem;
    G_SetValue(item, value);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

void setSizeCells(QTableWidget* table, int row, GradingSize const& size)
{
    table->setItem(row, kSizeColumn, readOnlyItem(QString::number(size.number, 10)));
    table->setItem(row, kBreakColumn, readOnlyItem(size.sizeBreak.toString()));
    table->setItem(row, kSpecialColumn, readOnlyItem(size.specials));
}

// The type is registered first so that G_GetValue can recognise it by its id. A table item shares
// one value between its display and edit roles, so the edit role returns this number too.
void G_SetValue(QTableWidgetItem* item, double value)
{
    Length::registerMetaType();
    item->setData(Qt::DisplayRole, QVariant::fromValue(Length(value)));
}

void G_SetValue(QTableWidget* table, int row, int column, double value)
{
    QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    G_SetValue(item, value);
}

double G_GetValue(QTableWidgetItem const* item)
{
    if (!item)
        return 0.0;
    QVariant data = item->data(Qt::DisplayRole);
    return data.userType() == Length::registerMetaType() ? data.value<Length>().value() : 0.0;
}

double G_GetValue(QTableWidget const* table, int row, int column)
{
    return G_GetValue(table->item(row, column));
}

GradedSizeTable::GradedSizeTable(QTableWidget* table, int valueColumn)
    : m_table(table), m_value(valueColumn), m_medium(-1)
{
}

void GradedSizeTable::setUp(int sectionSize, QAbstractButton* pasteButton)
{
    if (pasteButton) {
        // The shortcut works through click, which does nothing on a disabled button, so disabling
        // the button also turns off Ctrl+V.
        QShortcut* paste = new QShortcut(QKeySequence(Qt::CTRL + Qt::Key_V), m_table->window());
        paste->setContext(Qt::WindowShortcut);
        QObject::connect(paste, &QShortcut::activated, pasteButton, &QAbstractButton::click);
    }
    QHeaderView* header = m_table->horizontalHeader();
    header->setDefaultSectionSize(sectionSize);
    header->setDefaultAlignment(Qt::AlignLeft);
    // Moving a section changes only its place on the screen; items keep their logical column, so
    // the column constants stay valid.
    header->setSectionsMovable(true);
    header->setSectionsClickable(false);
    header->resizeSection(kSizeColumn, 50);
    header->resizeSection(kBreakColumn, 100);
    header->resizeSection(kSpecialColumn, 100);
    QorItemDelegate* delegate = QorItemDelegate::create(m_table);
    for (int column = kFirstReferenceColumn; column <= stepColumn(); ++column)
        m_table->setItemDelegateForColumn(column, delegate);
}

void GradedSizeTable::showSpecial(bool special)
{
    m_table->setColumnHidden(kBreakColumn, special);
    m_table->setColumnHidden(kSpecialColumn, !special);
}

int GradedSizeTable::fill(GradingNest const& nest, QListEx<double> const& lengths, bool editable)
{
    QListEx<GradingSize> sizes = nest.sizeList();
    QOR_CHECK_TEXT(sizes.size() == lengths.size(), "sizes.size() == lengths.size()");
    int rows = std::min(sizes.size(), lengths.size());
    // The base row must be known before the cells are made, since an editable table leaves that
    // row's difference and step read-only and setValues starts from it.
    m_medium = nest.sizeNumberList().indexOf(nest.mediumSize());
    {
        QSignalBlocker blocker(m_table);
        m_table->setRowCount(rows);
        for (int i = 0; i < rows; ++i) {
            setSizeCells(m_table, i, sizes[i]);
            if (editable) {
                m_table->setItem(i, kFirstReferenceColumn, lengthItem(lengths[i], false));
                for (int column = m_value; column <= stepColumn(); ++column)
                    m_table->setItem(i, column, lengthItem(0.0, column == m_value || i != m_medium));
            } else {
                for (int column = m_value; column <= stepColumn(); ++column)
                    m_table->setItem(i, column, lengthItem(0.0, true));
            }
        }
    }
    QOR_CHECK_TEXT(m_medium >= 0, "m_medium_index >= 0");
    if (!editable && m_medium >= 0)
        setValues(lengths);
    return m_medium;
}

QListEx<double> GradedSizeTable::values() const
{
    QListEx<double> result;
    for (int row = 0; row < m_table->rowCount(); ++row)
        result.append(G_GetValue(m_table, row, m_value));
    return result;
}

void GradedSizeTable::setValues(QListEx<double> const& values)
{
    QOR_CHECK_TEXT(values.size() == m_table->rowCount(), "lengths.size() == table->rowCount()");
    QSignalBlocker blocker(m_table);
    // Going outward means that the neighbour's new value is already in place when a row's step is
    // taken from it. An unset base row gives an empty order, so nothing is written.
    for (int row : outwardOrder()) {
        if (row >= values.size())
            continue;
        G_SetValue(m_table, row, m_value, values[row]);
        updateRowFromValue(row, values[row]);
    }
}

QList<int> GradedSizeTable::rowsBeyond(int row) const
{
    QList<int> rows;
    // With five rows and base row 2, row 3 gives 4 and row 1 gives 0. The base row itself gives
    // only the rows below it, so code that changes the base value has to deal with both sides.
    if (row >= m_medium)
        for (int k = row + 1; k < m_table->rowCount(); ++k)
            rows << k;
    else
        for (int k = row - 1; k >= 0; --k)
            rows << k;
    return rows;
}

// The base row, the rows above it upward, then the rows below it downward.
QList<int> GradedSizeTable::outwardOrder() const
{
    QList<int> rows;
    if (m_medium < 0)
        return rows;
    for (int k = m_medium; k >= 0; --k)
        rows << k;
    for (int k = m_medium + 1; k < m_table->rowCount(); ++k)
        rows << k;
    return rows;
}

void GradedSizeTable::updateDependentSteps(int row, double value)
{
    // Values stay as they are and only steps change. With values 10, 12, 15 from the base down,
    // setting the second to 13 turns the third row's step from 3 into 2.
    double previous = value;
    for (int k : rowsBeyond(row)) {
        double v = G_GetValue(m_table, k, m_value);
        G_SetValue(m_table, k, stepColumn(), v - previous);
        previous = v;
    }
}

void GradedSizeTable::updateRowFromValue(int row, double value)
{
    QSignalBlocker blocker(m_table);
    // A new base value changes the difference of every other row, so each is worked out again from
    // its own cell. The base value must already be in its cell, because it is read from there. The
    // recursion goes one level deep, as the base row is left out.
    if (row == m_medium) {
        for (int k = 0; k < m_table->rowCount(); ++k)
            if (k != m_medium)
                updateRowFromValue(k, G_GetValue(m_table, k, m_value));
        return;
    }
    G_SetValue(m_table, row, differenceColumn(), value - G_GetValue(m_table, m_medium, m_value));
    G_SetValue(m_table, row, stepColumn(), value - G_GetValue(m_table, neighbour(row), m_value));
    updateDependentSteps(row, value);
}

void GradedSizeTable::updateEdited(int column, QList<QTableWidgetItem*> const& cells)
{
    if (cells.isEmpty() || m_medium < 0)
        return;
    QSet<int> edited;
    for (QTableWidgetItem const* cell : cells)
        if (cell && cell->column() == column)
            edited.insert(cell->row());
    QList<int> rows;
    for (int row : outwardOrder())
        if (edited.contains(row))
            rows << row;
    // A single edited step moves the rows beyond it and keeps their steps: with values 10, 12, 15
    // and the second row's step raised from 2 to 4, they become 10, 14, 17. When several steps are
    // edited, only the edited rows get new values.
    if (column == stepColumn() && rows.size() == 1) {
        int row = rows.first();
        rows.clear();
        if (row != m_medium)
            rows = QList<int>{row} + rowsBeyond(row);
    }
    QSignalBlocker blocker(m_table);
    for (int row : rows) {
        if (column == m_value) {
            updateRowFromValue(row, G_GetValue(m_table, row, m_value));
            continue;
        }
        if (row == m_medium)
            continue;
        double base = G_GetValue(m_table, m_medium, m_value);
        double next = G_GetValue(m_table, neighbour(row), m_value);
        if (column == differenceColumn()) {
            double v = G_GetValue(m_table, row, column) + base;
            G_SetValue(m_table, row, m_value, v);
            G_SetValue(m_table, row, stepColumn(), v - next);
            updateDependentSteps(row, v);
        } else {
            double v = G_GetValue(m_table, row, column) + next;
            G_SetValue(m_table, row, m_value, v);
            G_SetValue(m_table, row, differenceColumn(), v - base);
        }
    }
    // Rows beyond the edited ones may have kept their values while a neighbour moved, so their
    // steps are taken again once the values are final.
    if (column == stepColumn())
        for (int row : rows)
            updateDependentSteps(row, G_GetValue(m_table, row, m_value));
}

void GradedSizeTable::cellEdited(int row, int column)
{
    if (!isValueColumn(column))
        return;
    double value = G_GetValue(m_table, row, column);
    QList<QTableWidgetItem*> written;
    {
        QSignalBlocker blocker(m_table);
        QList<QTableWidgetItem*> targets = m_table->selectedItems();
        if (QTableWidgetItem* edited = m_table->item(row, column))
            if (!targets.contains(edited))
                targets << edited;
        for (QTableWidgetItem* item : targets) {
            // Cells in other columns are passed over, and so are the base row's difference and
            // step: a step of 1 typed over rows 1 to 3 with base row 2 lands in rows 1 and 3.
            if (item->column() != column || (column != m_value && item->row() == m_medium))
                continue;
            G_SetValue(item, value);
            written << item;
        }
    }
    updateEdited(column, written);
}

bool GradedSizeTable::selectedRows(int* column, QList<int>* rows) const
{
    QSet<int> columns;
    QSet<int> rowSet;
    for (QTableWidgetItem const* item : m_table->selectedItems()) {
        columns.insert(item->column());
        rowSet.insert(item->row());
    }
    if (columns.size() != 1)
        return false;
    *column = *columns.begin();
    *rows = rowSet.values();
    // QSet has no order, and pasting matches the buffer to the rows by position.
    std::sort(rows->begin(), rows->end());
    return true;
}

bool GradedSizeTable::updatePasteState(QorClipboard const& clipboard)
{
    int column = -1;
    QList<int> rows;
    if (!selectedRows(&column, &rows) || !isValueColumn(column))
        return false;
    QListEx<QListEx<QString>> matrix = clipboard.getStringMatrix();
    if (matrix.isEmpty())
        return true;
    // Every string of the text in reading order: a copied line or a copied column alike.
    m_buffer.clear();
    QorLocale locale;
    for (QListEx<QString> const& line : matrix) {
        for (QString const& text : line) {
            QorLocale::ParseResult parsed = locale.parseLength(text);
            // One string that is no length empties the buffer, so pasteValues yields nothing
            // instead of a part of the text.
            if (!parsed.acceptable) {
                m_buffer.clear();
                return false;
            }
            m_buffer.append(parsed.value);
        }
    }
    if (m_buffer.size() != 1 && m_buffer.size() != rows.size())
        return false;
    // The buffer entry that would land on the base row must be zero: with rows 1, 2, 3 selected
    // and base row 2, the second value is tested. A single value goes to every row, so it is
    // tested itself.
    int mediumRank = rows.indexOf(m_medium);
    if (column != m_value && mediumRank >= 0) {
        double meant = m_buffer.size() > 1 ? m_buffer.value(mediumRank, 1.0) : m_buffer.first();
        return std::fabs(meant) <= kZero;
    }
    return true;
}

QList<std::pair<int, double>> GradedSizeTable::pasteValues(int* column) const
{
    QList<std::pair<int, double>> values;
    QList<int> rows;
    if (!selectedRows(column, &rows) || !isValueColumn(*column) || m_buffer.isEmpty())
        return values;
    // Checked again because the selection may have changed since updatePasteState filled the
    // buffer.
    if (m_buffer.size() != 1 && m_buffer.size() != rows.size())
        return values;
    for (int i = 0; i < rows.size(); ++i)
        values << std::make_pair(rows[i], m_buffer.size() == 1 ? m_buffer.first() : m_buffer[i]);
    return values;
}

void GradedSizeTable::paste()
{
    int column = -1;
    QList<std::pair<int, double>> values = pasteValues(&column);
    QList<QTableWidgetItem*> written;
    {
        QSignalBlocker blocker(m_table);
        // The cells are all written before updateEdited runs, since its rules read neighbouring
        // rows and must find the pasted values there.
        for (std::pair<int, double> const& value : values) {
            if (column != m_value && value.first == m_medium)
                continue;
            G_SetValue(m_table, value.first, column, value.second);
            written << m_table->item(value.first, column);
        }
    }
    updateEdited(column, written);
}

} // namespace QorSystem
