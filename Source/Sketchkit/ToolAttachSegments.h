#pragma once

#include "ToolBase.h"

namespace QorSystem {

// Attaches the segments at the clicked point or segment.
class ToolAttachSegments : public ToolBase
{
public:
    explicit ToolAttachSegments(QString const& iconPath);

    QString toolTip() const override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
};

} // namespace QorSystem
