#pragma once

#include <QorCore/QorDialog.h>
#include <Shapeview/FramesCreateFrameCommand.h>

#include <boost/scoped_ptr.hpp>

class QLineEdit;

namespace QorSystem {

class Frames;

// Edits the name, the side proportions and the perimeter flag of a frame with two sides.
// Proportions are fractions: side 2 gets 1 minus side 1.
class FrameOpenedDialog : public QorDialog
{
    Q_OBJECT
public:
    FrameOpenedDialog(Frames const& frames, FramesCreateFrameCommand::FrameElementInfo const& info,
                      QWidget* parent = nullptr);
    ~FrameOpenedDialog() override;

    // The record with the chosen name (trimmed), proportion (side 1's share with fixed
    // proportions, else -1.0) and perimeter flag.
    FramesCreateFrameCommand::FrameElementInfo frameInfo() const;

    // The base checks (the side fields), then a name the model refuses in the record's set.
    QWidget* doValidateInputs(QString& message) override;

private slots:
    // Typing a side fills in the other and chooses fixed proportions.
    void on_editPercent1_textEdited(QString const& text);
    void on_editPercent2_textEdited(QString const& text);

private:
    class FrameOpenedUi;

    void sideEdited(QString const& text, QLineEdit* otherSide);

    boost::scoped_ptr<FrameOpenedUi> m_form;
};

} // namespace QorSystem
