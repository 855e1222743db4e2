#pragma once

#include "ToolBase.h"

#include <Shapeview/CopyPasteShapeCommand.h>

namespace QorSystem {

// Copies the shape or measure of a clicked segment, asks what to paste, and pastes it onto
// the next clicked segment; with Shift held it keeps the copy for further pastes.
class ToolCopyShape : public ToolBase
{
public:
    explicit ToolCopyShape(QString const& iconPath);
    ~ToolCopyShape() override;

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;

private:
    void copy(DocumentView* view, SelectionPtr const& selection, GeoPoint2D const& at);
    void paste(DocumentView* view, SelectionPtr const& selection);

    bool m_keepCopy;
    boost::shared_ptr<CopyPasteShapeCommand::ShapeData> m_copy;
};

} // namespace QorSystem
