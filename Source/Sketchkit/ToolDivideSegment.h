#pragma once

#include "ToolBase.h"

namespace QorSystem {

// Divides the clicked segment into a number of equal parts asked in a dialog.
class ToolDivideSegment : public ToolBase
{
public:
    explicit ToolDivideSegment(QString const& iconPath);

    QString toolTip() const override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
};

} // namespace QorSystem
