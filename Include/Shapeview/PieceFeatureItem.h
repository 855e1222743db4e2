#pragma once

#include <QBrush>
#include <QGraphicsItem>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QTransform>

namespace QorSystem {

// One drawn feature of a piece, a child of the piece's item: a sew line, a notch tick, a
// drill hole, the grain line with its arrow heads, a piece text, the piece's name, the mirror
// line or one size's outline of a graded piece. Positions are the document's, in centimetres.
// The drawing is not hit by the mouse (its shape is empty): picks find the piece's item. A mark
// with a minimum size (notches, drill holes, texts, names) grows about its anchor wherever the
// zoom would draw it smaller than that many pixels.
class PieceFeatureItem : public QGraphicsItem
{
public:
    enum Kind { SewLine, Notch, DrillHole, GrainLine, PieceText, MirrorLine, SizeOutline, PieceName };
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

    // Keeps `measure` centimetres of the mark (a tick's length, a hole's width, the letters'
    // height) at least `pixels` long on screen.
    void setMinimumSize(double measure, double pixels);
    double minimumPixels() const { return m_minimumPixels; }
    // How the mark is drawn at a scale in pixels per centimetre: the identity, or a growth
    // about the anchor up to the minimum size.
    QTransform shownTransform(double pixelsPerCm) const;

private:
    Kind m_kind;
    QPainterPath m_path;
    QPen m_pen;
    QBrush m_brush;
    QRectF m_bounds;
    QPointF m_anchor;
    int m_sizeNumber;
    bool m_baseSize;
    double m_measure;
    double m_minimumPixels;
};

} // namespace QorSystem
