#pragma once

#include "ToolBase.h"

#include <QorGeo/GeoPoint2D.h>

#include <QGraphicsItem>
#include <QRectF>

namespace QorSystem {

// Draws an axis-aligned ellipse, or a circle: a press fixes the centre (a corner of the
// bounding rectangle with Control), a release after a drag or a second press away from the
// first ends it; Shift makes the ellipse's axes equal. With Alt held a press asks for the
// shape in a dialog.
class ToolCreateEllipse : public ToolBase
{
public:
    // The preview: the ellipse inscribed in a normalised rectangle, in scene centimetres.
    class EllipseItem : public QGraphicsItem
    {
    public:
        EllipseItem() {}
        QRectF const& rect() const { return m_rect; }
        void setRect(QRectF const& rect);
        QRectF boundingRect() const override;
        void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

    private:
        QRectF m_rect;
    };

    ToolCreateEllipse(bool circle, QString const& iconPath);

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;

    // Creates the shape's command and pushes it on the scene's document.
    static void createEllipse(DocumentScene& scene, GeoPoint2D const& centre, double rx, double ry, double angle,
                              bool inPiecesView, bool asInternalSegments);

private:
    bool dragging() const { return m_preview != nullptr; }
    void startDrag(DocumentView* view, QMouseEvent* event);
    void updatePreview(bool gridStepping);
    void createFromPreview();
    void askShape(DocumentView* view, QMouseEvent* event);
    void askCircle(DocumentView* view, QMouseEvent* event);
    void askEllipse(DocumentView* view, QMouseEvent* event);

    DocumentScene* m_scene;
    EllipseItem* m_preview;
    GeoPoint2D m_pressPoint;
    GeoPoint2D m_currentPoint;
    bool m_circle;
    bool m_equalAxes;
    bool m_centred;
    bool m_optionMode;
};

} // namespace QorSystem
