#pragma once

#include "ToolBase.h"

#include <Shapebase/Selection.h>
#include <Shapeview/FramesCreateSegmentCommand.h>

namespace QorSystem {

// Makes a frame segment from two clicks on points of a piece, with its dialog.
class ToolCreateFrameSegment : public ToolBase
{
public:
    explicit ToolCreateFrameSegment(QString const& iconPath);

    QString toolTip() const override;
    void activeCursor(QCursor& cursor) const override;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void stop() override;

private:
    // Ends with the tool stopped, whatever the command or the dialog gave.
    void makeSegment(DocumentView* view, SelectionPtr const& pick,
                     FramesCreateSegmentCommand::FrameSegmentInfo const& record);

    // The first pick; empty while idle.
    SelectionPtr m_first;
};

} // namespace QorSystem
