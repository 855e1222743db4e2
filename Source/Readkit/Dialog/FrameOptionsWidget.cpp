/*
 * Offers a list of names and remembers the chosen row. The form's setupUi connects the slot by its
 * name, so the list must stay called listSet; clicks and chooseRow both reach m_row through that
 * slot.
 */
#include "FrameOptionsWidget.h"
#include "ui_FrameOptions.h"

namespace QorSystem {
namespace Import {

class FrameOptionsWidget::FrameOptionsUi : public Ui_FrameOptions
{
};

FrameOptionsWidget::FrameOptionsWidget() : m_row(0), m_ui(new FrameOptionsUi)
{
    m_ui->setupUi(this);
    m_ui->groupBox->setVisible(false);
}

FrameOptionsWidget::~FrameOptionsWidget()
{
}

void FrameOptionsWidget::setFrameName(QStringList names)
{
    if (names.size() < 2)
        return;
    m_ui->groupBox->setVisible(true);
    m_ui->listSet->clear();
    for (QString const& name : names)
        m_ui->listSet->addItem(name.trimmed());
    m_ui->listSet->setCurrentRow(0);
    // Set directly too, so the row is 0 whether or not the signal came.
    m_row = 0;
}

void FrameOptionsWidget::chooseRow(int row)
{
    m_ui->listSet->setCurrentRow(row);
}

void FrameOptionsWidget::on_listSet_currentRowChanged(int currentRow)
{
    m_row = static_cast<short>(currentRow);
}

} // namespace Import
} // namespace QorSystem
