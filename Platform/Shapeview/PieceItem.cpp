/*
 * Draws one piece as a graphics item, with its features as child items on top of it or, for the
 * size outlines, behind it. rebuild copies the piece into cached polygons, markers, a hit shape
 * and a bounding rectangle, and paint and the geometry queries then work from that cache. A change
 * in the piece therefore shows only after another rebuild. The item holds the piece weakly, and a
 * piece that has gone leaves an empty drawing. Geometry is read before features because the name
 * is placed from the cached outline.
 */
#include <Shapeview/PieceItem.h>

#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/PieceFeatureItem.h>

#include <QorConjoin/CDbGroupObject.h>
#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/GradationData.h>
#include <QorConjoin/LineObject.h>
#include <QorConjoin/TextQOR.h>
#include <Shapebase/SizeBreak.h>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace QorSystem {

namespace {

// Room around the geometry for the pixel-sized point markers (enough down to 4 px/cm).
const double kMarkerMargin = 1.0;

const QColor kPieceColor(Qt::black);
// The fill is translucent, so the size outlines stacked behind the piece remain visible through
// it.
const QColor kPieceFill(235, 235, 225, 160);
const QColor kSewColor(30, 60, 170);
const QColor kDrillColor(170, 30, 30);
const QColor kGrainColor(20, 120, 40);
const QColor kMirrorColor(150, 40, 150);
// Letters are drawn from a large font and scaled to the text's height.
const int kTextFontPixels = 100;
// Degrees between the shaft and each stroke, so the head opens by 50 degrees in all.
const double kArrowHalfAngle = 25.0;
const QColor kNameColor(40, 40, 110);
// A name's letters: this share of the piece's smaller side, within these bounds (cm).
const double kNameShare = 0.06;
const double kNameMinimumHeight = 0.5;
const double kNameMaximumHeight = 3.0;

// A line one pixel wide at every zoom (cosmetic), or `width` pixels.
QPen cosmeticPen(QColor const& color, Qt::PenStyle style = Qt::SolidLine, double width = 0.0)
{
    QPen pen(color, width, style);
    pen.setCosmetic(true);
    return pen;
}

QPainterPath polylinePath(QPolygonF const& polygon, bool closed)
{
    QPainterPath path;
    path.addPolygon(polygon);
    // Two points would only close into a line drawn back over itself, so they stay open.
    if (closed && polygon.size() > 2)
        path.closeSubpath();
    return path;
}

// The two strokes of an arrow head at `tip`, pointing away from `from`.
void addArrowHead(QPainterPath& path, QPointF const& from, QPointF const& tip)
{
    QPointF along = tip - from;
    double length = std::hypot(along.x(), along.y());
    // Coinciding ends give no direction and would divide by zero below; the negated test turns
    // away NaN as well.
    if (!(length > 0.0))
        return;
    // A vector of kArrowLength from the tip back along the shaft. For a shaft from (0, 0) to (10,
    // 0) it is (-kArrowLength, 0), which is then turned 25 degrees to each side.
    QPointF back = -along / length * PieceItem::kArrowLength;
    for (double turn : { kArrowHalfAngle, -kArrowHalfAngle }) {
        QPointF side = QTransform().rotate(turn).map(back);
        path.moveTo(tip);
        path.lineTo(tip + side);
    }
}

// The letters of lines of text as outlines in the document's y-up axes: lines one below the
// other from the base point, the letters `height` tall, turned by `rotation` degrees
// (counter-clockwise) about the base point.
QPainterPath textPath(QString const& content, QPointF const& base, double height, double rotation)
{
    QFont font;
    font.setPixelSize(kTextFontPixels);
    // Text height is measured on capital letters, so the scale comes from the cap height and not
    // from the font's pixel size.
    double capHeight = QFontMetricsF(font).capHeight();
    // A font that reports no cap height is taken to have one of 70 pixels, which also keeps the
    // division below away from zero.
    if (!(capHeight > 0.0))
        capHeight = 0.7 * kTextFontPixels;
    QPainterPath letters;
    QStringList const lines = content.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i)
        letters.addText(QPointF(0.0, i * 1.3 * capHeight), font, lines[i]);
    // With a cap height of 70 pixels, a text 0.7 tall is scaled by 0.01.
    double scale = height / capHeight;
    // The font's y runs down; the document's runs up.
    QTransform place;
    // QTransform applies the last call first: the letters are scaled and flipped at the origin,
    // then rotated, then moved to the base point. Another order would turn the text about the
    // wrong point or scale its position.
    place.translate(base.x(), base.y());
    place.rotate(rotation);
    place.scale(scale, -scale);
    return place.map(letters);
}

QPainterPath textPath(TextQOR const& text)
{
    return textPath(text.content(), text.position().toQPointF(), text.height(), text.rotation());
}

