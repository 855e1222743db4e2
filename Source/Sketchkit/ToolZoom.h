#pragma once

#include "ToolBase.h"

#include <QorGeo/GeoPoint2D.h>

#include <ctime>

class QGraphicsRectItem;

namespace QorSystem {

// The zoom tool: a quick click zooms in (left) or out (right, or left in zoom-out mode)
// about the click, a double click by the square of that, and a dragged rectangle fits the
// view to it (or zooms out in zoom-out mode). Alt switches to zoom-out mode while held.
class ToolZoom : public ToolBase
{
public:
    static constexpr double kZoomIn = 1.25;
    static constexpr double kZoomOut = 0.8;
    // A press and release within this much processor time make a click.
    static constexpr double kClickSeconds = 0.4;
    // A dragged rectangle must be wider and higher than this on screen to zoom.
    static const int kMinimumRectanglePixels = 10;

    explicit ToolZoom(QString const& iconPath);
    ~ToolZoom() override;

    QString toolTip() const override;
    std::vector<Qt::Key> hotkey() const override;
    void start() override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseDoubleClickEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;

private:
    // The zoom factor of a click of the button, 0 for a button that does not zoom.
    double clickFactor(Qt::MouseButton button) const;
    void releaseRectangle(DocumentView* view, QMouseEvent* event);

    clock_t m_pressTime;
    bool m_pressed;
    bool m_zoomOutMode;
    bool m_dragged;
    GeoPoint2D m_pressPoint;
    QGraphicsRectItem* m_rectItem;
};

} // namespace QorSystem
