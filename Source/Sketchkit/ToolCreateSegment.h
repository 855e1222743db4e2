#pragma once

#include "ToolBase.h"

#include <QorGeo/GeoSegment2D.h>

#include <QGraphicsItem>
#include <QLineF>
#include <QPoint>

namespace QorSystem {

// Draws one straight segment: a press fixes the start, a release after a drag or a second
// press ends it. With Alt held a press asks for the segment's offset in a dialog.
class ToolCreateSegment : public ToolBase
{
public:
    // The preview line, in scene centimetres.
    class LineItem : public QGraphicsItem
    {
    public:
        LineItem() {}
        QLineF const& line() const { return m_line; }
        void setLine(QLineF const& line);
        QRectF boundingRect() const override;
        void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

    private:
        QLineF m_line;
    };

    explicit ToolCreateSegment(QString const& iconPath);

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseDoubleClickEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;
    std::vector<Qt::Key> shortcut() const override;

    // Creates the segment's command and pushes it on the view's document.
    static void createSegment(DocumentView const* view, GeoSegment2D const& segment, bool shiftHeld);

private:
    bool drawing() const { return m_line != nullptr; }
    void startLine(DocumentView* view, QMouseEvent* event);
    void finishLine(DocumentView* view, bool shiftHeld);
    void askOffset(DocumentView* view, QMouseEvent* event);
    GeoPoint2D snappedEnd() const;
    void roundToAngle(GeoPoint2D const& start, GeoPoint2D& end, double* roundedAngle) const;
    void alignToGridA(GeoPoint2D const& start, GeoPoint2D& end);
    void alignToGridB(GeoPoint2D const& start, GeoPoint2D& end) const;
    GeoPoint2D gridStart(GeoPoint2D const& start, QPoint* startInView) const;
    void showLine(GeoPoint2D const& start, GeoPoint2D const& end);

    DocumentView* m_view;
    LineItem* m_line;
    QPoint m_lastPosition;
    bool m_optionMode;
};

} // namespace QorSystem
