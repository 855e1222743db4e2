#pragma once

#include <Shapebase/PiecePat.h>
#include <Shapebase/SizeBreak.h>

#include <QColor>

#include <QGraphicsItem>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>

#include <boost/weak_ptr.hpp>

#include <set>

namespace QorSystem {

class CDbGroupObject;
class PieceFeatureItem;

// The scene item of one piece: its contours, internal lines and points, drawn from the model
// at the piece's current positions (centimetres). The item's shape is the filled main
// contour, so a hit anywhere inside the piece finds the item. Objects selected in the model
// are drawn in the scene's selection colour. The piece's other features are child items
// (PieceFeatureItem): sew lines, notch ticks, drill holes, the grain line, texts, the mirror
// line, the piece's name at the centre of its main contour and, for a graded piece while sizes
// are shown, one outline per size that is not hidden.
class PieceItem : public QGraphicsItem
{
public:
    // A polyline or a point as drawn, with its selection state.
    struct Stroke
    {
        QPolygonF polygon;
        bool selected;
    };
    struct Marker
    {
        QPointF at;
        bool selected;
    };

    // Marker size of a point in pixels, whatever the zoom.
    static const int kPointMarkerSize = 4;

    // Length of a notch's tick in centimetres, across the boundary at the notch's angle.
    static constexpr double kNotchTickLength = 0.6;
    // Radius of a drill hole's mark in centimetres.
    static constexpr double kDrillHoleRadius = 0.25;
    // Length of a grain line's arrow head in centimetres.
    static constexpr double kArrowLength = 1.0;
    // The smallest a mark is drawn on screen, in pixels, however far the view zooms out: a
    // notch's tick, a drill hole's width, a text's and a name's letters.
    static constexpr double kMinimumNotchPixels = 8.0;
    static constexpr double kMinimumDrillHolePixels = 8.0;
    static constexpr double kMinimumLetterPixels = 8.0;
    static constexpr double kMinimumNamePixels = 11.0;

    explicit PieceItem(PiecePatPtr const& piece, bool sizesShown = true, std::set<int> const& hiddenSizes = {});

    // The colour of a size's outline in the nest: the base size's black, the others their
    // break's colour.
    static QColor sizeColor(SizeBreak const& sizeBreak, bool base);

    // The piece, or null once the document dropped it.
    PiecePatPtr piece() const { return m_piece.lock(); }
    // Reads the piece's geometry and selection state again.
    void rebuild();
    // Whether a graded piece draws its size nest.
    bool sizesShown() const { return m_sizesShown; }
    void setSizesShown(bool shown);
    // The size numbers whose outline the nest leaves out.
    std::set<int> const& hiddenSizes() const { return m_hiddenSizes; }
    void setHiddenSizes(std::set<int> const& numbers);
    // The feature items, in drawing order; of one kind.
    QList<PieceFeatureItem*> features() const;
    QList<PieceFeatureItem*> features(int kind) const;
    // The piece's item and every feature item, in scene coordinates.
    QRectF drawingRect() const;

    // As last read: the ring of the main contour, the other contours, the lines and the
    // points (curve points are part of their contour or line, not points).
    QPolygonF outline() const { return m_outline.polygon; }
    QList<Stroke> const& contours() const { return m_contours; }
    QList<Stroke> const& lines() const { return m_lines; }
    QList<Marker> const& points() const { return m_points; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

private:
    void readGeometry(CDbGroupObject const& group);
    void readFeatures(CDbGroupObject const& group);
    void readSizeNest(CDbGroupObject const& group);
    void readName();

    boost::weak_ptr<PiecePat> m_piece;
    Stroke m_outline;
    QList<Stroke> m_contours;
    QList<Stroke> m_lines;
    QList<Marker> m_points;
    QPainterPath m_shape;
    QRectF m_bounds;
    bool m_sizesShown;
    std::set<int> m_hiddenSizes;
};

} // namespace QorSystem
