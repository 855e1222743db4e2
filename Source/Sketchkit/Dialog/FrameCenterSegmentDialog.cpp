/*
 * Fills a form from a centre segment's record and hands back a changed copy. The form object also
 * holds the model and the original record, so validation can compare against the name the segment
 * started with. frameInfo() reads the widgets each time and is meant to follow a successful
 * doValidateInputs().
 */
#include "Dialog/FrameCenterSegmentDialog.h"

#include "Dialog/FrameDialogSupport.h"
#include "ui_FrameCenter.h"

#include <Shapebase/Frames.h>

namespace QorSystem {

class FrameCenterSegmentDialog::FrameCenterSegmentUi : public Ui_FrameCenter
{
public:
    // A copy, so the checks do not depend on the caller's object staying alive.
    Frames frames;
    FramesCreateFrameCommand::FrameElementInfo info;
};

FrameCenterSegmentDialog::FrameCenterSegmentDialog(Frames const& frames,
                                                   FramesCreateFrameCommand::FrameElementInfo const& info,
                                                   bool fixedCharacteristic, QWidget* parent)
    : QorDialog(parent), m_form(new FrameCenterSegmentUi)
{
    m_form->setupUi(this);
    m_form->frames = frames;
    m_form->info = info;

    FrameDialogSupport::fillNameBox(m_form->comboBox, info.centerName, QStringLiteral("center_segment_list"));
    FrameDialogSupport::fillSetBox(m_form->selectSet, frames, info.setName, tr("Set %1").arg(1));

    // Each entry carries its characteristic, so that a box reduced to one entry reads back
    // the characteristic it shows.
    QStringList names {tr("Folded"), tr("Opened"), tr("Half")};
    int characteristic = info.characteristic;
    // Characteristics count from 1 and list positions from 0: 3 is "Half" at index 2.
    bool known = characteristic >= 1 && characteristic <= names.size();
    // A record with 0 is offered "Folded" alone, and frameInfo() then returns 1 rather than 0.
    if (characteristic == 0) {
        m_form->selectType->addItem(names[0], 1);
    } else if (fixedCharacteristic && known) {
        // A fixed 2 leaves just "Opened" at index 0 with data 2; reading the index would give the
        // wrong characteristic.
        m_form->selectType->addItem(names[characteristic - 1], characteristic);
    } else {
        for (int i = 0; i < names.size(); ++i)
            m_form->selectType->addItem(names[i], i + 1);
        // An unknown value, even a fixed one, gets the full list with "Folded" selected.
        m_form->selectType->setCurrentIndex(known ? characteristic - 1 : 0);
    }
}

FrameCenterSegmentDialog::~FrameCenterSegmentDialog()
{
}

FramesCreateFrameCommand::FrameElementInfo FrameCenterSegmentDialog::frameInfo() const
{
    // Starting from the stored record carries over the fields this form does not show.
    FramesCreateFrameCommand::FrameElementInfo info = m_form->info;
    info.setName = m_form->selectSet->currentText().trimmed();
    info.centerName = m_form->comboBox->currentText().trimmed();
    info.characteristic = m_form->selectType->currentData().toInt();
    return info;
}

QWidget* FrameCenterSegmentDialog::doValidateInputs(QString& message)
{
    if (QWidget* invalid = QorDialog::doValidateInputs(message))
        return invalid;
    QString emptySet = tr("Please select an existing set or enter a new set name");
    // The set comes before the name because the name is checked within that set.
    if (QWidget* invalid = FrameDialogSupport::checkSet(m_form->selectSet, emptySet, message))
        return invalid;
    return FrameDialogSupport::checkName(m_form->comboBox, m_form->info.centerName, m_form->frames,
                                         m_form->selectSet->currentText().trimmed(), message);
}

} // namespace QorSystem
