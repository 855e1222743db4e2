#pragma once

#include <QorCore/QorDialog.h>
#include <Shapeview/FramesCreateFrameCommand.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

class Frames;

// Edits the name and the perimeter flag of a frame without sides.
class FrameFoldedDialog : public QorDialog
{
    Q_OBJECT
    Q_PROPERTY(QString frameName READ frameName)
public:
    FrameFoldedDialog(Frames const& frames, FramesCreateFrameCommand::FrameElementInfo const& info,
                      QWidget* parent = nullptr);
    ~FrameFoldedDialog() override;

    // The record with the chosen name (trimmed) and perimeter flag.
    FramesCreateFrameCommand::FrameElementInfo frameInfo() const;
    QString frameName() const;

    // The base checks, then a name the model refuses in the record's set.
    QWidget* doValidateInputs(QString& message) override;

private:
    class FrameFoldedUi;
    boost::scoped_ptr<FrameFoldedUi> m_form;
};

} // namespace QorSystem
