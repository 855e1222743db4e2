#pragma once

#include <QBrush>
#include <QGraphicsItem>
#include <QPainterPath>
#include <QPen>
#include <QPointF>

namespace QorSystem {

// One drawn feature of a piece, a child of the piece's item: a sew line, a notch tick, a
// drill hole, the grain line with its arrow heads, a piece text, the mirror line or one
// size's outline of a graded piece. Positions are the document's, in centimetres. The
// drawing is not hit by the mouse (its shape is empty): picks find the piece's item.
class PieceFeatureItem : public QGraphicsItem
{
public:
    enum Kind { SewLine, Notch, DrillHole, GrainLine, PieceText, MirrorLine, SizeOutline };
    enum { Type = UserType + 0x51 };

    PieceFeatureItem(Kind kind, QPainterPath const& path, QPen const& pen, QGraphicsItem* parent);

    Kind kind() const { return m_kind; }
    int type() const override { return Type; }
    QPainterPath const& path() const { return m_path; }
    QPen const& pen() const { return m_pen; }
    QBrush const& brush() const { return m_brush; }
    void setBrush(QBrush const& brush);

    QRectF boundingRect() const override;
    QPainterPath shape() const override { return QPainterPath(); }
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;
    // Where the feature stands: the notch's or drill hole's point, the text's base point,
    // the start of a line.
    QPointF anchor() const { return m_anchor; }
    void setAnchor(QPointF const& anchor) { m_anchor = anchor; }
    // The size a size outline draws (its number), -1 for other kinds.
    int sizeNumber() const { return m_sizeNumber; }
    void setSizeNumber(int number) { m_sizeNumber = number; }
    bool isBaseSize() const { return m_baseSize; }
    void setBaseSize(bool base) { m_baseSize = base; }

private:
    Kind m_kind;
    QPainterPath m_path;
    QPen m_pen;
    QBrush m_brush;
    QRectF m_bounds;
    QPointF m_anchor;
    int m_sizeNumber;
    bool m_baseSize;
};

} // namespace QorSystem
