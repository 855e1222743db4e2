/*
 * Shows one or two shirring sides and works out each side's new length from the row chosen for it.
 * Each constructor creates just one of the two forms, and the pointer that is set later tells
 * parameters() which one to read. SideFields gives both forms the same shape, so showSide fills
 * and readSide reads a side without knowing its form. The actual length is not stored apart from
 * its label: readSide parses the label's text again.
 */
#include "Dialog/ShirringDialog.h"
#include "Dialog/ExclusiveButtons.h"

#include "ui_Shirring.h"
#include "ui_Shirring2.h"

#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>

#include <QPushButton>

#include <climits>
#include <vector>

namespace QorSystem {

namespace {
const QorLocale::Options kFormat(QorLocale::WithSymbol);

// The widgets of one side of either form.
struct SideFields
{
    // readSide parses this label, so its text must remain a plain formatted length.
    QLabel* length;
    QLabel* added;
    QRadioButton* checkValue;
    QLineEdit* editValue;
    QRadioButton* checkAdd;
    QLineEdit* editAdd;
    QRadioButton* checkPercent;
    QLineEdit* editPercent;
    QRadioButton* checkTangents;
    QRadioButton* checkBestFit;
};

// The three rows start out equivalent: the actual length itself, nothing added, and 1.0, which is
// 100 %. Whichever row is chosen, an untouched field therefore keeps the length shown. The
// validators belong to the dialog, which deletes them.
void showSide(SideFields const& side, ShirringInfo::Param const& param, QDialog* dialog)
{
    QorLocale const locale;
    side.length->setText(locale.formatLength(param.length, kFormat));
    side.added->setText(locale.formatLength(param.addedMeasure, kFormat));
    side.editValue->setText(locale.formatLength(param.length, kFormat));
    side.editValue->setValidator(new LengthValidator(0.0, double(INT_MAX), dialog));
    side.editAdd->setText(locale.formatLength(0.0, kFormat));
    // The measure to add may be negative, which shortens the side.
    side.editAdd->setValidator(new LengthValidator(double(INT_MIN), double(INT_MAX), dialog));
    side.editPercent->setText(locale.formatPercentage(1.0, kFormat));
    side.editPercent->setValidator(new PercentageValidator(0.0, double(INT_MAX), dialog));
    // Rows and smoothing are separate groups for each side, so that picking an algorithm does not
    // clear the chosen row, nor side B's choice that of side A.
    makeExclusive({side.checkValue, side.checkAdd, side.checkPercent}, dialog);
    makeExclusive({side.checkTangents, side.checkBestFit}, dialog);
    side.checkValue->setChecked(true);
    (param.smoothing != 0 ? side.checkBestFit : side.checkTangents)->setChecked(true);
    // Typing in a field chooses its row.
    QObject::connect(side.editValue, &QLineEdit::textEdited, side.checkValue, &QRadioButton::click);
    // textEdited comes only from the user's typing, not from setText, so filling a field from code
    // does not change the row.
    QObject::connect(side.editAdd, &QLineEdit::textEdited, side.checkAdd, &QRadioButton::click);
    QObject::connect(side.editPercent, &QLineEdit::textEdited, side.checkPercent, &QRadioButton::click);
}

// The new length from the chosen row, against the actual length as displayed.
ShirringInfo::Param readSide(SideFields const& side)
{
    QorLocale const locale;
    double const actual = locale.parseLength(side.length->text()).value;
    ShirringInfo::Param param;
    // With an actual length of 20, a value of 15, an added measure of -5 and 75 % all give 15: the
    // value is taken as it is, the second is -5 + 20, the third 0.75 * 20.
    if (side.checkValue->isChecked())
        param.length = locale.parseLength(side.editValue->text()).value;
    else if (side.checkAdd->isChecked())
        param.length = locale.parseLength(side.editAdd->text()).value + actual;
    else
        param.length = locale.parsePercentage(side.editPercent->text()).value * actual;
    param.smoothing = side.checkTangents->isChecked() ? 0 : 1;
    return param;
}
} // namespace

class ShirringDialog::ShirringUi : public Ui_Shirring
{
public:
    SideFields side() const
    {
        // The order must match the members of SideFields. Several neighbours share a type, so a
        // swapped pair such as checkTangents and checkBestFit would still compile and reverse the
        // meaning.
        return {labelLength, labelAdded,   checkValue,    editValue,   checkAdd,
                editAdd,     checkPercent, editPercent, checkTangents, checkBestFit};
    }
};

class ShirringDialog::ShirringUi2 : public Ui_Shirring2
{
public:
    // Side A comes first and side B, with the _2 widgets, second; the constructor and parameters()
    // rely on these indexes.
    std::vector<SideFields> sides() const
    {
        return {{labelLength, labelAdded, checkValue, editValue, checkAdd, editAdd, checkPercent, editPercent,
                 checkTangents, checkBestFit},
                {labelLength_2, labelAdded_2, checkValue_2, editValue_2, checkAdd_2, editAdd_2, checkPercent_2,
                 editPercent_2, checkTangents_2, checkBestFit_2}};
    }
};

ShirringDialog::ShirringDialog(ShirringInfo::Param const& side, bool locked, QWidget* parent)
    : QorDialog(parent), ui(new ShirringUi)
{
    ui->setupUi(this);
    showSide(ui->side(), side, this);
    // Only OK is disabled; the fields can still be edited, but the dialog cannot be accepted with
    // that button.
    if (locked)
        ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    ui->editValue->setFocus(Qt::OtherFocusReason);
    ui->editValue->selectAll();
}

ShirringDialog::ShirringDialog(ShirringInfo::Param const& sideA, ShirringInfo::Param const& sideB, bool locked,
                               QWidget* parent)
    : QorDialog(parent), ui2(new ShirringUi2)
{
    ui2->setupUi(this);
    std::vector<SideFields> const sides = ui2->sides();
    showSide(sides[0], sideA, this);
    showSide(sides[1], sideB, this);
    if (locked)
        ui2->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    ui2->editValue->setFocus(Qt::OtherFocusReason);
    ui2->editValue->selectAll();
}

ShirringDialog::~ShirringDialog() {}

std::pair<ShirringInfo::Param, ShirringInfo::Param> ShirringDialog::parameters() const
{
    // In the one-sided form the second member keeps what the pair's default constructor gave it.
    std::pair<ShirringInfo::Param, ShirringInfo::Param> params;
    if (ui) {
        params.first = readSide(ui->side());
    } else {
        std::vector<SideFields> const sides = ui2->sides();
        params.first = readSide(sides[0]);
        params.second = readSide(sides[1]);
    }
    return params;
}

} // namespace QorSystem
