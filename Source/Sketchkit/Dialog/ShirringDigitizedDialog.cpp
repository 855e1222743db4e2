/*
 * Asks how much to add to one or two sides and returns the added measures, not the new total
 * lengths. Each constructor creates one of the two forms, and addedValues() tells from the pointer
 * that is set which one to read. SideFields hides the difference between the forms from showSide
 * and readSide. A side's length lives on only in its label, from which the percentage row is
 * worked out.
 */
#include "Dialog/ShirringDigitizedDialog.h"
#include "Dialog/ExclusiveButtons.h"

#include "ui_ShirringDigitized.h"
#include "ui_ShirringDigitized2.h"

#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>

#include <vector>

namespace QorSystem {

namespace {
const QorLocale::Options kFormat(QorLocale::WithSymbol);
// The whole length: "Value:" and "% of Actual Length:" stop at the same measure.
const double kWholeLength = 1.0;

// The widgets of one side of either form.
struct SideFields
{
    // Parsed again by readSide for the percentage row, so it must hold nothing but the formatted
    // length.
    QLabel* length;
    QRadioButton* checkValue;
    QLineEdit* editValue;
    QRadioButton* checkPercent;
    QLineEdit* editPercent;
};

// Both rows start at zero, so a side the user does not touch gets nothing added. For a length of
// 30 the first field accepts 0 to 30 and the second 0 to 100 %, which is the same range.
void showSide(SideFields const& side, double length, QDialog* dialog)
{
    QorLocale const locale;
    side.length->setText(locale.formatLength(length, kFormat));
    side.editValue->setText(locale.formatLength(0.0, kFormat));
    side.editValue->setValidator(new LengthValidator(0.0, length, dialog));
    side.editPercent->setText(locale.formatPercentage(0.0, kFormat));
    side.editPercent->setValidator(new PercentageValidator(0.0, kWholeLength, dialog));
    // Each side has its own group, so the rows of side A and side B are chosen independently.
    makeExclusive({side.checkValue, side.checkPercent}, dialog);
    side.checkValue->setChecked(true);
    // Typing in a field chooses its row, on either side.
    QObject::connect(side.editValue, &QLineEdit::textEdited, side.checkValue, &QRadioButton::click);
    QObject::connect(side.editPercent, &QLineEdit::textEdited, side.checkPercent, &QRadioButton::click);
}

// The added measure from the chosen row, against the actual length as displayed.
double readSide(SideFields const& side)
{
    QorLocale const locale;
    // With 30 shown as the length, a value of 7.5 and a percentage of 25 % give the same measure,
    // since 0.25 * 30 = 7.5.
    if (side.checkValue->isChecked())
        return locale.parseLength(side.editValue->text()).value;
    return locale.parsePercentage(side.editPercent->text()).value * locale.parseLength(side.length->text()).value;
}
} // namespace

class ShirringDigitizedDialog::ShirringDigitizedUi : public Ui_ShirringDigitized
{
public:
    // Follows the member order of SideFields; swapping the two radio buttons or the two edits
    // would compile and read the wrong row.
    SideFields side() const { return {labelLength, checkValue, editValue, checkPercent, editPercent}; }
};

class ShirringDigitizedDialog::ShirringDigitizedUi2 : public Ui_ShirringDigitized2
{
public:
    // Index 0 is side A and index 1 side B, as the constructor and addedValues() expect.
    std::vector<SideFields> sides() const
    {
        return {{labelLength, checkValue, editValue, checkPercent, editPercent},
                {labelLength_2, checkValue_2, editValue_2, checkPercent_2, editPercent_2}};
    }
};

ShirringDigitizedDialog::ShirringDigitizedDialog(double length, QWidget* parent)
    : QorDialog(parent), ui(new ShirringDigitizedUi)
{
    ui->setupUi(this);
    showSide(ui->side(), length, this);
    ui->editValue->setFocus(Qt::OtherFocusReason);
    ui->editValue->selectAll();
}

ShirringDigitizedDialog::ShirringDigitizedDialog(double sideLengthA, double sideLengthB, QWidget* parent)
    : QorDialog(parent), ui2(new ShirringDigitizedUi2)
{
    ui2->setupUi(this);
    std::vector<SideFields> const sides = ui2->sides();
    showSide(sides[0], sideLengthA, this);
    showSide(sides[1], sideLengthB, this);
    // The name without a suffix is side A's field, so typing starts there.
    ui2->editValue->setFocus(Qt::OtherFocusReason);
    ui2->editValue->selectAll();
}

ShirringDigitizedDialog::~ShirringDigitizedDialog() {}

std::pair<double, double> ShirringDigitizedDialog::addedValues() const
{
    if (ui)
        return std::make_pair(readSide(ui->side()), 0.0);
    std::vector<SideFields> const sides = ui2->sides();
    return std::make_pair(readSide(sides[0]), readSide(sides[1]));
}

} // namespace QorSystem
