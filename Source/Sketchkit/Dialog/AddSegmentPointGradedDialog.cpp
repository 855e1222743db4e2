/*
 * Runs the dialog that takes a new point's distance per size, leaving the table work to a
 * GradedSizeTable. The constructor builds the form, wraps its table and fills it from the nest and
 * the segment lengths. After that the slots pass edits, selection changes and pastes on to that
 * helper, and inputDistances reads the result back from it.
 */
#include "Dialog/AddSegmentPointGradedDialog.h"
#include "Dialog/GradedSizeTable.h"

#include "ui_AddPointToSegmentGraded.h"

#include <QorCore/QorApplication.h>
#include <Shapebase/GradingNest.h>


namespace QorSystem {

class AddSegmentPointGradedDialog::AddSegmentPointGradedUi : public Ui_AddPointToSegmentGraded
{
};

namespace {
const int kDistanceColumn = 4;
const int kSectionSize = 70;
} // namespace

AddSegmentPointGradedDialog::AddSegmentPointGradedDialog(GradingNest const& nest, QListEx<double> const& lengths,
                                                         QWidget* parent)
    : QorDialog(parent), m_form(new AddSegmentPointGradedUi)
{
    m_form->setupUi(this);
    m_table.reset(new GradedSizeTable(m_form->tableLengths, kDistanceColumn));
    m_table->setUp(kSectionSize, m_form->buttonPaste);
    loadPreviousState();
    // Restored check states do not emit clicked, so the slot is called by hand to bring the table
    // in line with the box.
    on_checkSpecial_clicked(m_form->checkSpecial->isChecked());
    m_table->fill(nest, lengths, true);
    on_tableLengths_itemSelectionChanged();
}

AddSegmentPointGradedDialog::~AddSegmentPointGradedDialog() {}

QListEx<double> AddSegmentPointGradedDialog::inputDistances() const
{
    return m_table->values();
}

void AddSegmentPointGradedDialog::on_checkSpecial_clicked(bool checked)
{
    if (m_table)
        m_table->showSpecial(checked);
}

void AddSegmentPointGradedDialog::on_tableLengths_cellChanged(int row, int column)
{
    // setupUi connects the on_ slots by name before m_table is created, so a signal arriving that
    // early must be ignored.
    if (m_table)
        m_table->cellEdited(row, column);
}

void AddSegmentPointGradedDialog::on_tableLengths_itemSelectionChanged()
{
    if (m_table)
        m_form->buttonPaste->setEnabled(m_table->updatePasteState(*QorApplication::instance()->clipboard()));
}

void AddSegmentPointGradedDialog::on_buttonPaste_clicked()
{
    if (m_table)
        m_table->paste();
}

} // namespace QorSystem
