/*
 * Draws a straight segment by dragging, by two clicks, or from an offset typed in a dialog while
 * Alt is held. The line item is both preview and state: it exists only while drawing, its first
 * point is the fixed start, and its second is the end that gets created. Each move recomputes the
 * end from the mouse position by snapping, then by grid alignment or angle rounding, and stores it
 * back through showLine(). All three ways finish in createSegment() followed by stop(), in that
 * order, as stop() deletes the line.
 */
#include "ToolCreateSegment.h"

#include "Dialog/GetOffsetDialog.h"
#include "GridStep.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorCore/AssertionError.h>
#include <QorCore/InfoBox.h>
#include <QorCore/QorCursor.h>
#include <QorCore/QorLocale.h>
#include <QorCore/Utility.h>
#include <Shapeview/AddSegmentCommand.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QUndoStack>

#include <boost/assign/list_of.hpp>

#include <cmath>

namespace QorSystem {

namespace {
const double kZero = 1e-12;

bool isZero(double value)
{
    return std::fabs(value) <= kZero;
}

// An offset that draws nothing: both coordinates near 0, or not a number at all.
bool isZeroOffset(GeoPoint2D const& offset)
{
    // This test has to come first: comparisons with NaN are false, so a NaN offset would otherwise
    // pass as a real one.
    if (!std::isfinite(offset.x()) || !std::isfinite(offset.y()))
        return true;
    GeoPoint2D origin = GeoPoint2D::origin();
    return std::fabs(offset.x() - origin.x()) < 0.0001 && std::fabs(offset.y() - origin.y()) < 0.0001;
}

// The exact comparison suits only angles that are already rounded. Both 180 and -180 are listed
// because they are the same direction.
bool isAxisAngle(double angle)
{
    return angle == 0.0 || angle == -90.0 || angle == 90.0 || angle == 180.0 || angle == -180.0;
}

void showLiveValues(GeoPoint2D const& start, GeoPoint2D const& end)
{
    GeoPoint2D d = end - start;
    // Rounding noise is cleared before the length is taken: a difference of (1e-15, 3) shows as 0,
    // 3 and length 3.
    double dx = isZero(d.x()) ? 0.0 : d.x();
    double dy = isZero(d.y()) ? 0.0 : d.y();
    InfoBox* panel = GetInfoBox();
    panel->showValue(kFieldDx, dx, 1);
    panel->showValue(kFieldDy, dy, 1);
    panel->showValue(kFieldLength, GeoPoint2D(dx, dy).module(), 1);
}

GeoPoint2D p1Of(QLineF const& line)
{
    return GeoPoint2D(line.p1());
}

GeoPoint2D p2Of(QLineF const& line)
{
    return GeoPoint2D(line.p2());
}

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolCreateSegment>("line", QStringLiteral(":/images/tool_segment.png"));
} // namespace

void ToolCreateSegment::LineItem::setLine(QLineF const& line)
{
    prepareGeometryChange();
    m_line = line;
    // A line without length is hidden, so a first click shows nothing until the mouse moves.
    setVisible(!isZero(line.x1() - line.x2()) || !isZero(line.y1() - line.y2()));
}

QRectF ToolCreateSegment::LineItem::boundingRect() const
{
    return QRectF(m_line.p1(), m_line.p2()).normalized();
}

void ToolCreateSegment::LineItem::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    QColor color = DocumentScene::selectionColor();
    if (color.isValid()) {
        QPen pen = painter->pen();
        pen.setColor(color);
        painter->setPen(pen);
    }
    painter->drawLines(&m_line, 1);
}

ToolCreateSegment::ToolCreateSegment(QString const& iconPath)
    : ToolBase(iconPath), m_view(nullptr), m_line(nullptr), m_lastPosition(0, 0), m_optionMode(false)
{
}

QString ToolCreateSegment::toolTip() const
{
    return QCoreApplication::translate("ToolCreateSegment", "Segment");
}

std::vector<Qt::Key> ToolCreateSegment::shortcut() const
{
    return boost::assign::list_of(Qt::Key_S);
}

void ToolCreateSegment::activeCursor(QCursor& cursor) const
{
    if (m_optionMode)
        cursor = QorCursor::option();
    else if (drawing())
        cursor = QorCursor::cross();
    else
        cursor = QorCursor::ufo();
}

