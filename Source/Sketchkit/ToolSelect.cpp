/*
 * Selects and moves objects with the pointer, and draws the lasso that cuts out new pieces. A left
 * press on an object selects it and a drag moves the selection; a press on nothing opens a rubber
 * band; a double click inside a piece starts a lasso, which a right press closes. Presses fill the
 * shared state, moves update it, and the closing event turns it into a selection, an undo command
 * or a new piece request before stop clears it. That state belongs to one scene, so rememberScene
 * comes before the state is filled.
 */
#include "ToolSelect.h"

#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorCore/AssertionError.h>
#include <QorCore/DebugState.h>
#include <QorCore/InfoBox.h>
#include <QorCore/MainWindow.h>
#include <QorCore/QorApplication.h>
#include <QorCore/QorCursor.h>
#include <QorCore/QorLocale.h>
#include <QorCore/Utility.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/SizeBreak.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/InteractiveTransformer.h>
#include <Shapeview/TextIconItem.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QUndoStack>

#include <boost/assign/list_of.hpp>

#include <exception>

namespace QorSystem {

namespace {
// A pick of a whole piece; a pick whose press keeps its own unsnapped position.
const int kPieceKind = 2;
const int kUnsnappedKind = 20;
// While the view shows this filter bit objects stay in place: drags move nothing.
const int kFixedObjectsBit = 32;
// The lasso's colour category: every size.
const int kAllSizes = -1;

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolSelect>("select", QStringLiteral(":/images/tool_arrow.png"));

GeoPoint2D scenePosition(DocumentView* view, QMouseEvent* event)
{
    return GeoPoint2D(view->mapToScene(event->pos()));
}

// Null when the pick is no pattern selection; isNothing treats that like an empty pick.
PatternSelectionPtr patternPick(DocumentView* view, QPoint const& pos)
{
    return boost::dynamic_pointer_cast<PatternSelection>(view->pick(pos));
}

bool isNothing(PatternSelectionPtr const& selection)
{
    return !selection || selection->isEmpty();
}
} // namespace

SelectRubberBand::SelectRubberBand(QWidget* parent) : QRubberBand(QRubberBand::Rectangle, parent) {}

void SelectRubberBand::paintEvent(QPaintEvent* event)
{
    QRubberBand::paintEvent(event);
}

PathItem::PathItem() : QGraphicsPathItem(nullptr) {}

void PathItem::updatePath(QList<GeoPoint2D> const& points)
{
    // An empty list keeps the path drawn so far, and first would have no element to return.
    if (points.isEmpty())
        return;
    QPainterPath path(points.first().toQPointF());
    for (GeoPoint2D const& p : points)
        path.lineTo(p.toQPointF());
    setPath(path);
}

void PathItem::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    QPen pen = painter->pen();
    // Only the colour is replaced; width and style stay those of the painter's pen.
    pen.setColor(SizeBreak(kAllSizes).color());
    painter->setPen(pen);
    painter->drawPath(path());
}

// Only the topmost item at the position counts: if something other than a piece's own item lies
// there, the answer is null even with a piece underneath.
PiecePatPtr getPieceFromScenePos(DocumentView* view, QPointF const& position)
{
    QOR_CHECK(view);
    QGraphicsItem* top = view->scene()->itemAt(position, QTransform());
    if (!top)
        return PiecePatPtr();
    DocumentPatPtr doc = boost::dynamic_pointer_cast<DocumentPat>(view->document());
    if (!doc)
        return PiecePatPtr();
    for (PiecePatPtr const& piece : doc->stylePieces(255)) {
        if (view->scene()->pieceItem(piece) == top)
            return piece;
    }
    return PiecePatPtr();
}

ToolSelect::ToolSelect(QString const& iconPath)
    : ToolBase(iconPath)
    , m_pressedTextIcon(nullptr)
    , m_buttonHeld(false)
    , m_shiftHeld(false)
    , m_pressPosition(0, 0)
    , m_rubberBand(nullptr)
    , m_scene(nullptr)
    , m_lassoMode(false)
    , m_lassoItem(nullptr)
{
}

// The lasso item and the band belong to their scene and view by now; stop removes them.
ToolSelect::~ToolSelect() {}

QString ToolSelect::toolTip() const
{
    return QCoreApplication::translate("ToolSelect", "Pointer");
}

std::vector<Qt::Key> ToolSelect::hotkey() const
{
    return boost::assign::list_of(Qt::Key_Control);
}

