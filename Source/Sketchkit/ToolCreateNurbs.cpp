#include "ToolCreateNurbs.h"

#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorCore/AssertionError.h>
#include <QorCore/QorCursor.h>
#include <Shapeview/CreateNurbsCommand.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUndoStack>

#include <algorithm>

namespace QorSystem {

namespace {
// A click snaps to everything but the grid, so that a point that snaps to nothing stays
// where it was clicked.
const unsigned kClickSnaps = ~ToolBase::kGridSnapBit;

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolCreateNurbs>("nurbs", QStringLiteral(":/images/tool_nurbs_curve.png"));
} // namespace

QRectF ToolCreateNurbs::NurbsItem::boundingRect() const
{
    GeoRectangle bounds;
    if (CurvePat::Calculation const* calculation = m_curve.calculation())
        calculation->bounds(1, 0, bounds, 0);
    // Nothing computed yet: an empty rectangle rather than one at infinity.
    if (bounds.isNull())
        return QRectF();
    return QRectF(bounds.minX(), bounds.minY(), std::max(0.0, bounds.maxX() - bounds.minX()),
                  std::max(0.0, bounds.maxY() - bounds.minY()));
}

void ToolCreateNurbs::NurbsItem::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    QColor color = DocumentScene::selectionColor();
    if (color.isValid()) {
        QPen pen = painter->pen();
        pen.setColor(color);
        painter->setPen(pen);
    }
    std::vector<GeoPoint2D> const& points = m_curve.getAllPoints();
    if (points.empty())
        return;
    QPainterPath path;
    path.moveTo(points.front().toQPointF());
    for (GeoPoint2D const& p : points)
        path.lineTo(p.toQPointF());
    painter->drawPath(path);
}

ToolCreateNurbs::ToolCreateNurbs(QString const& iconPath) : ToolBase(iconPath), m_state(1), m_preview(nullptr) {}

// The preview stays with its scene.
ToolCreateNurbs::~ToolCreateNurbs() {}

QString ToolCreateNurbs::toolTip() const
{
    return QString();
}

void ToolCreateNurbs::activeCursor(QCursor& cursor) const
{
    cursor = m_points.empty() ? QorCursor::ufo() : QorCursor::cross();
}

void ToolCreateNurbs::showPiece(DocumentScene& scene, CreateNurbsCommand const& command)
{
    PiecePatPtr piece = command.modifiedPiece();
    if (piece)
        scene.activatePiece(piece, true);
}

void ToolCreateNurbs::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        m_state = 1;
        stop();
        m_view = view;
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // The points belong to the scene of their presses: a press in another view ends them
    // there first.
    if (!m_points.empty() && m_scene != view->scene())
        stop();
    m_scene = view->scene();
    m_points.push_back(snappedPoint(view, event->pos(), kClickSnaps).first);
    if (m_points.size() >= 2)
        updateCurve(m_points);
}

void ToolCreateNurbs::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), kAllSnaps);
    // The preview belongs to the scene of the presses; moves elsewhere leave it alone.
    if (m_points.empty() || view->scene() != m_scene)
        return;
    std::vector<GeoPoint2D> points = m_points;
    points.push_back(GeoPoint2D(view->mapToScene(event->pos())));
    updateCurve(points);
}

// The release gives the view whose scale and filter the curve is made with.
void ToolCreateNurbs::mouseReleaseEvent(DocumentView* view, QMouseEvent* event)
{
    ToolBase::mouseReleaseEvent(view, event);
    m_view = view;
}

void ToolCreateNurbs::updateCurve(std::vector<GeoPoint2D> const& points)
{
    if (m_preview && !m_previewScene)
        m_preview = nullptr;
    if (!m_preview && m_scene) {
        m_preview = new NurbsItem;
        m_previewScene = m_scene;
        m_scene->addItem(m_preview);
    }
    if (!m_preview)
        return;
    CurvePat& curve = m_preview->curve();
    curve.setInputPoint(points);
    if (curve.calculation()) {
        // Before the bounds change, so the scene's index follows.
        m_preview->prepareGeometryChange();
        curve.calculateAllPoints();
    }
}

void ToolCreateNurbs::deletePreview()
{
    if (m_preview && m_previewScene)
        delete m_preview;
    m_preview = nullptr;
}

void ToolCreateNurbs::stop()
{
    if (!m_points.empty()) {
        qDebug() << "Making the sample piece";
        qDebug() << "Clicked points:" << m_points.size();
    }
    // Points of a view that is gone cannot be made into a curve any more.
    if (m_points.size() >= 2 && m_view && m_scene) {
        m_state = 0;
        double s = m_view->getScale();
        QOR_CHECK_TEXT(s > 0.0, "s > 0.0");
        double tol = DocumentView::snapZoneSize() / s;
        DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(m_scene->document());
        NurbsItem const* preview = m_previewScene ? m_preview : nullptr;
        CurvePat curve = preview ? preview->curve() : CurvePat();
        CreateNurbsCommand* command =
            CreateNurbsCommand::create(document, m_view->filter(), m_points, tol, curve, false);
        if (command) {
            document->undoStack()->push(command);
            showPiece(*m_scene, *command);
        }
    }
    deletePreview();
    m_points.clear();
    m_scene = nullptr;
    ToolBase::stop();
}

} // namespace QorSystem
