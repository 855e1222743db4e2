#pragma once

#include "ToolBase.h"

#include <Shapeview/JoinShapesCommand.h>

namespace QorSystem {

// A click onto a point picks a fixed shape, the next one a moving shape joined onto it; any
// other click splits the shape under it.
class ToolJoinShapes : public ToolBase
{
public:
    explicit ToolJoinShapes(QString const& iconPath);
    ~ToolJoinShapes() override;

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;

private:
    bool m_shiftHeld;
    JoinShapesCommand::ShapeInfoPtr m_fixedShape;
};

} // namespace QorSystem