void ToolCreateSegment::stop()
{
    delete m_line;
    m_line = nullptr;
    m_view = nullptr;
    m_optionMode = false;
    ToolBase::stop();
    GetInfoBox()->hideValues(kFieldDx | kFieldDy | kFieldLength);
}

void ToolCreateSegment::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (m_optionMode) {
        askOffset(view, event);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // The second click of a click-click segment. It uses the end shown by the last move, with its
    // snapping and rounding, rather than the position of this press.
    if (drawing() && m_view == view) {
        GeoSegment2D segment(p1Of(m_line->line()), p2Of(m_line->line()));
        createSegment(view, segment, event->modifiers() & Qt::ShiftModifier);
        stop();
        event->accept();
        view->updateCursor(*this);
        return;
    }
    // A press in a different view drops the unfinished line and starts a new one there.
    if (drawing())
        stop();
    startLine(view, event);
}

void ToolCreateSegment::startLine(DocumentView* view, QMouseEvent* event)
{
    m_view = view;
    m_line = new LineItem;
    view->scene()->addItem(m_line);
    // The position is kept in view coordinates so that a Shift change, which brings no mouse
    // position, can compute the end again through snappedEnd().
    m_lastPosition = event->pos();
    GeoPoint2D p = snappedPoint(view, m_lastPosition, kAllSnaps).first;
    m_line->setLine(QLineF(p.toQPointF(), p.toQPointF()));
    showLiveValues(p, p);
    event->accept();
    view->updateCursor(*this);
}

GeoPoint2D ToolCreateSegment::snappedEnd() const
{
    return snappedPoint(m_view, m_lastPosition, p1Of(m_line->line()), kAllSnaps).first;
}

// Turns the end about the start, so the length stays the same. If roundAngle() makes 45 out of 43
// degrees, the turn is 2 degrees, converted to radians for the sine and cosine.
void ToolCreateSegment::roundToAngle(GeoPoint2D const& start, GeoPoint2D& end, double* roundedAngle) const
{
    double angle = (end - start).angle();
    double rounded = DocumentView::roundAngle(angle);
    double turn = (rounded - angle) * kDegToRad;
    end.rotate(std::sin(turn), std::cos(turn), start);
    if (roundedAngle)
        *roundedAngle = rounded;
}

// Finds the grid point that belongs to the start. The start need not lie on the grid, as it may
// have snapped to something else; the callers use the difference between the two.
GeoPoint2D ToolCreateSegment::gridStart(GeoPoint2D const& start, QPoint* startInView) const
{
    *startInView = m_view->mapFromScene(start.toQPointF());
    GeoPoint2D snapped = snappedPoint(m_view, *startInView, kAllSnaps).first;
    return GridStep::round(snapped);
}

// Keeps the segment on the grid's steps: the end moves by the start's offset from its grid point.
void ToolCreateSegment::alignToGridA(GeoPoint2D const& start, GeoPoint2D& end)
{
    if (GridStep::step() <= 0.0)
        return;
    QPoint startInView;
    GeoPoint2D onGrid = gridStart(start, &startInView);
    QPoint gridInView = m_view->mapFromScene(onGrid.toQPointF());
    // This write is why the method is not const: the shifted position is what snappedEnd() reads
    // if Shift changes before the next move.
    m_lastPosition += gridInView - startInView;
    // With the start at (1.2, 0) and its grid point at (1, 0), an end at (3, 0) moves to (3.2, 0),
    // leaving a whole length of 2.
    end += start - onGrid;
}

void ToolCreateSegment::alignToGridB(GeoPoint2D const& start, GeoPoint2D& end) const
{
    if (GridStep::step() <= 0.0)
        return;
    QPoint startInView;
    GeoPoint2D onGrid = gridStart(start, &startInView);
    // Rounding has to precede the shift, or it would undo it. With start (1.2, 0.3), its grid
    // point (1, 0) and an end rounded to (4, 0), the result is (4.2, 0.3): the segment stays
    // horizontal and is 3 long.
    end = GridStep::round(end);
    end += start - onGrid;
}

void ToolCreateSegment::showLine(GeoPoint2D const& start, GeoPoint2D const& end)
{
    m_line->setLine(QLineF(start.toQPointF(), end.toQPointF()));
    showLiveValues(start, end);
}

