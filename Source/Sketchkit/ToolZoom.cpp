/*
 * Zooms the view by click, double click or dragged rectangle. A left press records the point and
 * the time, moves stretch a dashed rectangle in the scene, and the release treats the gesture as a
 * rectangle if a move came in between, else as a click. Each finished gesture ends in stop(),
 * which clears its state. The zoom-out mode is shared by the cursor, the click factors and the
 * rectangle.
 */
#include "ToolZoom.h"

#include "QorToolFactory.h"

#include <QorCore/QorCursor.h>
#include <QorGeo/GeoRectangle.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>

#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QMouseEvent>
#include <QPainter>

#include <boost/assign/list_of.hpp>

#include <cstdlib>

namespace QorSystem {

namespace {
// The zoom rectangle, drawn dashed.
class RectItem : public QGraphicsRectItem
{
public:
    RectItem() : QGraphicsRectItem(nullptr) {}
    void paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*) override
    {
        // Starts from the pen the painter already carries, so only the line style changes; the
        // item's own pen is not consulted.
        QPen pen = painter->pen();
        pen.setStyle(Qt::DashLine);
        painter->setPen(pen);
        painter->drawRect(rect());
    }
};

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolZoom>("zoom", QStringLiteral(":/images/tool_zoom.png"));
} // namespace

ToolZoom::ToolZoom(QString const& iconPath)
    : ToolBase(iconPath)
    , m_pressTime(clock())
    , m_pressed(false)
    , m_zoomOutMode(false)
    , m_dragged(false)
    , m_rectItem(nullptr)
{
}

// A rectangle item that still exists belongs to its scene.
ToolZoom::~ToolZoom() {}

QString ToolZoom::toolTip() const
{
    return QCoreApplication::translate("ToolZoom", "Zoom In/Out");
}

std::vector<Qt::Key> ToolZoom::hotkey() const
{
    // A list of two keys, Control and Space; Space by itself is the hotkey of the pan tool.
    return boost::assign::list_of(Qt::Key_Control)(Qt::Key_Space);
}

void ToolZoom::start()
{
    // Alt may already be down when the tool starts, and onKeyChanged() only hears of later
    // changes.
    m_zoomOutMode = keyPressed(Qt::Key_Alt);
}

void ToolZoom::stop()
{
    m_pressed = false;
    m_dragged = false;
    // Deleting a graphics item also takes it out of its scene. The pointer must be cleared with
    // it, as the next drag creates a new item only when it is null.
    delete m_rectItem;
    m_rectItem = nullptr;
    ToolBase::stop();
}

void ToolZoom::activeCursor(QCursor& cursor) const
{
    cursor = m_zoomOutMode ? QorCursor::zoomminus() : QorCursor::zoomplus();
}

bool ToolZoom::onKeyChanged(bool pressed, unsigned key)
{
    if (key != unsigned(Qt::Key_Alt))
        return false;
    m_zoomOutMode = pressed;
    return true;
}

double ToolZoom::clickFactor(Qt::MouseButton button) const
{
    // The right button mirrors the left, and zoom-out mode swaps the two. Since 1.25 times 0.8 is
    // 1, a step in and a step out cancel each other.
    if (button == Qt::LeftButton)
        return m_zoomOutMode ? kZoomOut : kZoomIn;
    if (button == Qt::RightButton)
        return m_zoomOutMode ? kZoomIn : kZoomOut;
    return 0.0;
}

void ToolZoom::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    // Kept in scene coordinates, so the corner stays on the same spot of the drawing if the view
    // scrolls during the drag.
    m_pressPoint = GeoPoint2D(view->mapToScene(event->pos()));
    event->accept();
    view->updateCursor(*this);
    m_pressTime = clock();
}

void ToolZoom::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    if (!m_pressed)
        return;
    m_dragged = true;
    if (!m_rectItem) {
        m_rectItem = new RectItem;
        view->scene()->addItem(m_rectItem);
    }
    GeoPoint2D q(view->mapToScene(event->pos()));
    // Width and height are negative for a drag to the left or up, hence normalized(): a press at
    // (50, 50) and a move to (20, 30) give the rectangle at (20, 30) with size 30 by 20.
    QRectF rect(m_pressPoint.x(), m_pressPoint.y(), q.x() - m_pressPoint.x(), q.y() - m_pressPoint.y());
    m_rectItem->setRect(rect.normalized());
    event->accept();
}

void ToolZoom::mouseReleaseEvent(DocumentView* view, QMouseEvent* event)
{
    if (!m_pressed) {
        event->ignore();
        return;
    }
    if (m_dragged) {
        releaseRectangle(view, event);
    } else {
        double elapsed = double(clock() - m_pressTime) / CLOCKS_PER_SEC;
        double factor = clickFactor(event->button());
        if (elapsed < kClickSeconds && factor > 0.0)
            view->scale(factor, factor, event->pos());
    }
    // Has to follow releaseRectangle(), which still reads the rectangle item that stop() deletes.
    stop();
    event->accept();
}

void ToolZoom::releaseRectangle(DocumentView* view, QMouseEvent* event)
{
    if (!m_rectItem)
        return;
    // In zoom-out mode the rectangle's size plays no part: the view shrinks by one fixed step
    // about the release point.
    if (m_zoomOutMode) {
        view->scale(kZoomOut, kZoomOut, event->pos());
        return;
    }
    // The rectangle's extent on screen, corner to corner, as the drag made it.
    QRectF rect = m_rectItem->rect();
    // Measured in view pixels, so the threshold is independent of the current zoom: 6 scene units
    // pass at double scale (12 pixels) but not at scale 1. The signs depend on the view's
    // transformation, so the test takes absolute values.
    QPoint extent = view->mapFromScene(rect.bottomRight()) - view->mapFromScene(rect.topLeft());
    if (std::abs(extent.x()) > kMinimumRectanglePixels && std::abs(extent.y()) > kMinimumRectanglePixels)
        view->zoomTo(GeoRectangle(rect));
}

void ToolZoom::mouseDoubleClickEvent(DocumentView* view, QMouseEvent* event)
{
    // Squared, the factors become 1.5625 for zooming in and 0.64 for zooming out.
    double factor = clickFactor(event->button());
    if (factor > 0.0)
        view->scale(factor * factor, factor * factor, event->pos());
    event->ignore();
}

} // namespace QorSystem