void ToolSelect::activeCursor(QCursor& cursor) const
{
    cursor = m_lassoMode ? QorCursor::cross() : QCursor(Qt::ArrowCursor);
}

bool ToolSelect::running() const
{
    // A rubber band needs no test of its own, as it is created only after m_buttonHeld has been
    // set.
    return m_buttonHeld || m_lassoMode;
}

// Returns the tool to its idle state from any point, so finished and abandoned actions both end
// here. A finished drag must have fetched its command from the transformer before, because the
// transformer is dropped.
void ToolSelect::stop()
{
    m_picked.reset();
    m_cutPiece.reset();
    releaseTextIcon();
    m_buttonHeld = false;
    m_lassoMode = false;
    m_lassoPoints.clear();
    // removeItem hands the item back to the caller, who then deletes it. It needs m_scene, which
    // is therefore cleared only near the end.
    if (m_scene && m_lassoItem)
        m_scene->removeItem(m_lassoItem);
    delete m_lassoItem;
    m_lassoItem = nullptr;
    m_cutRegions.clear();
    m_shiftHeld = false;
    delete m_rubberBand;
    m_rubberBand = nullptr;
    m_transformer.reset();
    GetInfoBox()->hideValues(kFieldDx | kFieldDy | kFieldLength);
    m_scene = nullptr;
    ToolBase::stop();
}

// Null without a scene or when its document is no pattern, so callers test the result.
DocumentPatPtr ToolSelect::sceneDocument() const
{
    return m_scene ? boost::dynamic_pointer_cast<DocumentPat>(m_scene->document()) : DocumentPatPtr();
}

void ToolSelect::rememberScene(DocumentView* view)
{
    // The first scene is simply stored; only a change to a different one stops the action. The
    // assignment has to follow, because stop sets m_scene to null.
    if (m_scene && m_scene != view->scene())
        stop();
    m_scene = view->scene();
}

bool ToolSelect::pressTextIcon(DocumentView* view, QPoint const& pos)
{
    // The view lists items from the top down, so the uppermost icon under the mouse takes the
    // press.
    for (QGraphicsItem* item : view->items(pos)) {
        if (TextIconItem* icon = dynamic_cast<TextIconItem*>(item)) {
            m_pressedTextIcon = icon;
            // Paired with advance(0) in releaseTextIcon, which runs on release and in stop.
            icon->advance(1);
            return true;
        }
    }
    return false;
}

void ToolSelect::releaseTextIcon()
{
    if (m_pressedTextIcon)
        m_pressedTextIcon->advance(0);
    m_pressedTextIcon = nullptr;
}

void ToolSelect::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        leftPress(view, event);
    else if (event->button() == Qt::RightButton)
        rightPress(view, event);
    else
        event->ignore();
}

void ToolSelect::leftPress(DocumentView* view, QMouseEvent* event)
{
    event->accept();
    // An icon consumes the press: the selection stays as it is and no drag or band begins.
    if (pressTextIcon(view, event->pos()))
        return;
    // A press in another view's scene ends what was going on there first, so that this
    // press starts afresh with the button held.
    if (!m_rubberBand)
        rememberScene(view);
    // In lasso mode a left press sets a corner and starts no drag, so the flag stays false.
    if (!m_lassoMode)
        m_buttonHeld = true;
    // Another left press while a band is open keeps the band and its first corner.
    if (m_rubberBand)
        return;

    m_pressPosition = event->pos();
    GeoPoint2D snapped = snappedPoint(view, m_pressPosition, kAllSnaps).first;
    m_picked = patternPick(view, m_pressPosition);
    if (m_picked && m_picked->kind() == kUnsnappedKind)
        snapped = scenePosition(view, event);
    // All three start equal but then part: m_startPoint stays fixed, m_lastPoint is the position
    // applied last, and m_currentPoint is the position before the Shift constraint.
    m_startPoint = m_currentPoint = m_lastPoint = snapped;
    m_totalOffset = GeoPoint2D(0.0, 0.0);
    m_shiftHeld = event->modifiers() & Qt::ShiftModifier;

    if (isNothing(m_picked))
        pressOnNothing(view, event);
    else
        pressOnSomething(event);
}

void ToolSelect::pressOnNothing(DocumentView* view, QMouseEvent* event)
{
    if (!m_lassoMode) {
        m_picked.reset();
        m_rubberBand = new SelectRubberBand(view);
        m_rubberBand->setGeometry(QRect(m_pressPosition, QSize()));
        m_rubberBand->show();
        return;
    }
    GeoPoint2D at = scenePosition(view, event);
    // A corner counts only inside the bounding rectangle of the piece where the lasso began; other
    // presses add nothing.
    if (m_cutPiece && m_cutPiece->boundingRect().contains(at))
        addLassoPoint(at);
}

