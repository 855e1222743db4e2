#include <Shapeview/PieceFeatureItem.h>

#include <QPainter>

namespace QorSystem {

namespace {
// Room for wide cosmetic pens at any zoom down to 4 px/cm.
const double kPenMargin = 1.0;
} // namespace

PieceFeatureItem::PieceFeatureItem(Kind kind, QPainterPath const& path, QPen const& pen, QGraphicsItem* parent)
    : QGraphicsItem(parent), m_kind(kind), m_path(path), m_pen(pen), m_brush(Qt::NoBrush), m_sizeNumber(-1),
      m_baseSize(false)
{
    m_bounds = m_path.boundingRect().adjusted(-kPenMargin, -kPenMargin, kPenMargin, kPenMargin);
    // The tools pick through the model; the drawing takes no mouse button.
    setAcceptedMouseButtons(Qt::NoButton);
    if (path.elementCount() > 0)
        m_anchor = path.elementAt(0);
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
    painter->drawPath(m_path);
}

} // namespace QorSystem
