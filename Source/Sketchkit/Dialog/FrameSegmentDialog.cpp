/*
 * Shows a frame segment's record in a form and builds a fresh record from the widgets. The form
 * object keeps the model and the original record, whose name the validation needs to recognise an
 * unchanged segment. Constraints are numbered from 1 in the record and from 0 in the box, and the
 * constructor and segmentInfo() convert in opposite directions.
 */
#include "Dialog/FrameSegmentDialog.h"

#include "Dialog/FrameDialogSupport.h"
#include "ui_FrameSegment.h"

#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>
#include <Shapebase/Frames.h>

namespace QorSystem {

class FrameSegmentDialog::FrameSegmentUi : public Ui_FrameSegment
{
public:
    Frames frames;
    FramesCreateSegmentCommand::FrameSegmentInfo info;
};

FrameSegmentDialog::FrameSegmentDialog(Frames const& frames, FramesCreateSegmentCommand::FrameSegmentInfo const& info,
                                       QWidget* parent)
    : QorDialog(parent), m_form(new FrameSegmentUi)
{
    m_form->setupUi(this);
    m_form->frames = frames;
    m_form->info = info;

    FrameDialogSupport::fillNameBox(m_form->comboBox, info.segmentName, QStringLiteral("frame_segment_list"));
    FrameDialogSupport::fillSetBox(m_form->selectSet, frames, info.setName, tr("Set %1").arg(1));

    // The order defines the numbers: "X Axis" is 1 and "Contour Line" 4, so entries cannot be
    // moved without changing what records mean.
    QStringList constraints {tr("X Axis"), tr("Y Axis"), tr("Segment Orientation"), tr("Contour Line")};
    m_form->selectConstraint->addItems(constraints);
    // Constraint 2 selects index 1; 0 or 5 is out of range and selects nothing.
    bool known = info.constraint >= 1 && info.constraint <= constraints.size();
    m_form->selectConstraint->setCurrentIndex(known ? info.constraint - 1 : -1);

    m_form->editInfluence->setText(QorLocale().formatPercentage(info.influence, QorLocale::WithSymbol));
    // The influence is a fraction from 0 to 1, and empty text is refused so that segmentInfo() has
    // a number to parse.
    PercentageValidator* influence = new PercentageValidator(0.0, 1.0, this);
    influence->setAllowEmpty(false);
    m_form->editInfluence->setValidator(influence);
}

FrameSegmentDialog::~FrameSegmentDialog()
{
}

FramesCreateSegmentCommand::FrameSegmentInfo FrameSegmentDialog::segmentInfo() const
{
    // Unlike a copy of the stored record, this one has default values in fields not set below.
    FramesCreateSegmentCommand::FrameSegmentInfo info;
    info.valid = false;
    info.segmentName = m_form->comboBox->currentText().trimmed();
    info.setName = m_form->selectSet->currentText().trimmed();
    // With nothing selected the index is -1, so the constraint reads back as 0.
    info.constraint = m_form->selectConstraint->currentIndex() + 1;
    info.influence = QorLocale().parsePercentage(m_form->editInfluence->text()).value;
    return info;
}

QWidget* FrameSegmentDialog::doValidateInputs(QString& message)
{
    // The base checks run first, and the first failure decides both the message and the widget
    // returned.
    if (QWidget* invalid = QorDialog::doValidateInputs(message))
        return invalid;
    QString emptySet = tr("Please select an existing set or enter a new set name");
    if (QWidget* invalid = FrameDialogSupport::checkSet(m_form->selectSet, emptySet, message))
        return invalid;
    // Uses the set chosen now, trimmed as in segmentInfo(), so the name is checked in the set it
    // will be stored with.
    return FrameDialogSupport::checkName(m_form->comboBox, m_form->info.segmentName, m_form->frames,
                                         m_form->selectSet->currentText().trimmed(), message);
}

} // namespace QorSystem
