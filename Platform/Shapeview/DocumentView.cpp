#include <Shapeview/DocumentView.h>

#include <Shapeview/DocumentScene.h>

#include <QorCore/AbstractTool.h>
#include <QorCore/KeyboardMonitor.h>
#include <QorCore/QorLocale.h>
#include <QorCore/Utility.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace QorSystem {

namespace {

// Settings shared by every view.
struct ViewSettings
{
    int snapZoneSize = 5;
    bool snapToGrid = false;
    double gridSize = 1.0;
    double angleStep = 15.0;
    bool customSnapTexts = false;
    std::vector<QString> snapTexts;
};

ViewSettings& settings()
{
    static ViewSettings shared;
    return shared;
}

// Distance in pixels between the scene point of a caption and the caption's corner.
const int kInstantInfoOffset = 12;

// The grid is drawn only while its lines are at least this far apart on screen.
const double kMinimumGridPixels = 8.0;
const QColor kGridColor(225, 225, 235);

// The scrolling area of a fixed frame: half its width in centimetres, and at most in pixels.
const double kFixedFrameHalfWidth = 100000.0;
const double kFixedFramePixels = 100000000.0;

} // namespace

DocumentView::DocumentView(DocumentPatPtr doc, QWidget* parent)
    : QGraphicsView(parent)
    , m_document(doc)
    , m_scene(new DocumentScene(doc))
    , m_scale(kDefaultScale)
    , m_decorationEnabled(true)
    , m_instantInfo(nullptr)
    , m_cursorUpdates(0)
{
    setScene(m_scene);
    // The view anchors its own zooms (scale, setScale); Qt must not move the scene meanwhile.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setDragMode(QGraphicsView::NoDrag);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);

    m_instantInfo = new QLabel(viewport());
    m_instantInfo->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_instantInfo->hide();

    applyScale(kDefaultScale);
    resize(800, 600);
    // A hidden view lays its viewport out only when shown; lay it out now, so that a view
    // driven without being shown maps positions over its whole size.
    QResizeEvent layout(size(), QSize());
    QCoreApplication::sendEvent(this, &layout);
}

DocumentView::~DocumentView()
{
    // The tool's preview items live on this view's scene: let the tool remove them first.
    if (m_tool)
        m_tool->stop();
    m_tool.reset();
    setScene(nullptr);
    delete m_scene;
}

DocumentPtr DocumentView::document() const
{
    return m_document;
}

boost::shared_ptr<Selection> DocumentView::pick(QPoint const& pos) const
{
    GeoPoint2D at(mapToScene(pos));
    return m_scene->pick(at, snapZoneSize() / m_scale);
}

void DocumentView::setScale(double pixelsPerCm)
{
    if (!(pixelsPerCm > 0.0) || !std::isfinite(pixelsPerCm))
        return;
    QPointF centre = mapToScene(viewport()->rect().center());
    applyScale(pixelsPerCm);
    centerOn(centre);
}

void DocumentView::applyScale(double pixelsPerCm)
{
    double const before = m_scale;
    m_scale = std::min(std::max(pixelsPerCm, kMinimumScale), kMaximumScale);
    // y up on screen: the document's axes as its files draw them.
    setTransform(QTransform::fromScale(m_scale, -m_scale));
    if (m_scale != before)
        emit scaleChanged(m_scale);
}

double DocumentView::trueSizeScale() const
{
    // The screen's physical resolution where it reports a plausible one, else its logical one.
    double dpi = physicalDpiX();
    if (!(dpi >= 50.0 && dpi <= 600.0))
        dpi = logicalDpiX();
    if (!(dpi > 0.0))
        dpi = 96.0;
    return dpi / 2.54;
}

void DocumentView::zoomAbout(double factor, QPoint const& about)
{
    if (!(factor > 0.0) || !std::isfinite(factor))
        return;
    QPointF fixed = mapToScene(about);
    applyScale(m_scale * factor);
    QPoint moved = mapFromScene(fixed) - about;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + moved.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + moved.y());
}

