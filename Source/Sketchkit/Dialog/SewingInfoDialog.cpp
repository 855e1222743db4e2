/*
 * Loads a SewingInfo into three-state boxes and length fields, and getInfo reads the form back
 * into one. The constant and variable boxes exclude each other, and their slots also switch the
 * form between one value row and two. An unknown length is -1 in the info and an empty field in
 * the form, and doValidateInputs decides from the two boxes which fields may be left empty.
 */
#include "Dialog/SewingInfoDialog.h"
#include "Dialog/SeamValueRows.h"

#include "ui_SewingInfo.h"

#include <QorCore/DialogUtility.h>
#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>

#include <QPushButton>

#include <climits>

namespace QorSystem {

namespace {
const QorLocale::Options kFormat(QorLocale::WithSymbol);

// The cast is made only for 0 and 1; 2 and all numbers outside the enum, such as 5 or -1, become
// Checked.
Qt::CheckState checkState(int value)
{
    return value == Qt::Unchecked || value == Qt::PartiallyChecked ? Qt::CheckState(value) : Qt::Checked;
}

// A negative length shows as an empty field.
void showLength(QLineEdit* edit, double centimetres)
{
    edit->setText(centimetres >= 0.0 ? QorLocale().formatLength(centimetres, kFormat) : QString());
}

// -1 for an empty or unusable field.
double lengthOf(QLineEdit const* edit)
{
    QString const text = edit->text().trimmed();
    if (text.isEmpty())
        return -1.0;
    QorLocale::ParseResult const result = QorLocale().parseLength(text);
    return result.ok && result.acceptable ? result.value : -1.0;
}

// The edit hands out its validator as const, hence the cast. A field without a QorValidatorBase is
// left as it is.
void allowEmpty(QLineEdit* edit, bool allow)
{
    if (QorValidatorBase* validator = qobject_cast<QorValidatorBase*>(const_cast<QValidator*>(edit->validator())))
        validator->setAllowEmpty(allow);
}
} // namespace

class SewingInfoDialog::SewingInfoUi : public Ui_SewingInfo
{
};

SewingInfoDialog::SewingInfoDialog(SewingInfo const& info, QWidget* parent) : QorDialog(parent), ui(new SewingInfoUi)
{
    ui->setupUi(this);
    // The constant box mirrors the allowance type: Unchecked turns it on, Checked turns it off,
    // and PartiallyChecked leaves both boxes partial.
    Qt::CheckState const constant = info.allowanceType == Qt::Unchecked ? Qt::Checked
                                    : info.allowanceType == Qt::PartiallyChecked ? Qt::PartiallyChecked
                                    : info.allowanceType == Qt::Checked ? Qt::Unchecked
                                                                         : Qt::Checked;
    DialogUtility::setState(ui->checkConstant, constant, true);
    DialogUtility::setState(ui->checkVariable, checkState(info.allowanceType), true);
    showLength(ui->editValue1, info.valueSide1);
    showLength(ui->editValue2, info.valueSide2);
    ui->editValue1->setValidator(new LengthValidator(QorValidatorBase::kTinyNonNull, double(INT_MAX), this));
    ui->editValue2->setValidator(new LengthValidator(QorValidatorBase::kTinyNonNull, double(INT_MAX), this));
    DialogUtility::setState(ui->checkNotch1, checkState(info.notchSide1), true);
    DialogUtility::setState(ui->checkNotch2, checkState(info.notchSide2), true);
    DialogUtility::setState(ui->checkNotchFollow, checkState(info.followNotchOrientation), true);
    // Qt emits stateChanged only when the state really changes, so a box already in the wanted
    // state would not set up its rows; these calls do it in either case.
    if (ui->checkConstant->checkState() != Qt::Unchecked)
        on_checkConstant_stateChanged(ui->checkConstant->checkState());
    if (ui->checkVariable->checkState() != Qt::Unchecked)
        on_checkVariable_stateChanged(ui->checkVariable->checkState());
    if (info.locked)
        ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    ui->editValue1->setFocus(Qt::OtherFocusReason);
    ui->editValue1->selectAll();
}

SewingInfoDialog::~SewingInfoDialog() {}

QWidget* SewingInfoDialog::doValidateInputs(QString& error)
{
    // Both permissions depend on the current boxes, so they are renewed on each validation, before
    // the base class takes over. Field 1 may be empty only while the constant box is partial;
    // field 2 must be filled only when the variable box is fully checked.
    allowEmpty(ui->editValue1, ui->checkConstant->checkState() == Qt::PartiallyChecked);
    allowEmpty(ui->editValue2, ui->checkVariable->checkState() != Qt::Checked);
    return QorDialog::doValidateInputs(error);
}

void SewingInfoDialog::getInfo(SewingInfo& info) const
{
    info.allowanceType = ui->checkVariable->checkState();
    info.valueSide1 = lengthOf(ui->editValue1);
    // Text left in field 2 from an earlier choice must not leak into a constant seam, so it counts
    // only while the variable box is at least partial.
    info.valueSide2 = ui->checkVariable->checkState() != Qt::Unchecked ? lengthOf(ui->editValue2) : -1.0;
    info.notchSide1 = ui->checkNotch1->checkState();
    info.notchSide2 = ui->checkNotch2->checkState();
    info.followNotchOrientation = ui->checkNotchFollow->checkState();
}

void SewingInfoDialog::on_checkConstant_stateChanged(int state)
{
    DialogUtility::handleExclusiveCheck(ui->checkConstant, state, {ui->checkVariable});
    // The box is read again because the rows must follow the state that handleExclusiveCheck left.
    // A partial state keeps the rows as they are; the variable box's slot shows two for it.
    if (ui->checkConstant->checkState() != Qt::Checked)
        return;
    SeamValueRows::showOne(ui->labelValue1, ui->labelValue2, ui->editValue2, tr("Value:"));
}

void SewingInfoDialog::on_checkVariable_stateChanged(int state)
{
    DialogUtility::handleExclusiveCheck(ui->checkVariable, state, {ui->checkConstant});
    if (ui->checkVariable->checkState() == Qt::Unchecked)
        return;
    SeamValueRows::showTwo(ui->labelValue1, ui->labelValue2, ui->editValue2, tr("Value on Side 1:"));
}

} // namespace QorSystem