// The piece's name, its letters' middle at `centre`.
QPainterPath namePath(QString const& name, QPointF const& centre, double height)
{
    // The letters are laid out at the origin first, because their true extent is known only from
    // the finished outlines; the shift then brings the middle of that extent to the centre.
    QPainterPath letters = textPath(name, QPointF(0.0, 0.0), height, 0.0);
    return letters.translated(centre - letters.boundingRect().center());
}

// The centre of a ring's area, or of its bounding box when it has none.
QPointF areaCentre(QPolygonF const& ring)
{
    // The sum of cross products gives twice the signed area, hence the divisor 3 * area instead of
    // the usual six times the area. The unit square sums to area 2 and cx 3, giving x = 3 / 6 =
    // 0.5. The sign cancels, so the ring may run either way.
    double area = 0.0, cx = 0.0, cy = 0.0;
    for (int i = 0; i < ring.size(); ++i) {
        QPointF const& a = ring[i];
        // The modulo joins the last point back to the first, so the ring need not repeat its first
        // point.
        QPointF const& b = ring[(i + 1) % ring.size()];
        double cross = a.x() * b.y() - b.x() * a.y();
        area += cross;
        cx += (a.x() + b.x()) * cross;
        cy += (a.y() + b.y()) * cross;
    }
    if (std::abs(area) < 1e-12)
        return ring.boundingRect().center();
    return QPointF(cx / (3.0 * area), cy / (3.0 * area));
}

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
    // Qt passes the viewport being painted, whose parent is the view. Painting without a widget,
    // or in some other kind of view, shows the markers.
    DocumentView* view = widget ? qobject_cast<DocumentView*>(widget->parentWidget()) : nullptr;
    return !view || view->decorationEnabled();
}

} // namespace

PieceItem::PieceItem(PiecePatPtr const& piece, bool sizesShown, std::set<int> const& hiddenSizes)
    : m_piece(piece), m_outline { QPolygonF(), false }, m_sizesShown(sizesShown), m_hiddenSizes(hiddenSizes)
{
    rebuild();
}

QColor PieceItem::sizeColor(SizeBreak const& sizeBreak, bool base)
{
    return base ? kPieceColor : sizeBreak.color();
}

void PieceItem::rebuild()
{
    // Qt must hear of the change while boundingRect still returns the old rectangle, so this comes
    // before any cached value is touched.
    prepareGeometryChange();
    m_outline = Stroke { QPolygonF(), false };
    m_contours.clear();
    m_lines.clear();
    m_points.clear();
    // Features are created anew on each rebuild, so the old ones go first. childItems returns a
    // copy of the list, which is why deleting children inside the loop does not disturb it.
    for (QGraphicsItem* child : childItems())
        delete child;
    PiecePatPtr piece = m_piece.lock();
    if (piece && piece->group()) {
        readGeometry(*piece->group());
        readFeatures(*piece->group());
    }

    // Hit testing uses the outline's whole area, so a click inside the piece finds it. An outline
    // of fewer than three points encloses nothing and leaves the shape empty.
    m_shape = QPainterPath();
    if (m_outline.polygon.size() > 2) {
        m_shape.addPolygon(m_outline.polygon);
        m_shape.closeSubpath();
    }

    // Covers what this item paints itself. The feature children are left out because each graphics
    // item answers for its own bounding rectangle.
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

// The first contour of the group becomes the outline and the others inner contours. Sewing lines
// are left to readFeatures, and inner curve points get no marker.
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
    for (LineObject const* line : group.lines()) {
        if (line->kind() != LineObject::SewingLine)
            m_lines.append(Stroke { toPolygon(line->positions()), line->isSelected() });
    }
    for (CDbPointQOR const* point : group.vectors()) {
        if (point->type() != CDbPointQOR::CurveInnerPoint)
            m_points.append(Marker { point->toQPointF(), point->isSelected() });
    }
}

