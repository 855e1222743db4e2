/*
 * Lets the user choose how a grading is smoothed and reports the choice through four getters.
 * updateCheckStates keeps the two options consistent with the algorithm and axis, once after the
 * saved state is loaded and again after each click on one of those buttons. The getters can
 * therefore read the boxes directly.
 */
#include "Dialog/SmoothGradingDialog.h"

#include "ui_SmoothGrading.h"

namespace QorSystem {

class SmoothGradingDialog::SmoothGradingUi : public Ui_SmoothGrading
{
};

namespace {
// A check box that is on only while it is enabled.
void offerOption(QAbstractButton* box, bool offered)
{
    // A disabled box still reports its check mark, and keepOther() and perpendicular() do not ask
    // whether it is enabled, so the mark has to go.
    if (!offered)
        box->setChecked(false);
    box->setEnabled(offered);
}
} // namespace

SmoothGradingDialog::SmoothGradingDialog(bool allowPerpendicular, QWidget* parent)
    : QorDialog(parent), m_form(new SmoothGradingUi), m_allowPerpendicular(allowPerpendicular)
{
    m_form->setupUi(this);
    loadPreviousState();
    // Must follow loadPreviousState: a restored option may not be allowed for this path.
    updateCheckStates();
    for (QAbstractButton* button : {m_form->checkProgressive, m_form->checkKeepAngles, m_form->checkDistribute,
                                    m_form->checkXY, m_form->checkX, m_form->checkY})
        connect(button, &QAbstractButton::clicked, this, &SmoothGradingDialog::updateCheckStates);
}

SmoothGradingDialog::~SmoothGradingDialog() {}

void SmoothGradingDialog::updateCheckStates()
{
    bool progressive = m_form->checkProgressive->isChecked();
    // Keeping the other axis makes sense only when a single axis is smoothed, so XY rules it out.
    offerOption(m_form->checkOtherAxis, progressive && !m_form->checkXY->isChecked());
    offerOption(m_form->checkPerpendicular, progressive && m_allowPerpendicular);
}

GradeSmoothCommand::Algorithm SmoothGradingDialog::algorithm() const
{
    if (m_form->checkProgressive->isChecked())
        return GradeSmoothCommand::Progressive;
    if (m_form->checkKeepAngles->isChecked())
        return GradeSmoothCommand::KeepAngles;
    // Progressive is also the answer when no algorithm is checked, as XY is in axis().
    return m_form->checkDistribute->isChecked() ? GradeSmoothCommand::Rectangle : GradeSmoothCommand::Progressive;
}

GradeSmoothCommand::Axis SmoothGradingDialog::axis() const
{
    if (m_form->checkXY->isChecked())
        return GradeSmoothCommand::XY;
    if (m_form->checkX->isChecked())
        return GradeSmoothCommand::X;
    return m_form->checkY->isChecked() ? GradeSmoothCommand::Y : GradeSmoothCommand::XY;
}

bool SmoothGradingDialog::keepOther() const
{
    return m_form->checkOtherAxis->isChecked();
}

bool SmoothGradingDialog::perpendicular() const
{
    return m_form->checkPerpendicular->isChecked();
}

} // namespace QorSystem