void ToolSelect::pressOnSomething(QMouseEvent* event)
{
    bool alt = event->modifiers() & Qt::AltModifier;
    PiecePatPtr pickedPiece = m_picked->pickedPiece();
    bool wholePiece = m_picked->kind() == kPieceKind && pickedPiece && pickedPiece->isPieceAllSelected();

    bool changed = false;
    DocumentPatPtr doc = sceneDocument();
    // Without Shift the old selection is cleared first. The picked piece normally loses just the
    // selection of its children, while other pieces, an Alt click and a fully selected piece get
    // the whole group cleared.
    if (!m_shiftHeld && doc) {
        for (PiecePatPtr const& piece : doc->pieces(255)) {
            // The call stands to the left of the || so that it runs for every piece; the other way
            // round, the first change would end the clearing.
            if (alt || piece != pickedPiece || wholePiece)
                changed = PatternSelection::setGroupSelection(piece, false, true) || changed;
            else if (!m_picked->clickOnSelectedContour())
                changed = PatternSelection::setChildrenSelection(piece, false) || changed;
            // A click on a contour that is selected already keeps that piece's selection.
        }
    }
    bool picked = false;
    // Tested before Shift, so Alt and Shift together select the group, while Shift has already
    // spared the selection of the other pieces above.
    if (alt || wholePiece)
        picked = m_picked->groupSelect(true, true);
    else if (m_shiftHeld)
        picked = m_picked->shiftSelect();
    else
        picked = m_picked->select(true);
    // One signal covers clearing and selecting together, and none is sent when neither changed
    // anything.
    if ((picked || changed) && m_scene)
        m_scene->emitSelectionChanged();
    if (DebugState::instance()->isActive())
        m_picked->objectInfo().show();
    // A drag after an Alt click moves with an empty selection.
    if (alt)
        m_picked.reset();
}

void ToolSelect::rightPress(DocumentView* view, QMouseEvent* event)
{
    event->accept();
    // A right press selects only while this filter bit is shown; otherwise it matters to the lasso
    // alone.
    if (view->filter().isVisible(kFixedObjectsBit)) {
        rememberScene(view);
        m_picked = patternPick(view, event->pos());
        if (!isNothing(m_picked)) {
            bool changed = false;
            for (boost::shared_ptr<AbstractPiece> const& piece : m_scene->scenePieces()) {
                PiecePatPtr patternPiece = boost::dynamic_pointer_cast<PiecePat>(piece);
                changed = PatternSelection::setChildrenSelection(patternPiece, false) || changed;
            }
            // Stored in its own variable first, so that select runs even when the clearing has
            // already changed something.
            bool selected = m_picked->select(true);
            if (changed || selected)
                m_scene->emitSelectionChanged();
        }
    }
    if (!m_lassoMode)
        return;
    // The right click's own position is the lasso's last corner.
    m_lassoPoints.append(scenePosition(view, event));
    if (m_lassoItem)
        m_lassoItem->updatePath(m_lassoPoints);
    // The request goes out while the lasso still exists, since stop then clears its points,
    // regions and drawn path.
    requestPiece();
    stop();
}

void ToolSelect::requestPiece()
{
    MainWindow* window = QorApplication::instance()->mainWindow();
    QWidget* documentWindow = window ? window->activeMdiChild() : nullptr;
    if (!documentWindow)
        return;
    try {
        // Calling by name spares this tool the window's type. If the window has no such method,
        // invokeMethod answers false and nothing is created.
        QMetaObject::invokeMethod(documentWindow, "createPiece");
    } catch (std::exception const& error) {
        // Exceptions end here with a message, so rightPress still reaches its stop and the lasso
        // is removed after a failure too.
        QorApplication::instance()->displayError(QString::fromUtf8(error.what()), QString(), nullptr);
    } catch (...) {
        QorApplication::instance()->displayError(
            QCoreApplication::translate("QorSystem::QorApplication", "Unexpected Error"), QString(), nullptr);
    }
}

// The starting double click and the later left presses both come through here, which keeps the
// points, the drawn path and the selected regions in step.
void ToolSelect::addLassoPoint(GeoPoint2D const& position)
{
    m_lassoPoints.append(position);
    if (m_lassoItem)
        m_lassoItem->updatePath(m_lassoPoints);
    PatternSelection::selectPiecesForCut(m_cutPiece, m_lassoPoints, m_cutRegions);
    if (m_scene)
        m_scene->emitSelectionChanged();
}

