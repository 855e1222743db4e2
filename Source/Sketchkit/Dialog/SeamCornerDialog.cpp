/*
 * Lets the user choose one corner type and, for two of the types, a cut distance. Both
 * constructors call build() first, then show the given types on the boxes and the distance in the
 * field that belongs to the type. Box changes go through onTypeChanged() to SeamCornerSupport,
 * which keeps the group exclusive. The result is read from the boxes by cornerType() and
 * cutDistance(), where a partially checked box does not count as chosen.
 */
#include "Dialog/SeamCornerDialog.h"
#include "Dialog/SeamCornerSupport.h"

#include "ui_SeamCorner.h"

#include <QorCore/DialogUtility.h>
#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>

#include <QPushButton>

#include <climits>

namespace QorSystem {

namespace {
const QorLocale::Options kFormat(QorLocale::WithSymbol);
typedef SeamCornerInfo::CornerType CornerType;

// QLineEdit hands out its validator as const, hence the cast. A field with no validator, or one of
// another class, is left alone.
void setAllowEmpty(QLineEdit* edit, bool allow)
{
    if (QorValidatorBase* validator = qobject_cast<QorValidatorBase*>(const_cast<QValidator*>(edit->validator())))
        validator->setAllowEmpty(allow);
}
} // namespace

class SeamCornerDialog::SeamCornerUi : public Ui_SeamCorner
{
public:
    void setupUi(QDialog* dialog)
    {
        // The boxes exist only after the generated setup, so the map is filled afterwards.
        Ui_SeamCorner::setupUi(dialog);
        boxes = {{CornerType::Standard, checkStandard},
                 {CornerType::HemSide1, checkHemSide1},
                 {CornerType::HemSide2, checkHemSide2},
                 {CornerType::Square90Side1, check90Side1},
                 {CornerType::Square90Side2, check90Side2},
                 {CornerType::Square90Both, check90Both},
                 {CornerType::CutNotches, checkCutNotches},
                 {CornerType::CutDistance, checkCutDistance},
                 {CornerType::CutBias, checkCutBias},
                 {CornerType::CutCurve, checkCutCurve},
                 {CornerType::CutPerpendicular, checkCutPerpendicular}};
    }

    SeamCornerSupport::TypeBoxes boxes;
};

SeamCornerDialog::SeamCornerDialog(Type type, double cut, QWidget* parent) : QorDialog(parent)
{
    build();
    // setText() does not emit textEdited(), so filling the fields does not tick a cut box.
    setDistances(type, cut);
    // A type without a box in the map yields null, and then no box is ticked.
    if (QCheckBox* box = ui->boxes.value(type))
        box->setChecked(true);
    focusDistance(type == CornerType::CutBias);
}

SeamCornerDialog::SeamCornerDialog(QListEx<Type> types, double* cut, bool locked, QWidget* parent)
    : QorDialog(parent)
{
    build();
    // Duplicates collapse here: three corners that are all CutBias count as one type and can show
    // their common distance.
    std::set<Type> const distinct = SeamCornerSupport::showTypes(ui->boxes, types);
    // Without one common distance both fields stay empty.
    if (cut && distinct.size() == 1)
        setDistances(*distinct.begin(), *cut);
    // The bias field gets the focus only if every given corner is CutBias; a mixed or empty list
    // goes to the other field.
    focusDistance(distinct == std::set<Type>{CornerType::CutBias});
    if (locked)
        ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
}

SeamCornerDialog::~SeamCornerDialog() {}

// Must run before anything else in a constructor, because the other methods reach the widgets
// through ui.
void SeamCornerDialog::build()
{
    ui.reset(new SeamCornerUi);
    ui->setupUi(this);
    SeamCornerSupport::connectBoxes(ui->boxes, this);
    ui->editCutDistance->setValidator(new LengthValidator(0.0, double(INT_MAX), this));
    ui->editCutBias->setValidator(new LengthValidator(0.0, double(INT_MAX), this));
}

// The distance goes to the field of its own type and the other shows 0. CutBias with 1.5 gives 0
// and 1.5; a type without a distance gives 0 in both.
void SeamCornerDialog::setDistances(Type type, double cut)
{
    QorLocale const locale;
    ui->editCutDistance->setText(locale.formatLength(type == CornerType::CutDistance ? cut : 0.0, kFormat));
    ui->editCutBias->setText(locale.formatLength(type == CornerType::CutBias ? cut : 0.0, kFormat));
}

void SeamCornerDialog::focusDistance(bool bias)
{
    QLineEdit* edit = bias ? ui->editCutBias : ui->editCutDistance;
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

SeamCornerDialog::Type SeamCornerDialog::cornerType() const
{
    return SeamCornerSupport::chosenType(ui->boxes);
}

// Returns -1 if neither cut type is fully checked, the field is blank or its text is not an
// acceptable length. The value cannot be mistaken for a distance, as the validators start at 0.
double SeamCornerDialog::cutDistance() const
{
    QString text;
    if (ui->checkCutDistance->checkState() == Qt::Checked)
        text = ui->editCutDistance->text().trimmed();
    else if (ui->checkCutBias->checkState() == Qt::Checked)
        text = ui->editCutBias->text().trimmed();
    if (text.isEmpty())
        return -1.0;
    QorLocale::ParseResult const result = QorLocale().parseLength(text);
    return result.ok && result.acceptable ? result.value : -1.0;
}

QWidget* SeamCornerDialog::doValidateInputs(QString& message)
{
    // An empty field is an error only for the chosen cut type. Both flags must be set before the
    // base class validates, since the choice may have changed since the last call.
    setAllowEmpty(ui->editCutDistance, ui->checkCutDistance->checkState() != Qt::Checked);
    setAllowEmpty(ui->editCutBias, ui->checkCutBias->checkState() != Qt::Checked);
    return QorDialog::doValidateInputs(message);
}

void SeamCornerDialog::onTypeChanged(int state)
{
    // sender() is the box only while its signal is being delivered, so this slot must not be
    // called directly.
    SeamCornerSupport::typeChanged(ui->boxes, sender(), state);
}

void SeamCornerDialog::on_editCutDistance_textEdited(QString const&)
{
    // Typing a distance also selects its type. Text set by code does not come here, because
    // textEdited() reports user edits only.
    DialogUtility::setState(ui->checkCutDistance, Qt::Checked, true);
}

void SeamCornerDialog::on_editCutBias_textEdited(QString const&)
{
    DialogUtility::setState(ui->checkCutBias, Qt::Checked, true);
}

} // namespace QorSystem
