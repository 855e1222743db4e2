/*
 * Edits a SeamAllowanceInfo: the constructor writes it into the form and info() builds a new one
 * from the widgets. The choice between constant and variable has no field of its own in what
 * info() returns; it shows only in whether both sides get the same value. The toggle slots show or
 * hide the row of side 2 to match.
 */
#include "Dialog/SeamAllowanceDialog.h"
#include "Dialog/SeamValueRows.h"

#include "ui_SeamAllowance1.h"

#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>

#include <climits>

namespace QorSystem {

namespace {
const QorLocale::Options kFormat(QorLocale::WithSymbol);
} // namespace

class SeamAllowanceDialog::SeamAllowanceUi : public Ui_SeamAllowance1
{
};

SeamAllowanceDialog::SeamAllowanceDialog(SeamAllowanceInfo const& info, QWidget* parent)
    : QorDialog(parent), ui(new SeamAllowanceUi)
{
    ui->setupUi(this);
    // One validator serves both fields and belongs to the dialog. Its lower bound is kTinyNonNull
    // instead of 0.
    LengthValidator* positive = new LengthValidator(QorValidatorBase::kTinyNonNull, double(INT_MAX), this);
    QorLocale const locale;
    ui->editValue1->setText(locale.formatLength(info.valueSide1, kFormat));
    ui->editValue2->setText(locale.formatLength(info.valueSide2, kFormat));
    ui->editValue1->setValidator(positive);
    ui->editValue2->setValidator(positive);
    ui->checkNotch1->setChecked(info.notchSide1);
    ui->checkNotch2->setChecked(info.notchSide2);
    ui->checkNotchFollow->setChecked(info.followNotchOrientation);
    // Where this changes a box's state, toggled() fires and its slot arranges the value rows.
    if (info.isConstant())
        ui->checkConstant->setChecked(true);
    else
        ui->checkVariable->setChecked(true);
    ui->editValue1->setFocus(Qt::OtherFocusReason);
    ui->editValue1->selectAll();
}

// Defined where SeamAllowanceUi is complete, as scoped_ptr needs to delete it.
SeamAllowanceDialog::~SeamAllowanceDialog() {}

SeamAllowanceInfo SeamAllowanceDialog::info() const
{
    QorLocale const locale;
    double const side1 = locale.parseLength(ui->editValue1->text()).value;
    double const side2 = locale.parseLength(ui->editValue2->text()).value;
    SeamAllowanceInfo info;
    info.valueSide1 = side1;
    // In constant mode the hidden field is ignored: with 1.0 in the first field and 1.5 left in
    // the second, both sides get 1.0.
    info.valueSide2 = ui->checkConstant->isChecked() ? side1 : side2;
    info.notchSide1 = ui->checkNotch1->isChecked();
    info.notchSide2 = ui->checkNotch2->isChecked();
    info.followNotchOrientation = ui->checkNotchFollow->isChecked();
    return info;
}

void SeamAllowanceDialog::on_checkConstant_toggled(bool on)
{
    // Only the box being switched on arranges the rows; the one going off must not.
    if (!on)
        return;
    // Hiding side 2 leaves its text alone, so switching back to variable shows the earlier value
    // again.
    SeamValueRows::showOne(ui->labelValue1, ui->labelValue2, ui->editValue2, tr("Value:"));
}

void SeamAllowanceDialog::on_checkVariable_toggled(bool on)
{
    if (!on)
        return;
    SeamValueRows::showTwo(ui->labelValue1, ui->labelValue2, ui->editValue2, tr("Value on Side 1:"));
}

} // namespace QorSystem