void ToolSelect::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    if (m_lassoMode && !m_lassoPoints.isEmpty()) {
        event->ignore();
        // Over an object the preview stays as it was last drawn.
        if (!view->pick(event->pos())->isEmpty())
            return;
        GeoPoint2D at = scenePosition(view, event);
        if (m_lassoItem && m_cutPiece && m_cutPiece->boundingRect().contains(at)) {
            // The preview works on a copy with the mouse position as its last point; m_lassoPoints
            // grows only by clicks.
            QListEx<GeoPoint2D> points = m_lassoPoints;
            points.append(at);
            m_lassoItem->updatePath(points);
            PatternSelection::selectPiecesForCut(m_cutPiece, points, m_cutRegions);
            if (m_scene)
                m_scene->emitSelectionChanged();
        }
        return;
    }
    if (!m_buttonHeld)
        return;
    // Small movements count as a click. The distance is the sum of both axes, so 3 right and 4
    // down make 7. The test applies throughout the drag, so coming back close to the press point
    // leaves the last position in place.
    if ((event->pos() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    QPoint scrolled;
    // When the view has scrolled, the press position moves along with its contents, so a band
    // keeps its first corner on the same spot of the drawing. The selection itself waits for the
    // next move event.
    if (ensureVisible(view, event, &scrolled)) {
        m_pressPosition -= scrolled;
        if (m_rubberBand)
            m_rubberBand->setGeometry(QRect(m_pressPosition, event->pos()).normalized());
        event->ignore();
        return;
    }
    if (m_rubberBand) {
        // A drag to the left or upwards gives a rectangle of negative size, which normalized turns
        // round.
        m_rubberBand->setGeometry(QRect(m_pressPosition, event->pos()).normalized());
        event->accept();
        return;
    }
    moveSelection(view, event);
}

void ToolSelect::moveSelection(DocumentView* view, QMouseEvent* event)
{
    GeoPoint2D position = scenePosition(view, event);
    if (DocumentView::snapToGrid()) {
        double step = QorLocale().lengthUnit().toCentimeter(DocumentView::gridSize());
        // A grid of no size leaves the offset as it is.
        if (step > 0.0) {
            GeoPoint2D offset = position - m_startPoint;
            // The offset is rounded, not the position, so an object beside the grid keeps its
            // distance from it: with a step of 0.5 the offset (1.3, 0.7) becomes (1.5, 0.5).
            offset.set(roundToNearest(offset.x() / step) * step, roundToNearest(offset.y() / step) * step);
            position = m_startPoint + offset;
        }
    }
    // Stored before the Shift constraint, so that releasing Shift can bring back the free
    // position.
    m_currentPoint = position;
    if (m_shiftHeld)
        position = shiftConstrained(position);
    // Where objects stay in place only the offset is shown.
    if (!view->filter().isVisible(kFixedObjectsBit)) {
        // Created at the first real movement, so a plain click has no transformer and its release
        // pushes no command.
        if (!m_transformer && m_scene) {
            m_transformer.reset(new InteractiveTransformer(*m_scene, m_picked));
            m_transformer->beginTranslation();
        }
    }
    applyPosition(position);
    event->accept();
}

GeoPoint2D ToolSelect::shiftConstrained(GeoPoint2D const& position) const
{
    // At the start point there is no direction to round.
    if (!(position != m_startPoint))
        return position;
    double angle = (position - m_startPoint).angle();
    // Turning about the start point keeps the distance from it: if roundAngle makes 45 out of 40
    // degrees, the point is turned by the missing 5.
    GeoPoint2D constrained = position.rotated(DocumentView::roundAngle(angle) - angle, m_startPoint);
    if (m_picked)
        m_picked->snappedInImage(constrained);
    return constrained;
}

void ToolSelect::applyPosition(GeoPoint2D const& position)
{
    // The transformer takes steps, not totals: from a start at 0, the positions 2, 5 and 4 along x
    // give the steps 2, 3 and -1 and a total of 4.
    GeoPoint2D delta = position - m_lastPoint;
    m_totalOffset += delta;
    m_lastPoint = position;
    InfoBox* panel = GetInfoBox();
    // Without a transformer nothing moves, and the box shows just the two offsets without the
    // length.
    if (m_transformer) {
        m_transformer->addOffset(delta, 0, nullptr, nullptr, 0.0);
        panel->showValue(kFieldLength, m_totalOffset.module(), 1);
    }
    panel->showValue(kFieldDx, m_totalOffset.x(), 1);
    panel->showValue(kFieldDy, m_totalOffset.y(), 1);
}

void ToolSelect::mouseReleaseEvent(DocumentView* view, QMouseEvent* event)
{
    releaseTextIcon();
    // After a press on an icon there is no drag to finish, and a lasso has to outlive the releases
    // between its corners.
    if (!m_buttonHeld || m_lassoMode)
        return;
    if (!m_rubberBand) {
        if (m_transformer && m_scene) {
            QUndoCommand* command = m_transformer->end(0, 0.0);
            DocumentPatPtr doc = sceneDocument();
            // The undo stack becomes the owner of the command. Without a document it is deleted
            // here, and deleting null has no effect.
            if (command && doc)
                doc->undoStack()->push(command);
            else
                delete command;
        }
        m_transformer.reset();
        stop();
        event->accept();
        return;
    }
    finishZone(view, event);
}

void ToolSelect::finishZone(DocumentView* view, QMouseEvent* event)
{
    QOR_CHECK_TEXT(m_scene, "a zone without a scene");
    bool changed = false;
    DocumentPatPtr doc = sceneDocument();
    // Shift is read at the release, so the key's state then, not at the press, decides whether the
    // zone adds to the selection.
    if (!(event->modifiers() & Qt::ShiftModifier) && doc) {
        for (PiecePatPtr const& piece : doc->pieces(255))
            changed = PatternSelection::setGroupSelection(piece, false, true) || changed;
    }
    // A release on the very pixel of the press forms no zone; without Shift it has just cleared
    // the selection.
    if (event->pos() == m_pressPosition) {
        if (DebugState::instance()->isActive()) {
            PatternSelectionPtr pick = patternPick(view, m_pressPosition);
            if (pick)
                pick->objectInfo().show();
        }
    } else {
        QPolygonF zone = view->mapToScene(m_rubberBand->geometry());
        double s = view->getScale();
        QOR_CHECK_TEXT(s > 0.0, "s > 0.0");
        // The snap size is in pixels and is divided by the scale: 6 pixels at scale 2 reach 3
        // units.
        PatternSelectionPtr inZone =
            boost::dynamic_pointer_cast<PatternSelection>(m_scene->pickZone(zone, DocumentView::snapZoneSize() / s));
        if (!isNothing(inZone))
            changed = inZone->select(false) || changed;
    }
    if (changed)
        m_scene->emitSelectionChanged();
    // Comes last because it deletes the band, whose geometry is read above, and clears m_scene.
    stop();
    event->accept();
}

void ToolSelect::mouseDoubleClickEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->ignore();
        return;
    }
    // The first click's release has usually run stop and cleared m_scene, which addItem needs
    // below.
    rememberScene(view);
    // Over an object, or while the filter bit is shown, no lasso starts: the double click acts as
    // two presses, the second on the selection left by the first.
    if (!view->pick(event->pos())->isEmpty() || view->filter().isVisible(kFixedObjectsBit)) {
        mousePressEvent(view, event);
        mousePressEvent(view, event);
        event->accept();
        return;
    }
    GeoPoint2D at = scenePosition(view, event);
    m_cutPiece = getPieceFromScenePos(view, at.toQPointF());
    if (!m_cutPiece) {
        event->ignore();
        return;
    }
    // A double click during a running lasso goes on with the item already in the scene.
    if (!m_lassoItem) {
        m_lassoItem = new PathItem;
        m_scene->addItem(m_lassoItem);
    }
    m_lassoMode = true;
    addLassoPoint(at);
    event->accept();
}

bool ToolSelect::onKeyChanged(bool pressed, unsigned key)
{
    // Keys matter only during a drag or band; otherwise they are left to others.
    if (!m_buttonHeld)
        return false;
    if (key == unsigned(Qt::Key_Space))
        return true;
    if (key != unsigned(Qt::Key_Shift) || pressed == m_shiftHeld)
        return false;
    // Stored even before a transformer exists, so a drag that has yet to pass the start distance
    // already begins constrained.
    m_shiftHeld = pressed;
    if (!m_transformer)
        return false;
    // Applied at once, without waiting for a mouse move: pressing Shift constrains the current
    // position, releasing it returns to the free one.
    applyPosition(pressed ? shiftConstrained(m_currentPoint) : m_currentPoint);
    return true;
}

} // namespace QorSystem
