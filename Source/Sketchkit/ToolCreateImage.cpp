/*
 * Sorts a left press by the piece under it and lets the later moves and releases carry on what it
 * began. m_notImage records the sort: with it set, moves and releases return at once and clicks
 * feed m_imageHelper. On an image piece a press starts either m_curveHelper, for a point, or a
 * move that later creates m_transformer; the release ends whichever exists and runs the result in
 * place. stop() drops an unfinished creation or drag without calling its end. Positions are kept
 * in scene coordinates, except for m_pressPosition, which is in view pixels.
 */
#include "ToolCreateImage.h"

#include "GridStep.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorCore/AssertionError.h>
#include <QorCore/InfoBox.h>
#include <QorCore/QorCursor.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapeview/CreateCurveHelper.h>
#include <Shapeview/CreateImageHelper.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/InteractiveTransformer.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPolygonF>
#include <QUndoStack>

#include <cmath>

namespace QorSystem {

namespace {
// Single bits, so the release can hide both fields with one call that joins them.
const unsigned kFieldDragA = 256;
const unsigned kFieldDragB = 512;
// While the view shows this filter bit objects stay in place: drags move nothing.
const int kFixedObjectsBit = 32;
const double kZero = 1e-12;
// Half the side of the square of the second pick of a move, in centimetres.
const double kZoneHalf = 0.1;

[[maybe_unused]] const bool registered =
    Registration::constructor1<ToolCreateImage, bool>("image", QStringLiteral(":/images/tool_image.png"), true);

PatternSelectionPtr patternPick(DocumentView* view, QPoint const& pos)
{
    PatternSelectionPtr pick = boost::dynamic_pointer_cast<PatternSelection>(view->pick(pos));
    QOR_CHECK_TEXT(pick, "a pick that is not a pattern selection");
    return pick;
}

GeoPoint2D scenePosition(DocumentView* view, QMouseEvent const* event)
{
    return GeoPoint2D(view->mapToScene(event->pos()));
}
} // namespace

ToolCreateImage::ToolCreateImage(bool, QString const& iconPath)
    : ToolBase(iconPath)
    , m_state(0)
    , m_notImage(false)
    , m_view(nullptr)
    , m_moving(false)
    , m_shiftHeld(false)
    , m_pressPosition(0, 0)
{
}

ToolCreateImage::~ToolCreateImage()
{
    m_imageHelper.reset();
    m_curveHelper.reset();
    m_pick.reset();
    m_transformer.reset();
}

QString ToolCreateImage::toolTip() const
{
    return QCoreApplication::translate("ToolCreateImage", "Segment Sync");
}

void ToolCreateImage::activeCursor(QCursor& cursor) const
{
    cursor = QorCursor::ufo();
}

void* ToolCreateImage::getData()
{
    // The caller gets the address of the live member: it sees later changes, and must not use it
    // once the tool is gone.
    return &m_state;
}

void ToolCreateImage::stop()
{
    m_view = nullptr;
    if (m_imageHelper) {
        m_imageHelper->cancel();
        m_imageHelper.reset();
    }
    // A drag cut short leaves nothing behind: its preview goes with its helper.
    m_curveHelper.reset();
    m_transformer.reset();
    m_moving = false;
    ToolBase::stop();
}

void ToolCreateImage::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        commitImage(view);
        event->ignore();
        return;
    }
    m_view = view;
    m_pick = patternPick(view, event->pos());
    if (!m_pick || m_pick->isEmpty())
        return;
    PiecePatPtr piece = m_pick->piece();
    QOR_CHECK_TEXT(piece, "a pick without a piece");
    if (!piece)
        return;
    m_notImage = !piece->property("isImage").toBool();
    if (m_notImage) {
        pressOrdinaryPiece(view, event);
    } else if (m_pick->kind() == PatternSelection::PointPicked) {
        pressPoint(view, event);
    } else if (m_pick->kind() == PatternSelection::LinePicked || m_pick->kind() == PatternSelection::ContourPicked) {
        pressToMove(view, event);
    }
}

void ToolCreateImage::commitImage(DocumentView* view)
{
    m_state = 1;
    if (!m_imageHelper)
        return;
    // Set as soon as a creation exists, even if its end gives no command to push.
    m_state = 0;
    QUndoCommand* command = m_imageHelper->end();
    m_imageHelper.reset();
    if (!command)
        return;
    DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(view->document());
    QOR_CHECK_TEXT(document, "a view without a pattern document");
    document->undoStack()->push(command);
}

