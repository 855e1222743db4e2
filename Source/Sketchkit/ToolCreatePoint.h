#pragma once

#include "ToolBase.h"

class QGraphicsRectItem;

namespace QorSystem {

// Adds one point: a press shows a marker at the snapped position, moves drag it, the release
// adds the point where it stands. With Alt held a click asks for an offset from the clicked
// position instead.
class ToolCreatePoint : public ToolBase
{
public:
    explicit ToolCreatePoint(QString const& iconPath);

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;
    std::vector<Qt::Key> shortcut() const override;

    // Adds a point at `point`.
    static void createPoint(DocumentView const* view, GeoPoint2D const& point);
    // Adds a point at `point` + `offset`, into the piece found at `point`.
    static void createPoint(DocumentView const* view, GeoPoint2D const& point, GeoPoint2D const& offset);

private:
    void placeMarker(GeoPoint2D const& at, unsigned snapKind);
    void askOffset(DocumentView* view, QMouseEvent* event);

    QGraphicsRectItem* m_marker;
    bool m_optionMode;
};

} // namespace QorSystem
