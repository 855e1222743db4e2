/*
 * Draws an arc and its angle label at a fixed pixel size around a scene point. The arc and the
 * label's place both derive from circleRect(), so changing that frame moves them together, while
 * boundingRect() adds a fixed margin. Painting measures the label in its own font before asking
 * labelPosition() for the baseline start.
 */
#include "GraphicsAngleItem.h"

#include <QorCore/QorLocale.h>
#include <QorGeo/GeoConstants.h>

#include <QFontMetrics>
#include <QGraphicsScene>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace QorSystem {

namespace {
const double kLabelGap = 5.0;
const double kLabelPointSize = 7.0;
} // namespace

GraphicsAngleItem::GraphicsAngleItem(GeoPoint2D const& centre, double startAngle, double spanAngle,
                                     QGraphicsItem* parent, QGraphicsScene* scene)
    : QAbstractGraphicsShapeItem(parent), m_centre(centre), m_startAngle(startAngle), m_spanAngle(spanAngle)
{
    // Item units become device pixels, while the position below still follows the scene.
    setFlag(QGraphicsItem::ItemIgnoresTransformations);
    setPos(centre.toQPointF());
    if (scene && !parent)
        scene->addItem(this);
}

GraphicsAngleItem::~GraphicsAngleItem() {}

// 40.5 wide, not 41, so that its middle lies at (-0.25, -0.25).
QRectF GraphicsAngleItem::circleRect() const
{
    return QRectF(-20.5, -20.5, 40.5, 40.5);
}

QRectF GraphicsAngleItem::boundingRect() const
{
    // Spans -70.5 to 120 on both axes. As it does not depend on the span, setSpanAngle() leaves
    // the item's geometry unchanged.
    return circleRect().adjusted(-50.0, -50.0, 100.0, 100.0);
}

QString GraphicsAngleItem::label() const
{
    return QorLocale().formatAngle(m_spanAngle, QorLocale::Options(QorLocale::WithSymbol));
}

QPointF GraphicsAngleItem::labelPosition(double textWidth, double ascent) const
{
    // The bisector's direction in the item's y-down coordinates.
    double direction = -(m_startAngle + m_spanAngle * 0.5);
    QRectF frame = circleRect();
    // The frame's right edge, -20.5 + 40.5 = 20, serves as the radius.
    double radius = frame.x() + frame.width();
    GeoPoint2D onArc = GeoPoint2D(radius, 0.0).rotated(direction, GeoPoint2D::origin());
    double c = std::cos(direction * kDegToRad);
    double s = std::sin(direction * kDegToRad);
    // The shift grows with the text's half extent along the bisector, so the gap is kept on each
    // side. At direction 0 the text starts at x = 25; at -90 it is centred with its baseline at y
    // = -25; at 90 the baseline is at 25 + ascent, leaving the same gap above the text.
    double x = onArc.x() - textWidth * 0.5 + (textWidth * 0.5 + kLabelGap) * c;
    double y = onArc.y() + ascent * 0.5 + (kLabelGap + ascent * 0.5) * s;
    return QPointF(x, y);
}

void GraphicsAngleItem::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    QPainterPath arc;
    arc.arcMoveTo(circleRect(), m_startAngle);
    arc.arcTo(circleRect(), m_startAngle, m_spanAngle);
    painter->setPen(pen());
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(arc);

    QFont font = painter->font();
    font.setPointSizeF(kLabelPointSize);
    painter->setFont(font);
    QString text = label();
    QFontMetrics metrics(font);
    painter->drawText(labelPosition(metrics.horizontalAdvance(text), metrics.ascent()), text);
}

} // namespace QorSystem