void ToolCreateSegment::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    if (!drawing() || view != m_view) {
        snappedPoint(view, event->pos(), kAllSnaps);
        return;
    }
    ensureVisible(view, event, nullptr);
    GeoPoint2D start = p1Of(m_line->line());
    m_lastPosition = event->pos();
    GeoPoint2D end = snappedEnd();
    if (!(event->modifiers() & Qt::ShiftModifier)) {
        if (DocumentView::snapToGrid())
            alignToGridA(start, end);
    } else {
        double rounded = 0.0;
        roundToAngle(start, end, &rounded);
        // Only horizontal and vertical segments are stepped, because rounding both coordinates of
        // a slanted one could change the angle just set.
        if (DocumentView::snapToGrid() && isAxisAngle(rounded))
            alignToGridB(start, end);
    }
    showLine(start, end);
    event->accept();
}

void ToolCreateSegment::mouseReleaseEvent(DocumentView* view, QMouseEvent* event)
{
    if (!drawing() || event->button() != Qt::LeftButton || view != m_view)
        return;
    QLineF line = m_line->line();
    // The button came up without a drag, so the line stays open and a second press ends it.
    if (isZero(line.x1() - line.x2()) && isZero(line.y1() - line.y2())) {
        event->accept();
        view->updateCursor(*this);
        return;
    }
    createSegment(view, GeoSegment2D(p1Of(line), p2Of(line)), event->modifiers() & Qt::ShiftModifier);
    stop();
    event->accept();
    view->updateCursor(*this);
}

// Qt delivers the second press of a quick pair as a double click. Passing it on lets two fast
// clicks count as two presses.
void ToolCreateSegment::mouseDoubleClickEvent(DocumentView* view, QMouseEvent* event)
{
    mousePressEvent(view, event);
}

bool ToolCreateSegment::onKeyChanged(bool pressed, unsigned key)
{
    if (key == unsigned(Qt::Key_Alt)) {
        m_optionMode = pressed;
        return true;
    }
    // Pressing Shift turns the freshly snapped end to the rounded angle, and releasing it shows
    // the plain snapped end. Grid alignment waits for the next move.
    if (key == unsigned(Qt::Key_Shift) && drawing()) {
        GeoPoint2D start = p1Of(m_line->line());
        GeoPoint2D end = snappedEnd();
        if (pressed)
            roundToAngle(start, end, nullptr);
        showLine(start, end);
    }
    return false;
}

void ToolCreateSegment::askOffset(DocumentView* view, QMouseEvent* event)
{
    // A line being drawn only supplies the dialog's first values; the segment itself starts at the
    // position clicked now.
    GeoPoint2D initial = drawing() ? p2Of(m_line->line()) - p1Of(m_line->line()) : GeoPoint2D(0.0, 0.0);
    GetOffsetDialog dialog(QCoreApplication::translate("ToolCreateSegment", "Draw Segment"), initial, view);
    if (dialog.exec() == QDialog::Accepted) {
        GeoPoint2D offset = dialog.inputOffset();
        if (!isZeroOffset(offset)) {
            GeoPoint2D p = snappedPoint(view, event->pos(), kAllSnaps).first;
            createSegment(view, GeoSegment2D(p, p + offset), false);
        }
    }
    stop();
    event->accept();
}

void ToolCreateSegment::createSegment(DocumentView const* view, GeoSegment2D const& segment, bool shiftHeld)
{
    int zone = DocumentView::snapZoneSize();
    double s = view->getScale();
    // The scale divides the snap zone below, turning it into a scene distance: a zone of 10 at
    // scale 4 becomes 2.5.
    QOR_CHECK_TEXT(s > 0.0, "s > 0.0");
    DocumentPatPtr doc = boost::dynamic_pointer_cast<DocumentPat>(view->document());
    AddSegmentCommand* command = AddSegmentCommand::create(doc, view->filter(), segment, zone / s, shiftHeld);
    if (!command)
        return;
    // The stack owns the command from here on, and push() has run it by the time the changed piece
    // is read.
    doc->undoStack()->push(command);
    PiecePatPtr piece = command->modifiedPiece();
    if (piece)
        view->scene()->activatePiece(piece, true);
}

} // namespace QorSystem
