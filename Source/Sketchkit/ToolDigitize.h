#pragma once

#include "ToolBase.h"

namespace QorSystem {

// The digitize tool: takes presses and does nothing with them yet.
class ToolDigitize : public ToolBase
{
public:
    explicit ToolDigitize(QString const& iconPath);

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
};

} // namespace QorSystem
