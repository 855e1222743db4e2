#pragma once

#include "ToolBase.h"

#include <QPoint>

namespace QorSystem {

// The pan tool: a drag of any button scrolls the view so that the pattern follows the
// mouse; the wheel zooms about the mouse in whole steps (120 per step, remainders kept).
class ToolViewTranslation : public ToolBase
{
public:
    // Zoom factors of one wheel step in and out; one cancels the other.
    static constexpr double kStepIn = 1.122208506340478;
    static constexpr double kStepOut = 0.8911;

    explicit ToolViewTranslation(QString const& iconPath);

    std::vector<Qt::Key> hotkey() const override;
    void start() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    bool wheelEvent(DocumentView* view, QWheelEvent* event) override;
    bool running() const override;

private:
    bool m_dragging;
    QPoint m_lastPosition;
    int m_wheelRemainder;
};

} // namespace QorSystem
