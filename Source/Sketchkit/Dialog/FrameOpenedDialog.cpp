/*
 * Edits a frame whose two sides share a whole, stored as side 1's fraction or a negative number
 * for proportionate sides. The constructor turns that into a choice and two percentages, and
 * frameInfo() turns it back. Between the two, sideEdited() keeps the percentages complementary
 * while the user types. The form object holds the model and original record for the name check.
 */
#include "Dialog/FrameOpenedDialog.h"

#include "Dialog/FrameDialogSupport.h"
#include "ui_FrameOpened.h"

#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>
#include <Shapebase/Frames.h>

#include <algorithm>

namespace QorSystem {

class FrameOpenedDialog::FrameOpenedUi : public Ui_FrameOpened
{
public:
    Frames frames;
    FramesCreateFrameCommand::FrameElementInfo info;
};

namespace {
const QorLocale::Options kFormat(QorLocale::WithSymbol);
const double kEvenShare = 0.5;
} // namespace

FrameOpenedDialog::FrameOpenedDialog(Frames const& frames, FramesCreateFrameCommand::FrameElementInfo const& info,
                                     QWidget* parent)
    : QorDialog(parent), m_form(new FrameOpenedUi)
{
    m_form->setupUi(this);
    m_form->frames = frames;
    m_form->info = info;
    FrameDialogSupport::fillNameBox(m_form->comboBox, info.frameName, QStringLiteral("frame_name_list"));

    QorLocale locale;
    // Any negative proportion counts as proportionate and shows an even split; 0.3 instead gives
    // sides 0.3 and 0.7.
    bool proportionate = info.proportion < 0.0;
    double side1 = proportionate ? kEvenShare : info.proportion;
    double side2 = proportionate ? kEvenShare : 1.0 - info.proportion;
    (proportionate ? m_form->checkProportion : m_form->checkFixed)->setChecked(true);
    m_form->editPercent1->setText(locale.formatPercentage(side1, kFormat));
    m_form->editPercent2->setText(locale.formatPercentage(side2, kFormat));
    // Both fields share one validator owned by the dialog. Empty text is refused because
    // frameInfo() needs a number when the proportions are fixed.
    PercentageValidator* shares = new PercentageValidator(0.0, 1.0, this);
    shares->setAllowEmpty(false);
    m_form->editPercent1->setValidator(shares);
    m_form->editPercent2->setValidator(shares);
    m_form->checkPerimeter->setChecked(info.onPerimeter);
}

FrameOpenedDialog::~FrameOpenedDialog()
{
}

FramesCreateFrameCommand::FrameElementInfo FrameOpenedDialog::frameInfo() const
{
    FramesCreateFrameCommand::FrameElementInfo info = m_form->info;
    info.frameName = m_form->comboBox->currentText().trimmed();
    // Side 2 is not read, as it follows from side 1. With proportionate sides the percentages on
    // show are ignored and any negative value in the record becomes -1.0.
    info.proportion =
        m_form->checkFixed->isChecked() ? QorLocale().parsePercentage(m_form->editPercent1->text()).value : -1.0;
    info.onPerimeter = m_form->checkPerimeter->isChecked();
    return info;
}

QWidget* FrameOpenedDialog::doValidateInputs(QString& message)
{
    if (QWidget* invalid = QorDialog::doValidateInputs(message))
        return invalid;
    return FrameDialogSupport::checkName(m_form->comboBox, m_form->info.frameName, m_form->frames, m_form->info.setName,
                                         message);
}

void FrameOpenedDialog::on_editPercent1_textEdited(QString const& text)
{
    sideEdited(text, m_form->editPercent2);
}

void FrameOpenedDialog::on_editPercent2_textEdited(QString const& text)
{
    sideEdited(text, m_form->editPercent1);
}

// Called only for typing: setText() does not emit textEdited, so filling in the other side does
// not call back here.
void FrameOpenedDialog::sideEdited(QString const& text, QLineEdit* otherSide)
{
    QorLocale locale;
    QorLocale::ParseResult share = locale.parsePercentage(text);
    // Text that is not yet a usable percentage leaves the other side as it was.
    if (share.ok && share.acceptable) {
        // A share of 1.2 counts as 1.0 and gives the other side 0; the typed text itself is not
        // corrected.
        double clamped = std::max(0.0, std::min(share.value, 1.0));
        otherSide->setText(locale.formatPercentage(1.0 - clamped, kFormat));
    }
    // Happens even for unusable text, so the base checks and not this slot must stop a bad entry.
    m_form->checkFixed->setChecked(true);
}

} // namespace QorSystem
