/*
 * Builds the length table once, in the constructor, through a GradedSizeTable laid over the form's
 * table widget; later slots only switch the special display, judge the selection or copy. Each
 * selection change decides whether the copy button is enabled. The button and Ctrl+C both end in
 * the copy slot, which relies on that decision and does not check the columns again.
 */
#include "Dialog/SelectionLengthsDialog.h"
#include "Dialog/GradedSizeTable.h"

#include "ui_GradedSelectionLengths.h"

#include <QorCore/QorApplication.h>
#include <QorCore/QorLocale.h>
#include <Shapebase/GradingNest.h>

#include <QKeySequence>
#include <QShortcut>

namespace QorSystem {

class SelectionLengthsDialog::GradedSelectionLengthsUi : public Ui_GradedSelectionLengths
{
};

namespace {
const int kLengthColumn = 3;
const int kSectionSize = 80;
} // namespace

SelectionLengthsDialog::SelectionLengthsDialog(GradingNest const& nest, QListEx<double> const& lengths,
                                               QWidget* parent)
    : QorDialog(parent), m_form(new GradedSelectionLengthsUi)
{
    m_form->setupUi(this);
    QShortcut* copy = new QShortcut(QKeySequence(Qt::CTRL + Qt::Key_C), this);
    copy->setContext(Qt::WindowShortcut);
    // A disabled button ignores click(), so the shortcut obeys the same one-column rule as the
    // button.
    connect(copy, &QShortcut::activated, m_form->buttonCopy, &QAbstractButton::click);
    m_table.reset(new GradedSizeTable(m_form->tableLengths, kLengthColumn));
    m_table->setUp(kSectionSize, nullptr);
    loadPreviousState();
    // Setting a check box from code emits no clicked signal, so the slot is run by hand.
    on_checkSpecial_clicked(m_form->checkSpecial->isChecked());
    m_table->fill(nest, lengths, false);
    on_tableLengths_itemSelectionChanged();
}

SelectionLengthsDialog::~SelectionLengthsDialog() {}

void SelectionLengthsDialog::on_checkSpecial_clicked(bool checked)
{
    m_table->showSpecial(checked);
}

void SelectionLengthsDialog::on_tableLengths_itemSelectionChanged()
{
    // setupUi connects this slot by name before the constructor creates m_table.
    if (!m_table)
        return;
    QList<QTableWidgetItem*> selected = m_form->tableLengths->selectedItems();
    bool oneColumn = !selected.isEmpty();
    for (QTableWidgetItem const* item : selected)
        oneColumn = oneColumn && item->column() == selected.first()->column();
    m_form->buttonCopy->setEnabled(oneColumn && m_table->isValueColumn(selected.first()->column()));
}

void SelectionLengthsDialog::on_buttonCopy_clicked()
{
    QorLocale locale;
    QStringList texts;
    for (QTableWidgetItem const* item : m_form->tableLengths->selectedItems())
        texts << locale.formatLength(G_GetValue(item), QorLocale::Options(2));
    QorApplication::instance()->clipboard()->setText(texts.join(QStringLiteral("\r\n")));
}

} // namespace QorSystem