void ToolCreateImage::pressOrdinaryPiece(DocumentView* view, QMouseEvent* event)
{
    if (!m_imageHelper) {
        m_imageHelper.reset(new CreateImageHelper(view));
        // A helper that refuses its first piece is dropped, so the next click tries begin again
        // instead of adding to a creation that never started.
        if (!m_imageHelper->begin(view->pick(event->pos())))
            m_imageHelper.reset();
    } else {
        m_imageHelper->addImagePiece(view->pick(event->pos()));
    }
    event->accept();
    view->updateCursor(*this);
}

void ToolCreateImage::pressPoint(DocumentView* view, QMouseEvent* event)
{
    m_dragPoint = scenePosition(view, event);
    m_curveHelper.reset(new CreateCurveHelper(*view->scene()));
    // A helper that did not start stays until the release.
    if (!m_curveHelper->begin(view->pick(event->pos())))
        return;
    GetInfoBox()->showValue(kFieldDragA, 0.0, true);
    GetInfoBox()->showValue(kFieldDragB, 0.0, true);
    event->accept();
    view->updateCursor(*this);
}

void ToolCreateImage::pressToMove(DocumentView* view, QMouseEvent* event)
{
    m_pressPosition = event->pos();
    // All the points start equal, so the first offset is measured from the press. From then on
    // m_rawPoint follows the mouse before the Shift rounding, and m_appliedPoint holds what was
    // last applied.
    m_startPoint = m_rawPoint = m_appliedPoint = snappedPoint(view, m_pressPosition, kAllSnaps).first;
    m_totalOffset = GeoPoint2D(0.0, 0.0);
    m_moving = true;
    m_shiftHeld = event->modifiers() & Qt::ShiftModifier;
    DocumentScene* scene = view->scene();
    bool changed = false;
    if (!m_shiftHeld) {
        for (boost::shared_ptr<AbstractPiece> const& selected : scene->currentSelection()->pieces()) {
            PiecePatPtr piece = boost::dynamic_pointer_cast<PiecePat>(selected);
            if (m_pick->clickOnSelectedContour())
                changed = false;
            else if (PatternSelection::setChildrenSelection(piece, false))
                changed = true;
        }
        if (m_pick->select(true))
            changed = true;
        double s = view->getScale();
        QOR_CHECK_TEXT(s > 0, "s > 0");
        GeoPoint2D half(kZoneHalf, kZoneHalf);
        // With the start at (5, 3) the zone runs from (4.9, 2.9) to (5.1, 3.1). Dividing the snap
        // size by the scale turns it into scene units: 10 at a scale of 2 gives 5.
        QPolygonF zone(QRectF((m_startPoint - half).toQPointF(), (m_startPoint + half).toQPointF()));
        boost::shared_ptr<Selection> second = scene->pickZone(zone, DocumentView::snapZoneSize() / s);
        QOR_CHECK_TEXT(second, "a zone pick that is null");
        if (second && !second->isEmpty()) {
            PatternSelectionPtr secondPick = boost::dynamic_pointer_cast<PatternSelection>(second);
            if (secondPick && secondPick->select(false))
                changed = true;
            // The transformer is built from m_pick at the first real move, so the choice made here
            // decides what it is given.
            if (secondPick)
                m_pick = secondPick;
        }
    } else {
        changed = m_pick->toggle();
    }
    if (changed)
        scene->emitSelectionChanged();
}

void ToolCreateImage::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    if (m_notImage)
        return;
    if (m_curveHelper)
        dragPoint(view, event);
    else if (m_moving)
        moveSelection(view, event);
}

void ToolCreateImage::dragPoint(DocumentView* view, QMouseEvent* event)
{
    ensureVisible(view, event, nullptr);
    GeoPoint2D offset = scenePosition(view, event) - m_dragPoint;
    if (DocumentView::snapToGrid())
        offset = GridStep::round(offset);
    double a = 0.0;
    double b = 0.0;
    m_curveHelper->addOffset(offset, a, b);
    // Only the rounded offset is added, so a remainder is not lost. With a grid step of 1, a mouse
    // 0.4 away rounds to 0 and leaves the point; at 0.8 the offset is still measured from the old
    // point and rounds to 1.
    m_dragPoint += offset;
    if (std::fabs(b) <= kZero)
        b = 0.0;
    GetInfoBox()->showValue(kFieldDragA, a, true);
    GetInfoBox()->showValue(kFieldDragB, b, true);
    event->accept();
}

