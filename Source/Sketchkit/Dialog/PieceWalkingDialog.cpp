/*
 * Shows two lengths and their difference A - B for each size and lets the user change them. The
 * lists lengthsA and lengthsB hold the accepted values and the table displays them:
 * on_tableLength_itemChanged passes a typed value to updateValue, which stores it or restores the
 * cell, and then repeats it for the other selected cells of the column. With one side locked, a
 * new difference moves the other. The result is read through param(), keepPiecePosition() and the
 * two adjusted length lists.
 */
#include "Dialog/PieceWalkingDialog.h"
#include "Dialog/GradedSizeTable.h"

#include "ui_PieceWalking.h"

#include <QorCore/AssertionError.h>
#include <QorCore/Length.h>
#include <QorCore/QorItemDelegate.h>
#include <Shapebase/GradingNest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QSettings>

namespace QorSystem {

namespace {
const char* const kSpecialKey = "panels/PieceWalking/checkSpecial";
const int kSizeColumn = 0;
const int kBreakColumn = 1;
const int kSpecialColumn = 2;
const int kColumnA = 3;
const int kColumnB = 4;
const int kDifferenceColumn = 5;
const double kTiny = 1e-12;

// A positive Length, or nothing.
bool positiveLength(QVariant const& value, double* length)
{
    if (value.userType() != Length::registerMetaType())
        return false;
    *length = value.value<Length>().value();
    return *length > kTiny;
}

// Unlike positiveLength this takes zero and negative values, as a difference may be either; a
// value of another type counts as 0.0.
double lengthOf(QVariant const& value)
{
    return value.userType() == Length::registerMetaType() ? value.value<Length>().value() : 0.0;
}
} // namespace

class PieceWalkingDialog::PieceWalkingUi : public Ui_PieceWalking
{
public:
    // Both lists are indexed by table row and need an entry for each row.
    QListEx<double> lengthsA;
    QListEx<double> lengthsB;
    bool lockedA = false;
    bool lockedB = false;

    // Hides the base class function, which is not virtual, so it has to be called through
    // PieceWalkingUi.
    void setupUi(QDialog* dialog)
    {
        Ui_PieceWalking::setupUi(dialog);
        QHeaderView* header = tableLength->horizontalHeader();
        header->resizeSection(kSizeColumn, 50);
        header->setDefaultAlignment(Qt::AlignLeft);
        QorItemDelegate* delegate = QorItemDelegate::create(tableLength);
        for (int column = kColumnA; column <= kDifferenceColumn; ++column)
            tableLength->setItemDelegateForColumn(column, delegate);
    }

    void showDifference(int row)
    {
        G_SetValue(tableLength, row, kDifferenceColumn, lengthsA[row] - lengthsB[row]);
    }