// Turns the features into child items. Each is created with this item as its parent, which keeps
// it alive and lets rebuild and features() find it, so no pointer is stored here.
void PieceItem::readFeatures(CDbGroupObject const& group)
{
    if (m_sizesShown)
        readSizeNest(group);
    for (LineObject const* line : group.lines()) {
        if (line->kind() == LineObject::SewingLine)
            new PieceFeatureItem(PieceFeatureItem::SewLine, polylinePath(toPolygon(line->positions()), false),
                                 cosmeticPen(kSewColor, Qt::DashLine), this);
    }
    for (GabaritObject const* contour : group.gabarits()) {
        for (CDbPointQOR const* point : contour->points()) {
            if (!point->isNotch())
                continue;
            GeoPoint2D direction(point->notchDirectionX(), point->notchDirectionY());
            // A zero direction means the notch has none of its own, so the contour's inward normal
            // stands in. If that is zero too, the notch gets no item, since the division by the
            // module below needs a real direction.
            if (direction.module() == 0.0)
                direction = contour->inwardNormal(point);
            if (direction.module() == 0.0)
                continue;
            // Half the tick, along the direction whatever its length: direction (0, 2) has module
            // 2 and becomes (0, 0.5 * kNotchTickLength). Drawn to both sides of the point, the
            // tick is kNotchTickLength long in total.
            QPointF half = (direction * (0.5 * kNotchTickLength / direction.module())).toQPointF();
            QPointF at = point->toQPointF();
            QPainterPath tick(at - half);
            tick.lineTo(at + half);
            auto* item = new PieceFeatureItem(PieceFeatureItem::Notch, tick, cosmeticPen(kPieceColor, Qt::SolidLine, 2.0), this);
            item->setAnchor(at);
            item->setMinimumSize(kNotchTickLength, kMinimumNotchPixels);
        }
    }
    for (CDbPointQOR const* hole : group.punchHoles()) {
        QPointF at = hole->toQPointF();
        // A circle with a cross whose arms end on the rim; moveTo starts each arm without joining
        // it to the previous stroke.
        QPainterPath mark;
        mark.addEllipse(at, kDrillHoleRadius, kDrillHoleRadius);
        mark.moveTo(at - QPointF(kDrillHoleRadius, 0.0));
        mark.lineTo(at + QPointF(kDrillHoleRadius, 0.0));
        mark.moveTo(at - QPointF(0.0, kDrillHoleRadius));
        mark.lineTo(at + QPointF(0.0, kDrillHoleRadius));
        auto* item = new PieceFeatureItem(PieceFeatureItem::DrillHole, mark, cosmeticPen(kDrillColor), this);
        item->setAnchor(at);
        item->setMinimumSize(2.0 * kDrillHoleRadius, kMinimumDrillHolePixels);
    }
    if (group.getGrainLine()) {
        double x1 = 0.0, x2 = 0.0, y = 0.0;
        bool startArrow = false, endArrow = false;
        // Both ends share one y, so the grain line is built as a horizontal stroke from x1 to x2.
        group.getGrainLineEndPoint(false, nullptr, 0, &x1, &x2, &y);
        group.getGrainLineFeature(&startArrow, &endArrow, nullptr);
        QPointF start(x1, y), end(x2, y);
        // Ends that coincide would leave a dot with no direction for its arrows, so nothing is
        // added.
        if (start != end) {
            QPainterPath grain(start);
            grain.lineTo(end);
            if (startArrow)
                addArrowHead(grain, end, start);
            if (endArrow)
                addArrowHead(grain, start, end);
            new PieceFeatureItem(PieceFeatureItem::GrainLine, grain, cosmeticPen(kGrainColor), this);
        }
    }
    for (TextQOR const* text : group.texts()) {
        // The piece info text and empty texts get no item.
        if (text == group.pieceInfoText() || text->content().isEmpty())
            continue;
        // The path holds the outlines of the letters, so they are filled with a brush and drawn
        // without a pen.
        auto* item = new PieceFeatureItem(PieceFeatureItem::PieceText, textPath(*text), Qt::NoPen, this);
        item->setBrush(kPieceColor);
        item->setAnchor(text->position().toQPointF());
        item->setMinimumSize(text->height(), kMinimumLetterPixels);
    }
    readName();
    if (group.hasMirrorLine()) {
        QPainterPath mirror(group.mirrorStart().toQPointF());
        mirror.lineTo(group.mirrorEnd().toQPointF());
        new PieceFeatureItem(PieceFeatureItem::MirrorLine, mirror, cosmeticPen(kMirrorColor, Qt::DashDotLine), this);
    }
}

// Depends on m_outline, so it must run after readGeometry. A piece without a name, or with an
// outline that encloses nothing, gets no name item.
void PieceItem::readName()
{
    PiecePatPtr piece = m_piece.lock();
    if (!piece || piece->name().isEmpty() || m_outline.polygon.size() < 3)
        return;
    QRectF box = m_outline.polygon.boundingRect();
    // The smaller side of the box decides. Sides of 40 and 20 give 0.06 * 20 = 1.2; a smaller side
    // of 5 gives 0.3, raised to 0.5; one of 100 gives 6, cut to 3.
    double height = std::min(std::max(kNameShare * std::min(box.width(), box.height()), kNameMinimumHeight),
                             kNameMaximumHeight);
    QPointF centre = areaCentre(m_outline.polygon);
    auto* item = new PieceFeatureItem(PieceFeatureItem::PieceName, namePath(piece->name(), centre, height), Qt::NoPen,
                                      this);
    item->setBrush(kNameColor);
    item->setAnchor(centre);
    item->setMinimumSize(height, kMinimumNamePixels);
}