void DocumentView::zoomIn()
{
    zoomAbout(kZoomStep, viewport()->rect().center());
}

void DocumentView::zoomOut()
{
    zoomAbout(1.0 / kZoomStep, viewport()->rect().center());
}

int DocumentView::snapZoneSize()
{
    return settings().snapZoneSize;
}

void DocumentView::setSnapZoneSize(int pixels)
{
    settings().snapZoneSize = pixels;
}

bool DocumentView::snapToGrid()
{
    return settings().snapToGrid;
}

void DocumentView::setSnapToGrid(bool on)
{
    settings().snapToGrid = on;
}

double DocumentView::gridSize()
{
    return settings().gridSize;
}

void DocumentView::setGridSize(double step)
{
    settings().gridSize = step;
}

double DocumentView::roundAngle(double degrees)
{
    double step = settings().angleStep;
    if (!(step > 0.0))
        return degrees;
    return roundToNearest(degrees / step) * step;
}

double DocumentView::angleStep()
{
    return settings().angleStep;
}

void DocumentView::setAngleStep(double degrees)
{
    settings().angleStep = degrees;
}

std::vector<QString> DocumentView::snapInfoTexts()
{
    if (settings().customSnapTexts)
        return settings().snapTexts;
    // One caption per snap-kind bit of PatternSelection::snapping, lowest bit first.
    return { tr("Point"), tr("Segment") };
}

void DocumentView::setSnapInfoTexts(std::vector<QString> const& texts)
{
    settings().customSnapTexts = true;
    settings().snapTexts = texts;
}

void DocumentView::showInstantInfo(GeoPoint2D const& at, QString const& text, bool flag)
{
    m_instantInfoCalls.append(InstantInfoCall { true, at, text, flag });
    m_instantInfo->setText(text);
    m_instantInfo->adjustSize();
    m_instantInfo->move(mapFromScene(at.toQPointF()) + QPoint(kInstantInfoOffset, kInstantInfoOffset));
    m_instantInfo->setVisible(!text.isEmpty());
}

void DocumentView::hideInstantInfo()
{
    m_instantInfoCalls.append(InstantInfoCall { false, GeoPoint2D(), QString(), false });
    m_instantInfo->hide();
}

bool DocumentView::instantInfoVisible() const
{
    return !m_instantInfo->isHidden();
}

QString DocumentView::instantInfoText() const
{
    return m_instantInfo->isHidden() ? QString() : m_instantInfo->text();
}

void DocumentView::updateCursor(AbstractTool const& tool)
{
    QCursor cursor = viewport()->cursor();
    tool.activeCursor(cursor);
    viewport()->setCursor(cursor);
    m_lastCursor = cursor;
    ++m_cursorUpdates;
}

void DocumentView::scale(double sx, double sy, QPoint const& about)
{
    m_scaleCalls.append(ScaleCall { sx, sy, about });
    zoomAbout(sx, about);
}

void DocumentView::zoomTo(GeoRectangle const& rect)
{
    if (rect.empty())
        return;
    QRect area = viewport()->rect();
    double fit = std::min(area.width() / rect.width(), area.height() / rect.height());
    if (!(fit > 0.0))
        return;
    applyScale(fit);
    centerOn(rect.center().toQPointF());
}

void DocumentView::fitAll()
{
    QRectF drawing = m_scene->drawingExtent();
    if (drawing.isNull())
        return;
    double margin = kFitMargin * std::max(drawing.width(), drawing.height());
    drawing.adjust(-margin, -margin, margin, margin);
    zoomTo(GeoRectangle(drawing.left(), drawing.right(), drawing.top(), drawing.bottom()));
}

