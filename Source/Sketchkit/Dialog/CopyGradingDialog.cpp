/*
 * Collects the options for copying grading into a GradeCopyCommand::Param. The constructor sets
 * the rotation to zero and selects it for typing, and param reads every option from the form when
 * called. Replace and Add act as one choice: their slots keep exactly one of them checked after a
 * click.
 */
#include "Dialog/CopyGradingDialog.h"

#include "ui_CopyPasteGrading.h"

#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>

namespace QorSystem {

class CopyGradingDialog::CopyGradingUi : public Ui_CopyPasteGrading
{
};

CopyGradingDialog::CopyGradingDialog(QWidget* parent) : QorDialog(parent), m_form(new CopyGradingUi)
{
    m_form->setupUi(this);
    m_form->editRotation->setText(QorLocale().formatAngle(0.0, QorLocale::WithSymbol));
    m_form->editRotation->setValidator(new AngleValidator(-360.0, 360.0, this));
    m_form->editRotation->setFocus(Qt::OtherFocusReason);
    m_form->editRotation->selectAll();
}

CopyGradingDialog::~CopyGradingDialog() {}

GradeCopyCommand::Param CopyGradingDialog::param() const
{
    GradeCopyCommand::Param param;
    param.replace = m_form->checkReplace->isChecked();
    // The combined XY box counts as both single ones, so checking it alone sets copyX and copyY.
    param.copyX = m_form->checkX->isChecked() || m_form->checkXY->isChecked();
    param.copyY = m_form->checkY->isChecked() || m_form->checkXY->isChecked();
    param.perpendicular = m_form->checkPerpendicular->isChecked();
    param.symmetryX = m_form->checkSymX->isChecked();
    param.symmetryY = m_form->checkSymY->isChecked();
    param.rotation = QorLocale().parseAngle(m_form->editRotation->text()).value;
    return param;
}

void CopyGradingDialog::on_checkReplace_clicked(bool checked)
{
    // Checking one box clears the other, and clearing a checked box puts it back. setChecked does
    // not emit clicked, so the two slots do not set each other off.
    if (checked)
        m_form->checkAdd->setChecked(false);
    else
        m_form->checkReplace->setChecked(true);
}

void CopyGradingDialog::on_checkAdd_clicked(bool checked)
{
    if (checked)
        m_form->checkReplace->setChecked(false);
    else
        m_form->checkAdd->setChecked(true);
}

} // namespace QorSystem
