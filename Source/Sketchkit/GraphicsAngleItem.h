#pragma once

#include <QorGeo/GeoPoint2D.h>

#include <QAbstractGraphicsShapeItem>
#include <QRectF>

class QGraphicsScene;

namespace QorSystem {

// Marks a rotation angle on the scene: a small arc about the centre from the start direction
// over the span, labelled with the span. Sized in pixels at any zoom.
class GraphicsAngleItem : public QAbstractGraphicsShapeItem
{
public:
    // Angles in degrees, counter-clockwise as Qt's arcs count; the span's sign gives the
    // direction. The item is added to the scene when one is given and there is no parent.
    GraphicsAngleItem(GeoPoint2D const& centre, double startAngle, double spanAngle,
                      QGraphicsItem* parent = nullptr, QGraphicsScene* scene = nullptr);
    ~GraphicsAngleItem() override;

    GeoPoint2D const& centre() const { return m_centre; }
    double startAngle() const { return m_startAngle; }
    double spanAngle() const { return m_spanAngle; }
    void setSpanAngle(double spanAngle) { m_spanAngle = spanAngle; }

    // The arc's frame in item units (pixels).
    QRectF circleRect() const;
    // The frame with room for the label; independent of the angles.
    QRectF boundingRect() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

    // The label text and where its baseline starts, for a label of the given width and ascent:
    // 5 pixels outside the middle of the arc, centred on the bisector.
    QString label() const;
    QPointF labelPosition(double textWidth, double ascent) const;

private:
    GeoPoint2D m_centre;
    double m_startAngle;
    double m_spanAngle;
};

} // namespace QorSystem
