/*
 * Offers a name and a perimeter flag for a frame and returns them in a copy of its record. The
 * form object keeps the model and original record for the name check. The record's set is not
 * editable here, so that check uses the stored set.
 */
#include "Dialog/FrameFoldedDialog.h"

#include "Dialog/FrameDialogSupport.h"
#include "ui_FrameFolded.h"

#include <Shapebase/Frames.h>

namespace QorSystem {

class FrameFoldedDialog::FrameFoldedUi : public Ui_FrameFolded
{
public:
    Frames frames;
    FramesCreateFrameCommand::FrameElementInfo info;
};

FrameFoldedDialog::FrameFoldedDialog(Frames const& frames, FramesCreateFrameCommand::FrameElementInfo const& info,
                                     QWidget* parent)
    : QorDialog(parent), m_form(new FrameFoldedUi)
{
    m_form->setupUi(this);
    m_form->frames = frames;
    m_form->info = info;
    FrameDialogSupport::fillNameBox(m_form->comboBox, info.frameName, QStringLiteral("frame_name_list"));
    m_form->checkPerimeter->setChecked(info.onPerimeter);
}

// Defined where FrameFoldedUi is complete, as scoped_ptr needs to delete it.
FrameFoldedDialog::~FrameFoldedDialog()
{
}

FramesCreateFrameCommand::FrameElementInfo FrameFoldedDialog::frameInfo() const
{
    // Fields without a widget here, such as the set name, pass through unchanged.
    FramesCreateFrameCommand::FrameElementInfo info = m_form->info;
    info.frameName = frameName();
    info.onPerimeter = m_form->checkPerimeter->isChecked();
    return info;
}

QString FrameFoldedDialog::frameName() const
{
    return m_form->comboBox->currentText().trimmed();
}

QWidget* FrameFoldedDialog::doValidateInputs(QString& message)
{
    if (QWidget* invalid = QorDialog::doValidateInputs(message))
        return invalid;
    // Passing the original name lets the user confirm the dialog without renaming the frame.
    return FrameDialogSupport::checkName(m_form->comboBox, m_form->info.frameName, m_form->frames, m_form->info.setName,
                                         message);
}

} // namespace QorSystem
