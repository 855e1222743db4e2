#pragma once

#include "ToolBase.h"

#include <Shapebase/Selection.h>
#include <Shapeview/FramesCreateFrameCommand.h>

namespace QorSystem {

// Makes centre segments and frames from one or two clicks on pattern elements: the frame
// command says what the clicks make, a dialog asks for the names, and the command is pushed.
class ToolCreateFrame : public ToolBase
{
public:
    explicit ToolCreateFrame(QString const& iconPath);

    QString toolTip() const override;
    void activeCursor(QCursor& cursor) const override;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void stop() override;

private:
    // Each ends with the tool stopped, whatever the command or the dialog gave.
    void makeCenterSegment(DocumentView* view, SelectionPtr const& pick,
                           FramesCreateFrameCommand::FrameElementInfo const& info);
    void makeFrame(DocumentView* view, SelectionPtr const& pick,
                   FramesCreateFrameCommand::FrameElementInfo const& info);

    // The first pick of a two-click element; empty while idle.
    SelectionPtr m_first;
};

} // namespace QorSystem