    // Takes a typed value into the row's lists; false, with the cell shown as before, when
    // the value is refused.
    bool updateValue(QTableWidgetItem* item, QVariant const& value)
    {
        // The cases below write to cells of the row, so the caller must have the table's signals
        // blocked.
        int row = item->row();
        double length = 0.0;
        switch (item->column()) {
        case kColumnA:
        case kColumnB: {
            QListEx<double>& lengths = item->column() == kColumnA ? lengthsA : lengthsB;
            if (!positiveLength(value, &length)) {
                G_SetValue(item, lengths[row]);
                return false;
            }
            lengths[row] = length;
            showDifference(row);
            return true;
        }
        case kDifferenceColumn: {
            double difference = lengthOf(value);
            bool accepted = false;
            // B gives way unless it is locked, then A does. With A 10 and B 8, a difference of 3
            // makes B 7, or A 11 if B is locked; 12 would make B -2, so it is refused and the cell
            // goes back to 2.
            if (!lockedB) {
                double newB = lengthsA[row] - difference;
                accepted = lengthsA[row] > kTiny && newB > kTiny;
                if (accepted) {
                    lengthsB[row] = newB;
                    G_SetValue(tableLength, row, kColumnB, newB);
                }
            } else {
                double newA = lengthsB[row] + difference;
                accepted = newA > kTiny && lengthsB[row] > kTiny;
                if (accepted) {
                    lengthsA[row] = newA;
                    G_SetValue(tableLength, row, kColumnA, newA);
                }
            }
            if (!accepted)
                showDifference(row);
            return accepted;
        }
        default:
            return false;
        }
    }
};

// locked points to two flags, for A and then B. Both length lists must be as long as the list of
// sizes shown.
PieceWalkingDialog::PieceWalkingDialog(GradingNest const& nest, QListEx<double> const& lengthA,
                                       QListEx<double> const& lengthB, bool* locked, QWidget* parent)
    : QorDialog(parent), m_form(new PieceWalkingUi)
{
    m_form->setupUi(this);
    m_form->lengthsA = lengthA;
    m_form->lengthsB = lengthB;
    m_form->lockedA = locked[0];
    m_form->lockedB = locked[1];
    if (m_form->lockedA && m_form->lockedB)
        m_form->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    QListEx<GradingSize> sizes;
    // A single length belongs to the medium size alone; otherwise the lengths follow the order of
    // sizeList().
    if (lengthA.size() != 1)
        sizes = nest.sizeList();
    else
        sizes.append(nest.getSize(nest.mediumSize()));
    {
        QTableWidget* table = m_form->tableLength;
        QSignalBlocker blocker(table);
        QOR_CHECK_TEXT(sizes.size() == lengthA.size() && lengthA.size() == lengthB.size(),
            "sizes.size() == lengthA.size() && lengthA.size() == lengthB.size()");
        // The smallest count keeps the row index inside all three lists.
        int rows = std::min(sizes.size(), std::min(lengthA.size(), lengthB.size()));
        table->setRowCount(rows);
        for (int row = 0; row < rows; ++row) {
            setSizeCells(table, row, sizes[row]);
            table->setItem(row, kColumnA, lengthItem(lengthA[row], !m_form->lockedA));
            table->setItem(row, kColumnB, lengthItem(lengthB[row], !m_form->lockedB));
            // The flag is off only when both sides are locked, as one free side is enough to
            // absorb a new difference.
            table->setItem(row, kDifferenceColumn,
                           lengthItem(lengthA[row] - lengthB[row], !(m_form->lockedA && m_form->lockedB)));
        }
    }
    m_form->checkSpecial->setChecked(QSettings().value(QLatin1String(kSpecialKey), false).toBool());
    on_checkSpecial_clicked(m_form->checkSpecial->isChecked());
    for (QCheckBox* box :
         {m_form->checkNoMoveExtreme, m_form->checkEndPointOnly, m_form->checkXOnly, m_form->checkYOnly})
        connect(box, &QAbstractButton::clicked, this, &PieceWalkingDialog::updateChecksState);
}

PieceWalkingDialog::~PieceWalkingDialog()
{
    // Runs however the dialog was closed, so the column choice is kept after Cancel too.
    QSettings().setValue(QLatin1String(kSpecialKey), m_form->checkSpecial->isChecked());
}

SegmentLengthCommand::Param PieceWalkingDialog::param() const
{
    SegmentLengthCommand::Param param;
    param.byLength = true;
    // The change and the distances stay 0.0; the new lengths per size come from adjustedLengthA()
    // and adjustedLengthB().
    param.lengthChange = 0.0;
    param.distanceX = 0.0;
    param.distanceY = 0.0;
    param.xOnly = m_form->checkXOnly->isChecked();
    param.yOnly = m_form->checkYOnly->isChecked();
    param.keepExtremes = m_form->checkNoMoveExtreme->isChecked();
    param.endPointOnly = m_form->checkEndPointOnly->isChecked();
    return param;
}

bool PieceWalkingDialog::keepPiecePosition() const
{
    return m_form->checkKeepOriginal->isChecked();
}

QListEx<double> PieceWalkingDialog::adjustedLengthA() const
{
    return m_form->lengthsA;
}

QListEx<double> PieceWalkingDialog::adjustedLengthB() const
{
    return m_form->lengthsB;
}

void PieceWalkingDialog::on_checkSpecial_clicked(bool checked)
{
    m_form->tableLength->setColumnHidden(kSpecialColumn, !checked);
    m_form->tableLength->setColumnHidden(kBreakColumn, checked);
}

void PieceWalkingDialog::updateChecksState()
{
    bool noMoveExtreme = m_form->checkNoMoveExtreme->isChecked();
    bool endOnly = m_form->checkEndPointOnly->isChecked();
    bool xOnly = m_form->checkXOnly->isChecked();
    bool yOnly = m_form->checkYOnly->isChecked();
    // Each box depends on the others and never on itself, so a ticked one is not locked by its own
    // tick. checkEndPointOnly goes together with checkXOnly or checkYOnly, while those two exclude
    // each other.
    m_form->checkNoMoveExtreme->setEnabled(!endOnly && !xOnly && !yOnly);
    m_form->checkEndPointOnly->setEnabled(!noMoveExtreme);
    m_form->checkXOnly->setEnabled(!noMoveExtreme && !yOnly);
    m_form->checkYOnly->setEnabled(!noMoveExtreme && !xOnly);
}

void PieceWalkingDialog::on_tableLength_itemChanged(QTableWidgetItem* item)
{
    QTableWidget* table = m_form->tableLength;
    QSignalBlocker blocker(table);
    if (!m_form->updateValue(item, item->data(Qt::DisplayRole)))
        return;
    QVariant value = item->data(Qt::DisplayRole);
    for (QTableWidgetItem* other : table->selectedItems()) {
        if (other == item || other->column() != item->column())
            continue;
        other->setData(Qt::DisplayRole, value);
        // Each row decides for itself: with B free, a difference of 3 suits a row with A 10 but is
        // refused by one with A 2, which then shows its own difference again.
        m_form->updateValue(other, value);
    }
}

} // namespace QorSystem
