#pragma once

#include <QorCore/QListEx.h>

#include <QList>
#include <QString>

#include <utility>

class QAbstractButton;
class QTableWidget;
class QTableWidgetItem;

namespace QorSystem {

class GradingNest;
class GradingSize;
class QorClipboard;

// Cells that hold a Length (centimetres) in their display role.
void G_SetValue(QTableWidgetItem* item, double value);
void G_SetValue(QTableWidget* table, int row, int column, double value);
// A cell's Length; 0.0 for a cell that holds anything else, or no cell.
double G_GetValue(QTableWidgetItem const* item);
double G_GetValue(QTableWidget const* table, int row, int column);
// New cells: a read-only text, a Length (editable or not).
QTableWidgetItem* readOnlyItem(QString const& text);
QTableWidgetItem* lengthItem(double value, bool editable);
// The read-only "Size", "Break" and "Special" cells of a row.
void setSizeCells(QTableWidget* table, int row, GradingSize const& size);

// The per-size table of the graded dialogs: one row per size, the columns "Size", "Break" and
// "Special", read-only reference columns, then the value V with its "Difference" D (V less the
// base size's V) and "Step" S (V less the V of the next size toward the base). Editing one of
// V, D and S keeps the other two consistent; the base row's D and S stay 0.
class GradedSizeTable
{
public:
    // V is `valueColumn`, D and S the two columns after it.
    GradedSizeTable(QTableWidget* table, int valueColumn);

    QTableWidget* table() const { return m_table; }
    int valueColumn() const { return m_value; }
    int differenceColumn() const { return m_value + 1; }
    int stepColumn() const { return m_value + 2; }
    bool isValueColumn(int column) const { return column >= m_value && column <= stepColumn(); }
    int medium() const { return m_medium; }
    // The next row toward the base row.
    int neighbour(int row) const { return row < m_medium ? row + 1 : row - 1; }

    // Header look, the Length delegate on the columns from the first reference column to S,
    // and Ctrl+V on the table's window for the paste button (when there is one).
    void setUp(int sectionSize, QAbstractButton* pasteButton);
    // "Show Special": the special texts in place of the breaks, or the breaks.
    void showSpecial(bool special);

    // One row per size. Editable: the reference column (3) holds the lengths and V, D, S start
    // at 0, editable but for the base row's D and S. Otherwise V holds the lengths and D and S
    // follow from them. Answers the base row; the nest must hold its base size and one length
    // per size.
    int fill(GradingNest const& nest, QListEx<double> const& lengths, bool editable);
    // V of every row, first to last.
    QListEx<double> values() const;
    // Writes V of every row, outward from the base row, with D and S following.
    void setValues(QListEx<double> const& values);

    // The recalculation rules.
    void updateDependentSteps(int row, double value);
    void updateRowFromValue(int row, double value);
    void updateEdited(int column, QList<QTableWidgetItem*> const& cells);
    // A typed cell: its value goes to every selected cell of its column, then the rules run.
    void cellEdited(int row, int column);

    // The paste state of the selection, refilling the paste buffer from the clipboard: true
    // when the selection lies in one of V, D and S, every clipboard string is a length, the
    // count fits (one value, or one per selected cell) and a D or S value meant for the base
    // row is 0.
    bool updatePasteState(QorClipboard const& clipboard);
    // The buffer's values for the selected cells of one value column, as (row, value) pairs in
    // increasing row order (the first value to the topmost row; one value goes to every cell);
    // empty when the selection or the buffer does not fit. `column` receives the column.
    QList<std::pair<int, double>> pasteValues(int* column) const;
    // Pastes the buffer into the selected cells and runs the rules.
    void paste();
    QListEx<double> const& pasteBuffer() const { return m_buffer; }

private:
    // The selected rows of the one selected column, in increasing order; false when the
    // selection spans several columns or none.
    bool selectedRows(int* column, QList<int>* rows) const;
    // Rows from `row` away from the base row, `row` itself not included.
    QList<int> rowsBeyond(int row) const;
    QList<int> outwardOrder() const;

    QTableWidget* m_table;
    int m_value;
    int m_medium;
    QListEx<double> m_buffer;
};

} // namespace QorSystem
