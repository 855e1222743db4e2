#include <Shapeview/PieceItem.h>

#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>

#include <QorConjoin/CDbGroupObject.h>
#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>

#include <QPainter>
#include <QWidget>

namespace QorSystem {

namespace {

// Room around the geometry for the pixel-sized point markers (enough down to 4 px/cm).
const double kMarkerMargin = 1.0;

const QColor kPieceColor(Qt::black);
const QColor kPieceFill(235, 235, 225, 160);

QPolygonF toPolygon(std::vector<GeoPoint2D> const& positions)
{
    QPolygonF polygon;
    polygon.reserve(static_cast<int>(positions.size()));
    for (GeoPoint2D const& position : positions)
        polygon.append(position.toQPointF());
    return polygon;
}

// Whether the view that paints shows decorations (the point markers).
bool decorationShown(QWidget* widget)
{
    DocumentView* view = widget ? qobject_cast<DocumentView*>(widget->parentWidget()) : nullptr;
    return !view || view->decorationEnabled();
}

} // namespace

PieceItem::PieceItem(PiecePatPtr const& piece) : m_piece(piece), m_outline { QPolygonF(), false }
{
    rebuild();
}

void PieceItem::rebuild()
{
    prepareGeometryChange();
    m_outline = Stroke { QPolygonF(), false };
    m_contours.clear();
    m_lines.clear();
    m_points.clear();
    PiecePatPtr piece = m_piece.lock();
    if (piece && piece->group())
        readGeometry(*piece->group());

    m_shape = QPainterPath();
    if (m_outline.polygon.size() > 2) {
        m_shape.addPolygon(m_outline.polygon);
        m_shape.closeSubpath();
    }

    QRectF bounds = m_outline.polygon.boundingRect();
    for (Stroke const& contour : m_contours)
        bounds |= contour.polygon.boundingRect();
    for (Stroke const& line : m_lines)
        bounds |= line.polygon.boundingRect();
    for (Marker const& point : m_points)
        bounds |= QRectF(point.at, QSizeF(0.0, 0.0));
    m_bounds = bounds.adjusted(-kMarkerMargin, -kMarkerMargin, kMarkerMargin, kMarkerMargin);
    update();
}

void PieceItem::readGeometry(CDbGroupObject const& group)
{
    bool mainContour = true;
    for (GabaritObject const* contour : group.gabarits()) {
        Stroke ring { toPolygon(contour->polygon()), contour->isSelected() };
        if (mainContour)
            m_outline = ring;
        else
            m_contours.append(ring);
        mainContour = false;
    }
    for (LineObject const* line : group.lines())
        m_lines.append(Stroke { toPolygon(line->positions()), line->isSelected() });
    for (CDbPointQOR const* point : group.vectors()) {
        if (point->type() != CDbPointQOR::CurveInnerPoint)
            m_points.append(Marker { point->toQPointF(), point->isSelected() });
    }
}

QRectF PieceItem::boundingRect() const
{
    return m_bounds;
}

QPainterPath PieceItem::shape() const
{
    return m_shape;
}

void PieceItem::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget* widget)
{
    DocumentScene* documentScene = qobject_cast<DocumentScene*>(scene());
    bool wholePiece = documentScene && documentScene->isPieceSelected(piece());
    QPen plain(kPieceColor, 0);
    QPen selected(DocumentScene::selectionColor(), 0);
    auto penFor = [&](bool objectSelected) { return wholePiece || objectSelected ? selected : plain; };

    painter->setPen(penFor(m_outline.selected));
    painter->setBrush(kPieceFill);
    if (m_outline.polygon.size() > 2)
        painter->drawPolygon(m_outline.polygon);
    else
        painter->drawPolyline(m_outline.polygon);
    painter->setBrush(Qt::NoBrush);
    for (Stroke const& contour : m_contours) {
        painter->setPen(penFor(contour.selected));
        painter->drawPolygon(contour.polygon);
    }
    for (Stroke const& line : m_lines) {
        painter->setPen(penFor(line.selected));
        painter->drawPolyline(line.polygon);
    }

    if (!decorationShown(widget) || m_points.isEmpty())
        return;
    double pixelsPerUnit = painter->worldTransform().m11();
    double half = pixelsPerUnit > 0.0 ? 0.5 * kPointMarkerSize / pixelsPerUnit : 0.0;
    for (Marker const& point : m_points) {
        painter->setPen(penFor(point.selected));
        painter->drawRect(QRectF(point.at.x() - half, point.at.y() - half, 2 * half, 2 * half));
    }
}

} // namespace QorSystem
