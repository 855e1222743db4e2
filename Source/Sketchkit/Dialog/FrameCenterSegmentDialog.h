#pragma once

#include <QorCore/QorDialog.h>
#include <Shapeview/FramesCreateFrameCommand.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

class Frames;

// Edits a centre segment's name, set and characteristic on a copy of its record.
class FrameCenterSegmentDialog : public QorDialog
{
    Q_OBJECT
public:
    // With `fixedCharacteristic` the characteristic box offers the record's characteristic alone.
    FrameCenterSegmentDialog(Frames const& frames, FramesCreateFrameCommand::FrameElementInfo const& info,
                             bool fixedCharacteristic, QWidget* parent = nullptr);
    ~FrameCenterSegmentDialog() override;

    // The record with the chosen set, name (both trimmed) and characteristic.
    FramesCreateFrameCommand::FrameElementInfo frameInfo() const;

    // The base checks, then an empty set, then a name the model refuses.
    QWidget* doValidateInputs(QString& message) override;

private:
    class FrameCenterSegmentUi;
    boost::scoped_ptr<FrameCenterSegmentUi> m_form;
};

} // namespace QorSystem
