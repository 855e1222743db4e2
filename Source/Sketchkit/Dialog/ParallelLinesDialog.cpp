/*
 * Gathers the settings for drawing parallel lines and keeps options that exclude each other from
 * being chosen together. updateStates derives which boxes are enabled from the ticks, the line
 * count and three flags given at construction; the slots first untick what the new choice rules
 * out and then call it. Attaching to the contour and Permanent exclude each other, and Permanent
 * needs a count of 1. parameters() reads the answers straight from the widgets.
 */
#include "Dialog/ParallelLinesDialog.h"

#include "ui_ParallelLines.h"

#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>

#include <QSignalBlocker>

#include <climits>

namespace QorSystem {

// The flags are kept beside the widgets because updateStates needs them again after each change.
class ParallelLinesDialog::ParallelLinesUi : public Ui_ParallelLines
{
public:
    bool contourEdge = false;
    bool hasContour = false;
    bool canBePermanent = false;
};

namespace {
const QorLocale::Options kFormat(QorLocale::WithSymbol);

// The other button of a side follows the toggled one.
void pair(QAbstractButton* other, bool on)
{
    // setChecked emits toggled for code as well as for the user; blocked, the other button does
    // not call back here. Unticking one ticks the other, so a side keeps one of the two.
    QSignalBlocker blocker(other);
    other->setChecked(!on);
}

LengthValidator* lengthValidator(double lower, double upper, QObject* parent)
{
    LengthValidator* validator = new LengthValidator(lower, upper, parent);
    validator->setAllowEmpty(false);
    return validator;
}
} // namespace

ParallelLinesDialog::ParallelLinesDialog(bool contourEdge, bool hasContour, bool option, bool canBePermanent,
                                         QWidget* parent)
    : QorDialog(parent), m_form(new ParallelLinesUi)
{
    m_form->setupUi(this);
    m_form->contourEdge = contourEdge;
    m_form->hasContour = hasContour;
    m_form->canBePermanent = canBePermanent;
    // Needs the three flags set above, and must run before the enabled state of checkPermanent is
    // tested below.
    updateStates();
    if (m_form->checkPermanent->isEnabled()) {
        if (!contourEdge) {
            m_form->checkPerpent1->setChecked(true);
            m_form->checkPerpent2->setChecked(true);
        }
        if (option) {
            m_form->checkPermanent->setChecked(true);
            // setChecked does not emit clicked, so the slot is called to release the contour box
            // and refresh the others.
            on_checkPermanent_clicked(true);
        }
    }
    QorLocale locale;
    QString zero = locale.formatLength(0.0, kFormat);
    m_form->editValue->setText(zero);
    m_form->editOffset1->setText(zero);
    m_form->editOffset2->setText(zero);
    // The distance has to reach kTinyNonNull, while the offsets may be negative.
    m_form->editValue->setValidator(lengthValidator(QorValidatorBase::kTinyNonNull, double(INT_MAX), this));
    m_form->editOffset1->setValidator(lengthValidator(double(INT_MIN), double(INT_MAX), this));
    m_form->editOffset2->setValidator(lengthValidator(double(INT_MIN), double(INT_MAX), this));
    m_form->editValue->setFocus(Qt::OtherFocusReason);
    m_form->editValue->selectAll();
}

ParallelLinesDialog::~ParallelLinesDialog() {}

void ParallelLinesDialog::updateStates()
{
    ParallelLinesUi& ui = *m_form;
    // The order matters: checkKeepExterior depends on the enabled state just given to
    // checkAttachContour, and the side boxes on that of checkPermanent.
    ui.checkAttachContour->setEnabled(!ui.checkPermanent->isChecked() && !ui.contourEdge);
    ui.checkKeepExterior->setEnabled(ui.checkAttachContour->isEnabled() && ui.checkAttachContour->isChecked());
    ui.checkPermanent->setEnabled(!ui.checkAttachContour->isChecked() && ui.editLineCount->value() == 1
                                  && ui.canBePermanent && ui.hasContour);
    bool sides = ui.checkPermanent->isEnabled() && ui.checkPermanent->isChecked() && !ui.contourEdge;
    // The casts give the list one element type, which labels and check boxes would not deduce to
    // by themselves.
    for (QWidget* widget : {static_cast<QWidget*>(ui.labelSide1), static_cast<QWidget*>(ui.labelSide2),
                            static_cast<QWidget*>(ui.checkPerpent1), static_cast<QWidget*>(ui.checkExtension1),
                            static_cast<QWidget*>(ui.checkPerpent2), static_cast<QWidget*>(ui.checkExtension2)})
        widget->setEnabled(sides);
}

void ParallelLinesDialog::on_editLineCount_valueChanged(int count)
{
    // Unticked before the update, because a disabled box would still report its tick to
    // parameters().
    if (count != 1)
        m_form->checkPermanent->setChecked(false);
    updateStates();
}

void ParallelLinesDialog::on_checkAttachContour_clicked(bool checked)
{
    if (checked)
        m_form->checkPermanent->setChecked(false);
    updateStates();
}

void ParallelLinesDialog::on_checkPermanent_clicked(bool checked)
{
    // Unticking by code emits no clicked, so this slot and the one for checkAttachContour do not
    // call each other.
    if (checked)
        m_form->checkAttachContour->setChecked(false);
    updateStates();
}

void ParallelLinesDialog::on_checkPerpent1_toggled(bool on)
{
    pair(m_form->checkExtension1, on);
}

void ParallelLinesDialog::on_checkExtension1_toggled(bool on)
{
    pair(m_form->checkPerpent1, on);
}

void ParallelLinesDialog::on_checkPerpent2_toggled(bool on)
{
    pair(m_form->checkExtension2, on);
}

void ParallelLinesDialog::on_checkExtension2_toggled(bool on)
{
    pair(m_form->checkPerpent2, on);
}

ParallelLinesCommand::Param ParallelLinesDialog::parameters() const
{
    QorLocale locale;
    ParallelLinesCommand::Param param;
    param.distance = locale.parseLength(m_form->editValue->text()).value;
    param.lineCount = m_form->editLineCount->value();
    param.offset1 = locale.parseLength(m_form->editOffset1->text()).value;
    param.offset2 = locale.parseLength(m_form->editOffset2->text()).value;
    param.attachToContour = m_form->checkAttachContour->isChecked();
    param.keepExterior = m_form->checkKeepExterior->isChecked();
    param.permanent = m_form->checkPermanent->isChecked();
    param.perpendicular1 = m_form->checkPerpent1->isChecked();
    param.perpendicular2 = m_form->checkPerpent2->isChecked();
    return param;
}

} // namespace QorSystem