void ToolCreateImage::moveSelection(DocumentView* view, QMouseEvent* event)
{
    // With a drag distance of 10, a mouse 4 across and 5 down from the press (9) does nothing yet,
    // while 6 across and 5 down (11) moves.
    if ((m_pressPosition - event->pos()).manhattanLength() < QApplication::startDragDistance())
        return;
    QPoint scrolled;
    if (ensureVisible(view, event, &scrolled)) {
        // After a scroll the press position is shifted to match and this event moves nothing; the
        // next one brings the distance.
        m_pressPosition -= scrolled;
        return;
    }
    GeoPoint2D point = scenePosition(view, event);
    // The offset is rounded, not the position, so a start off the grid keeps its remainder: from
    // 0.3 to 2.4 with a step of 1 is 2.1, rounded to 2, which gives 2.3.
    if (DocumentView::snapToGrid())
        point = m_startPoint + GridStep::round(point - m_startPoint);
    m_rawPoint = point;
    bool feed = !view->filter().isVisible(kFixedObjectsBit);
    // Created at the first move that counts, so a plain click leaves no transformer and the
    // release has nothing to apply.
    if (feed && !m_transformer) {
        m_transformer.reset(new InteractiveTransformer(*view->scene(), m_pick));
        m_transformer->beginTranslation();
    }
    applyPoint(constrained(point), feed);
    event->accept();
}

GeoPoint2D ToolCreateImage::constrained(GeoPoint2D const& point) const
{
    // A point equal to the start has no direction to round.
    if (!m_shiftHeld || !(point != m_startPoint))
        return point;
    double angle = (point - m_startPoint).angle();
    // Turning the point about the start keeps its distance. If roundAngle takes 50 degrees to 45,
    // the turn is -5.
    return point.rotated(DocumentView::roundAngle(angle) - angle, m_startPoint);
}

void ToolCreateImage::applyPoint(GeoPoint2D const& point, bool feedTransformer)
{
    // The transformer takes steps, not totals: from an applied (3, 0) to (5, 1) it gets (2, 1),
    // while the fields show the sum since the press.
    GeoPoint2D offset = point - m_appliedPoint;
    m_totalOffset += offset;
    m_appliedPoint = point;
    InfoBox* panel = GetInfoBox();
    if (feedTransformer && m_transformer) {
        m_transformer->addOffset(offset, 0, nullptr, nullptr, 0.0);
        panel->showValue(kFieldLength, m_totalOffset.module(), true);
    }
    panel->showValue(kFieldDx, m_totalOffset.x(), true);
    panel->showValue(kFieldDy, m_totalOffset.y(), true);
}

void ToolCreateImage::mouseReleaseEvent(DocumentView* view, QMouseEvent* event)
{
    if (m_notImage)
        return;
    if (m_curveHelper) {
        GeoPoint2D const* picked = m_pick ? m_pick->pickedPoint() : nullptr;
        if (picked && m_dragPoint != *picked)
            runAtOnce(m_curveHelper->end());
        m_curveHelper.reset();
        m_view = nullptr;
        GetInfoBox()->hideValues(kFieldDragA | kFieldDragB);
    } else if (m_transformer) {
        runAtOnce(m_transformer->end(0, 0.0));
        m_transformer.reset();
    }
    m_moving = false;
    event->accept();
    view->updateCursor(*this);
}

// The change goes into the document's own pieces, so that the commands on the undo stack
// still find them; the command is not kept.
void ToolCreateImage::runAtOnce(QorUndoCommand* command)
{
    if (!command)
        return;
    command->applyInPlace();
    // Ownership ends here, so callers pass the result of end() straight in and keep no pointer to
    // it.
    delete command;
}

bool ToolCreateImage::onKeyChanged(bool pressed, unsigned key)
{
    if (!m_moving)
        return false;
    if (key == unsigned(Qt::Key_Space))
        return true;
    // A key repeat that reports the same state is not taken as a change.
    if (key != unsigned(Qt::Key_Shift) || pressed == m_shiftHeld)
        return false;
    m_shiftHeld = pressed;
    if (!m_transformer)
        return false;
    // Applies the last mouse position again, so the objects go to or from the rounded angle
    // without waiting for a move.
    applyPoint(constrained(m_rawPoint), true);
    return true;
}

} // namespace QorSystem
