/*
 * Lets the user choose the axes for a grading and reads the choice back as a number and a flag.
 * The constructor restores the previous state before updateCheckStates() runs, since restoring
 * emits no click that would bring the last box into line.
 */
#include "Dialog/DistributeGradingDialog.h"

#include "ui_DistributeGrading.h"

namespace QorSystem {

class DistributeGradingDialog::DistributeGradingUi : public Ui_DistributeGrading
{
};

DistributeGradingDialog::DistributeGradingDialog(QWidget* parent) : QorDialog(parent), m_form(new DistributeGradingUi)
{
    m_form->setupUi(this);
    loadPreviousState();
    updateCheckStates();
    for (QAbstractButton* button : {m_form->checkXY, m_form->checkX, m_form->checkY})
        connect(button, &QAbstractButton::clicked, this, &DistributeGradingDialog::updateCheckStates);
}

DistributeGradingDialog::~DistributeGradingDialog() {}

void DistributeGradingDialog::updateCheckStates()
{
    bool both = m_form->checkXY->isChecked();
    // Clearing before disabling makes keepOther() return false while both axes are chosen.
    if (both)
        m_form->checkOtherAxis->setChecked(false);
    m_form->checkOtherAxis->setEnabled(!both);
}

int DistributeGradingDialog::axis() const
{
    if (m_form->checkXY->isChecked())
        return 0;
    if (m_form->checkX->isChecked())
        return 1;
    return m_form->checkY->isChecked() ? 2 : 0;
}

bool DistributeGradingDialog::keepOther() const
{
    return m_form->checkOtherAxis->isChecked();
}

} // namespace QorSystem