// Adds one outline per visible size. Nothing is added for fewer than two sizes or when no outline
// point is graded, since the outlines would then lie on top of each other.
void PieceItem::readSizeNest(CDbGroupObject const& group)
{
    GradationData const* grading = group.getGradingData();
    GabaritObject const* outline = group.getFirstGabarit();
    if (!grading || !outline || grading->gradationNum() < 2)
        return;
    bool graded = false;
    for (CDbPointQOR const* point : outline->points())
        graded = graded || point->isGraded();
    if (!graded)
        return;
    // The index counts from 1 up to and including gradationNum, while the hidden set holds size
    // numbers, so each index is translated before the lookup. The base size can be hidden like the
    // others.
    for (short index = 1; index <= grading->gradationNum(); ++index) {
        NumberBreakIndex size = grading->getNumberBreakIndex(index);
        if (m_hiddenSizes.count(size.number))
            continue;
        bool base = index == grading->sampleSize().value;
        QColor color = sizeColor(SizeBreak(grading->getBreak(size.index)), base);
        // The base outline is two pixels wide and the others one, at every zoom.
        QPen pen = cosmeticPen(color, Qt::SolidLine, base ? 2.0 : 0.0);
        auto* item = new PieceFeatureItem(PieceFeatureItem::SizeOutline,
                                          polylinePath(toPolygon(outline->polygon(size)), true), pen, this);
        item->setSizeNumber(size.number);
        item->setBaseSize(base);
        // Below the piece's own drawing, so the base outline and the features stay on top.
        item->setFlag(QGraphicsItem::ItemStacksBehindParent);
    }
}

// An unchanged set returns early because a rebuild deletes and recreates all the children.
void PieceItem::setHiddenSizes(std::set<int> const& numbers)
{
    if (numbers == m_hiddenSizes)
        return;
    m_hiddenSizes = numbers;
    rebuild();
}

void PieceItem::setSizesShown(bool shown)
{
    if (shown == m_sizesShown)
        return;
    m_sizesShown = shown;
    rebuild();
}

// The type test makes the static_cast valid and skips children of other kinds. The pointers still
// belong to this item and last only until the next rebuild, so callers should not keep them.
QList<PieceFeatureItem*> PieceItem::features() const
{
    QList<PieceFeatureItem*> found;
    for (QGraphicsItem* child : childItems()) {
        if (child->type() == PieceFeatureItem::Type)
            found.append(static_cast<PieceFeatureItem*>(child));
    }
    return found;
}

QList<PieceFeatureItem*> PieceItem::features(int kind) const
{
    QList<PieceFeatureItem*> found;
    for (PieceFeatureItem* feature : features()) {
        if (feature->kind() == kind)
            found.append(feature);
    }
    return found;
}

// The extent of the drawn geometry in scene coordinates. Unlike boundingRect it includes the
// features, with any size outlines, and leaves out the margin for the markers.
QRectF PieceItem::drawingRect() const
{
    QRectF rect = m_outline.polygon.boundingRect();
    for (Stroke const& contour : m_contours)
        rect |= contour.polygon.boundingRect();
    for (Stroke const& line : m_lines)
        rect |= line.polygon.boundingRect();
    for (PieceFeatureItem const* feature : features())
        rect |= feature->path().boundingRect();
    return mapRectToScene(rect);
}

// Returns the rectangle cached by rebuild; whatever paint draws has to stay within it.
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
    // When the whole piece is selected, every stroke and marker takes the selection colour;
    // otherwise each follows its own flag, which was copied at the last rebuild.
    bool wholePiece = documentScene && documentScene->isPieceSelected(piece());
    // Qt draws a pen of width zero one pixel wide at any zoom.
    QPen plain(kPieceColor, 0);
    QPen selected(DocumentScene::selectionColor(), 0);
    auto penFor = [&](bool objectSelected) { return wholePiece || objectSelected ? selected : plain; };

    painter->setPen(penFor(m_outline.selected));
    painter->setBrush(kPieceFill);
    // Fewer than three points cannot enclose an area, so they are drawn as an open line.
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
    // Markers keep their size on screen, so the pixel size is divided by the current scale: at 20
    // pixels per unit, half a marker is kPointMarkerSize / 40 units. A scale that is not positive
    // gives zero size instead of a bad division.
    double pixelsPerUnit = painter->worldTransform().m11();
    double half = pixelsPerUnit > 0.0 ? 0.5 * kPointMarkerSize / pixelsPerUnit : 0.0;
    for (Marker const& point : m_points) {
        painter->setPen(penFor(point.selected));
        painter->drawRect(QRectF(point.at.x() - half, point.at.y() - half, 2 * half, 2 * half));
    }
}

} // namespace QorSystem
