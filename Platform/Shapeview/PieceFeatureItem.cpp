#include <Shapeview/PieceFeatureItem.h>

#include <QPainter>

#include <cmath>

namespace QorSystem {

namespace {
// Room for wide cosmetic pens at any zoom down to 4 px/cm.
const double kPenMargin = 1.0;
// Marks that keep a minimum size reserve room for it down to this scale (pixels per cm).
const double kGrowthReserveScale = 2.0;
} // namespace

PieceFeatureItem::PieceFeatureItem(Kind kind, QPainterPath const& path, QPen const& pen, QGraphicsItem* parent)
    : QGraphicsItem(parent), m_kind(kind), m_path(path), m_pen(pen), m_brush(Qt::NoBrush), m_sizeNumber(-1),
      m_baseSize(false), m_measure(0.0), m_minimumPixels(0.0)
{
    m_bounds = m_path.boundingRect().adjusted(-kPenMargin, -kPenMargin, kPenMargin, kPenMargin);
    // The tools pick through the model; the drawing takes no mouse button.
    setAcceptedMouseButtons(Qt::NoButton);
    if (path.elementCount() > 0)
        m_anchor = path.elementAt(0);
}

void PieceFeatureItem::setMinimumSize(double measure, double pixels)
{
    prepareGeometryChange();
    m_measure = measure;
    m_minimumPixels = measure > 0.0 ? pixels : 0.0;
    QRectF path = m_path.boundingRect();
    m_bounds = path.adjusted(-kPenMargin, -kPenMargin, kPenMargin, kPenMargin);
    m_bounds |= shownTransform(kGrowthReserveScale).mapRect(path);
}

QTransform PieceFeatureItem::shownTransform(double pixelsPerCm) const
{
    QTransform grown;
    double const shown = m_measure * pixelsPerCm;
    if (!(m_minimumPixels > 0.0) || !(shown > 0.0) || shown >= m_minimumPixels)
        return grown;
    double const factor = m_minimumPixels / shown;
    grown.translate(m_anchor.x(), m_anchor.y());
    grown.scale(factor, factor);
    grown.translate(-m_anchor.x(), -m_anchor.y());
    return grown;
}

void PieceFeatureItem::setBrush(QBrush const& brush)
{
    m_brush = brush;
    update();
}

QRectF PieceFeatureItem::boundingRect() const
{
    return m_bounds;
}

void PieceFeatureItem::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    painter->setPen(m_pen);
    painter->setBrush(m_brush);
    if (m_minimumPixels > 0.0) {
        // The scale of the item's centimetres on the device, whichever way its axes turn.
        QTransform const world = painter->worldTransform();
        double const pixelsPerCm = std::sqrt(std::abs(world.determinant()));
        painter->setTransform(shownTransform(pixelsPerCm), true);
    }
    painter->drawPath(m_path);
}

} // namespace QorSystem
