#pragma once

#include <QorCore/QorDialog.h>
#include <Shapeview/FramesCreateSegmentCommand.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

class Frames;

// Edits a frame segment's name, set, constraint and zone of influence on a copy of its record.
class FrameSegmentDialog : public QorDialog
{
    Q_OBJECT
public:
    FrameSegmentDialog(Frames const& frames, FramesCreateSegmentCommand::FrameSegmentInfo const& info,
                       QWidget* parent = nullptr);
    ~FrameSegmentDialog() override;

    // A new record (never valid) with the chosen name and set (trimmed), constraint and influence.
    FramesCreateSegmentCommand::FrameSegmentInfo segmentInfo() const;

    // The base checks (the influence), then an empty set, then a name the model refuses.
    QWidget* doValidateInputs(QString& message) override;

private:
    class FrameSegmentUi;
    boost::scoped_ptr<FrameSegmentUi> m_form;
};

} // namespace QorSystem
