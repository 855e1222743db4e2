/*
 * Offers the columns of one format at a time in a source list and collects the picks in a
 * destination list, where each item carries one number that identifies its column across all
 * formats. firstColumnOf() turns a format and row into that number; the constructor does the
 * reverse for the numbers it is given. The destination items are themselves the result, which
 * exportContents() reads back, so no second list has to be kept in step.
 */
#include "TextExportFormatDialog.h"

#include "ui_TextExportFormat.h"

#include <QPushButton>
#include <QorCore/AssertionError.h>

namespace QorSystem {

class TextExportFormatDialog::ExportFormatUi : public Ui_TextExportFormat
{
public:
    // Appends one destination item per name, numbered from `number` on; leaves `number` one
    // past the last item's.
    void addDefaultList(int& number, QStringList const& names)
    {
        for (QString const& name : names)
            addDestination(name, number++);
    }

    void addDestination(QString const& name, int number)
    {
        // Passing the list to the constructor appends the item and makes the list its owner.
        QListWidgetItem* item = new QListWidgetItem(name, listDestination);
        item->setData(Qt::UserRole, number);
    }

    // The number of the first column of a format: the sizes of the lists before it.
    int firstColumnOf(int format) const
    {
        // With lists of 3, 5 and 2 columns, format 2 starts at 3 + 5 = 8.
        int first = 0;
        for (int i = 0; i < format && i < columnGroups.size(); ++i)
            first += columnGroups[i].size();
        return first;
    }

    bool holdsName(QString const& name) const
    {
        for (int row = 0; row < listDestination->count(); ++row)
            if (listDestination->item(row)->text() == name)
                return true;
        return false;
    }

    // The column names by format; their order defines the column numbers.
    QListEx<QStringList> columnGroups;
};

TextExportFormatDialog::TextExportFormatDialog(QStringList const& formats, QListEx<QStringList> const& columnGroups,
                                               TextIndexList const& current, QWidget* parent)
    : QorDialog(parent), m_ui(new ExportFormatUi)
{
    m_ui->setupUi(this);
    m_ui->columnGroups = columnGroups;
    QOR_CHECK_CONDITION(formats.size() == columnGroups.size());

    // The first item added would become current and emit currentIndexChanged. With signals
    // blocked, the source list is filled once, by the direct call below, which needs columnGroups
    // to be set already.
    m_ui->selectFormat->blockSignals(true);
    m_ui->selectFormat->clear();
    for (int i = 0; i < formats.size() && i < columnGroups.size(); ++i)
        m_ui->selectFormat->addItem(formats[i], columnGroups[i].size());
    m_ui->selectFormat->blockSignals(false);
    on_selectFormat_currentIndexChanged(0);

    m_ui->listDestination->clear();
    if (current.isEmpty() && columnGroups.size() >= 4) {
        // Only the display order changes, not the numbers. With lists of 3, 5, 2 and 4 columns the
        // items carry 8 to 9, 0 to 2, 3 to 7 and 10 to 13.
        int const order[] = {2, 0, 1, 3};
        for (int format : order) {
            int number = m_ui->firstColumnOf(format);
            m_ui->addDefaultList(number, columnGroups[format]);
        }
    } else {
        for (int number : current) {
            // Takes off the size of each list until the rest falls inside one. With lists of 3, 5
            // and 2 columns, number 4 leaves 1 after the first list and so names the second column
            // of the second format. The item keeps the full number 4.
            int column = number;
            for (int format = 0; column >= 0 && format < columnGroups.size(); ++format) {
                if (column < columnGroups[format].size()) {
                    m_ui->addDestination(columnGroups[format][column], number);
                    break;
                }
                column -= columnGroups[format].size();
            }
        }
    }
    updateButtonState();
}

TextExportFormatDialog::~TextExportFormatDialog() {}

TextIndexList TextExportFormatDialog::exportContents() const
{
    TextIndexList contents;
    for (int row = 0; row < m_ui->listDestination->count(); ++row)
        contents.append(m_ui->listDestination->item(row)->data(Qt::UserRole).toInt());
    return contents;
}

void TextExportFormatDialog::on_selectFormat_currentIndexChanged(int index)
{
    // The combo box reports -1 when it has no current item, and the constructor passes 0 even when
    // there are no formats.
    if (index < 0 || index >= m_ui->columnGroups.size())
        return;
    m_ui->listSource->clear();
    m_ui->listSource->addItems(m_ui->columnGroups[index]);
}

void TextExportFormatDialog::on_listSource_itemSelectionChanged()
{
    updateButtonState();
}

void TextExportFormatDialog::on_listDestination_itemSelectionChanged()
{
    updateButtonState();
}

// A name already chosen is not added again, from whichever format it came.
void TextExportFormatDialog::on_buttonInsert_clicked()
{
    int const format = m_ui->selectFormat->currentIndex();
    for (QListWidgetItem const* item : m_ui->listSource->selectedItems()) {
        if (m_ui->holdsName(item->text()) || format < 0)
            continue;
        // The source list is filled from the current format in column order, so an item's row is
        // its column within that format.
        m_ui->addDestination(item->text(), m_ui->listSource->row(item) + m_ui->firstColumnOf(format));
    }
    updateButtonState();
}

void TextExportFormatDialog::on_buttonClear_clicked()
{
    // Deleting a QListWidgetItem also takes it out of its list.
    qDeleteAll(m_ui->listDestination->selectedItems());
    updateButtonState();
}

void TextExportFormatDialog::updateButtonState()
{
    m_ui->buttonInsert->setEnabled(!m_ui->listSource->selectedItems().isEmpty());
    m_ui->buttonClear->setEnabled(!m_ui->listDestination->selectedItems().isEmpty());
    // The count can change without any selection changing, so inserting and clearing call this
    // method themselves. OK stays disabled while no column is chosen.
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(m_ui->listDestination->count() > 0);
}

} // namespace QorSystem
