/*
 * Fills a list with the frame set names it is given and reads the choice back from the selected
 * items, so the form holds the only copy of the selection.
 */
#include "FrameExportDialog.h"

#include "ui_FrameExport.h"

#include <QListWidgetItem>

namespace QorSystem {

class FrameExportDialog::FrameExportUi : public Ui_FrameExport
{
};

FrameExportDialog::FrameExportDialog(QStringList const& sets, QWidget* parent)
    : QorDialog(parent), m_form(new FrameExportUi)
{
    // Checked in debug builds only; a release build goes on with an empty list.
    Q_ASSERT_X(!sets.empty(), "FrameExportDialog", "not sets.empty()");
    m_form->setupUi(this);
    m_form->listSets->addItems(sets);
}

FrameExportDialog::~FrameExportDialog() {}

QStringList FrameExportDialog::selectedSets() const
{
    QStringList names;
    for (QListWidgetItem const* item : m_form->listSets->selectedItems())
        names << item->text();
    return names;
}

void FrameExportDialog::on_buttonSelectAll_clicked()
{
    m_form->listSets->selectAll();
}

} // namespace QorSystem