void DocumentView::fixFrame(double pixelsPerCm, GeoPoint2D const& centre)
{
    if (!(pixelsPerCm > 0.0) || !std::isfinite(pixelsPerCm))
        return;
    applyScale(pixelsPerCm);
    // Wide enough for any pattern at this scale, and within the scroll bars' integer range.
    double const halfWidth = std::min(kFixedFrameHalfWidth, kFixedFramePixels / m_scale);
    setSceneRect(QRectF(-halfWidth, -halfWidth, 2.0 * halfWidth, 2.0 * halfWidth));
    centerOn(centre.toQPointF());
    // The tools test the pointer against the view's whole height, scroll bar included: the
    // centre's row is the one a y-down view gives it, counted from the bottom, so scripts reach
    // the same positions either way up.
    int const row = mapFromScene(centre.toQPointF()).y();
    int const mirrored = height() - 1 - row;
    verticalScrollBar()->setValue(verticalScrollBar()->value() - (mirrored - row));
}

void DocumentView::setDecorationEnabled(bool enabled)
{
    m_decorationEnabled = enabled;
    viewport()->update();
}

void DocumentView::drawBackground(QPainter* painter, QRectF const& rect)
{
    painter->fillRect(rect, Qt::white);
    if (!m_decorationEnabled || !snapToGrid())
        return;
    double step = QorLocale().lengthUnit().toCentimeter(gridSize());
    if (!(step * m_scale >= kMinimumGridPixels))
        return;
    painter->setPen(QPen(kGridColor, 0));
    for (double x = std::floor(rect.left() / step) * step; x <= rect.right(); x += step)
        painter->drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
    for (double y = std::floor(rect.top() / step) * step; y <= rect.bottom(); y += step)
        painter->drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
}

void DocumentView::setCurrentTool(boost::shared_ptr<AbstractTool> const& tool)
{
    if (tool == m_tool)
        return;
    if (m_tool)
        m_tool->stop();
    m_tool = tool;
    if (!m_tool) {
        viewport()->unsetCursor();
        return;
    }
    m_tool->start();
    updateCursor(*m_tool);
}

void DocumentView::clearRecords()
{
    m_instantInfoCalls.clear();
    m_scaleCalls.clear();
    m_cursorUpdates = 0;
}

void DocumentView::mousePressEvent(QMouseEvent* event)
{
    if (m_tool)
        m_tool->mousePressEvent(this, event);
    else
        QGraphicsView::mousePressEvent(event);
}

void DocumentView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_tool)
        m_tool->mouseReleaseEvent(this, event);
    else
        QGraphicsView::mouseReleaseEvent(event);
}

void DocumentView::mouseMoveEvent(QMouseEvent* event)
{
    emit cursorMoved(mapToScene(event->pos()));
    if (m_tool)
        m_tool->mouseMoveEvent(this, event);
    else
        QGraphicsView::mouseMoveEvent(event);
}

void DocumentView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_tool) {
        event->accept();
        m_tool->mouseDoubleClickEvent(this, event);
        if (event->isAccepted())
            return;
    }
    QGraphicsView::mouseDoubleClickEvent(event);
}

void DocumentView::wheelEvent(QWheelEvent* event)
{
    if (m_tool && m_tool->wheelEvent(this, event)) {
        event->accept();
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        // One step per notch (120 units); a fine wheel adds its parts up.
        int const notch = 120;
        int total = m_wheelRemainder + event->angleDelta().y();
        int steps = total / notch;
        m_wheelRemainder = total % notch;
        if (steps != 0)
            zoomAbout(std::pow(kZoomStep, steps), event->position().toPoint());
        event->accept();
        return;
    }
    QGraphicsView::wheelEvent(event);
}

void DocumentView::keyPressEvent(QKeyEvent* event)
{
    keyChanged(event, true);
}

void DocumentView::keyReleaseEvent(QKeyEvent* event)
{
    keyChanged(event, false);
}

void DocumentView::keyChanged(QKeyEvent* event, bool pressed)
{
    // A held key repeats its press; the key's state did not change.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    unsigned key = static_cast<unsigned>(event->key());
    KeyboardMonitor::instance()->setKeyState(key, pressed);
    if (m_tool && m_tool->onKeyChanged(pressed, key)) {
        updateCursor(*m_tool);
        event->accept();
        return;
    }
    if (pressed)
        QGraphicsView::keyPressEvent(event);
    else
        QGraphicsView::keyReleaseEvent(event);
}

} // namespace QorSystem
