/*
 * Draws a small square icon with a letter, kept at a constant size on screen. Calls to advance()
 * are stored in order, and the latest phase decides how paint() fills the square.
 */
#include <Shapeview/TextIconItem.h>

#include <QPainter>

namespace QorSystem {

TextIconItem::TextIconItem()
{
    setFlag(QGraphicsItem::ItemIgnoresTransformations);
}

void TextIconItem::advance(int phase)
{
    m_advanceCalls.append(phase);
    update();
}

QRectF TextIconItem::boundingRect() const
{
    return QRectF(-kSize / 2.0, -kSize / 2.0, kSize, kSize);
}

void TextIconItem::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    // Pressed (last phase 1) it is drawn filled.
    bool pressed = !m_advanceCalls.isEmpty() && m_advanceCalls.last() == 1;
    // A pen of width 0 is cosmetic, one pixel wide at any scale.
    painter->setPen(QPen(Qt::darkBlue, 0));
    painter->setBrush(pressed ? QBrush(Qt::darkBlue) : QBrush(Qt::white));
    // The half-unit inset keeps the outline within boundingRect().
    painter->drawRect(boundingRect().adjusted(0.5, 0.5, -0.5, -0.5));
    painter->drawText(boundingRect(), Qt::AlignCenter, QStringLiteral("T"));
}

} // namespace QorSystem
