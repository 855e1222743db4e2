/*
 * Draws a polygon and writes each vertex into the document through its own undo command. A left
 * press picks a position, by snapping for the first vertex and through vertexPosition() for later
 * ones, then updates two helper lines. The rubber band doubles as state: while it exists a polygon
 * is being drawn, and its first point is the last vertex. Moves reshape the helper lines and live
 * values without touching the document. stop() removes the helpers and forgets the piece, but the
 * pushed commands and their vertices stay.
 */
#include "ToolCreatePolygon.h"

#include "GridStep.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorCore/InfoBox.h>
#include <QorCore/QorCursor.h>
#include <Shapeview/AddPolygonVertexCommand.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>

#include <QCoreApplication>
#include <QGraphicsLineItem>
#include <QMouseEvent>
#include <QPen>
#include <QUndoStack>

#include <cmath>

namespace QorSystem {

namespace {
const double kZero = 1e-12;
const double kPressShowTolerance = 0.0001;

// Whether a coordinate of the line's two points differs by more than the tolerance (or, with
// `orEqual`, by at least it).
bool hasLength(QLineF const& line, double tolerance, bool orEqual)
{
    // The axes are tested separately, not the distance: a line from (0, 0) to (0.00008, 0.00008)
    // is about 0.00011 long, yet has no length at a tolerance of 0.0001.
    double dx = std::fabs(line.x2() - line.x1());
    double dy = std::fabs(line.y2() - line.y1());
    return orEqual ? (dx >= tolerance || dy >= tolerance) : (dx > tolerance || dy > tolerance);
}

void setLine(QGraphicsLineItem* item, GeoPoint2D const& from, GeoPoint2D const& to, bool shown)
{
    item->setLine(QLineF(from.toQPointF(), to.toQPointF()));
    item->setVisible(shown);
}

void showLiveValues(double dx, double dy, double length)
{
    InfoBox* panel = GetInfoBox();
    panel->showValue(kFieldDx, dx, 1);
    panel->showValue(kFieldDy, dy, 1);
    panel->showValue(kFieldLength, length, 1);
}

DocumentPatPtr patternDocument(DocumentScene const* scene)
{
    return boost::dynamic_pointer_cast<DocumentPat>(scene->document());
}

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolCreatePolygon>("polygon", QStringLiteral(":/images/tool_polygon.png"));
} // namespace

ToolCreatePolygon::ToolCreatePolygon(QString const& iconPath)
    : ToolBase(iconPath), m_scene(nullptr), m_rubberBand(nullptr), m_closingLine(nullptr)
{
}

ToolCreatePolygon::~ToolCreatePolygon() {}

QString ToolCreatePolygon::toolTip() const
{
    return QCoreApplication::translate("ToolCreatePolygon", "Polygon");
}

void ToolCreatePolygon::activeCursor(QCursor& cursor) const
{
    cursor = drawing() ? QorCursor::cross() : QorCursor::ufo();
}

bool ToolCreatePolygon::onKeyChanged(bool pressed, unsigned key)
{
    if (pressed && (key == unsigned(Qt::Key_Return) || key == unsigned(Qt::Key_Enter)))
        stop();
    return false;
}

// Deleting a QGraphicsItem also takes it out of its scene. The pointers must return to null
// because drawing() and the next press test them, and a piece kept here would be handed to the
// next polygon's first command.
void ToolCreatePolygon::stop()
{
    if (drawing()) {
        m_scene = nullptr;
        delete m_rubberBand;
        delete m_closingLine;
        m_rubberBand = nullptr;
        m_closingLine = nullptr;
        m_piece.reset();
        GetInfoBox()->hideValues(kFieldDx | kFieldDy | kFieldLength);
    }
    ToolBase::stop();
}

// Needs m_scene to be set. The scene owns the line until stop() deletes it, and the cosmetic pen
// keeps its width the same at every zoom.
QGraphicsLineItem* ToolCreatePolygon::newLine(Qt::PenStyle style) const
{
    QGraphicsLineItem* line = new QGraphicsLineItem;
    QPen pen(QBrush(Qt::gray, Qt::SolidPattern), 0.0, style, Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    line->setPen(pen);
    m_scene->addItem(line);
    return line;
}

// Shift rounds the direction from the last vertex; otherwise the grid steps the position from
// the grid reference, which a press then moves to the new vertex.
GeoPoint2D ToolCreatePolygon::vertexPosition(DocumentView* view, QMouseEvent* event, bool pressed)
{
    GeoPoint2D mouse(view->mapToScene(event->pos()));
    // Turning the mouse position about the last vertex changes its direction but keeps its
    // distance. The grid reference stays where it was.
    if (event->modifiers() & Qt::ShiftModifier) {
        GeoPoint2D last(m_rubberBand->line().p1());
        double angle = (mouse - last).angle();
        return mouse.rotated(DocumentView::roundAngle(angle) - angle, last);
    }
    if (!DocumentView::snapToGrid())
        return mouse;
    double step = GridStep::step();
    // Steps count from the reference, not the scene origin: with reference (1.2, 0) and an offset
    // rounded to (2, 0), the vertex lands at (3.2, 0).
    GeoPoint2D v = mouse - m_gridReference;
    GeoPoint2D position = m_gridReference + GeoPoint2D(GridStep::round(v.x(), step), GridStep::round(v.y(), step));
    if (pressed)
        m_gridReference = position;
    return position;
}

void ToolCreatePolygon::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (drawing() && view->scene() != m_scene)
        stop();
    m_scene = view->scene();
    GeoPoint2D p;
    // vertexPosition() reads the rubber band, which does not exist before the first press, so that
    // press takes the snapped point and makes it the first grid reference.
    if (!m_rubberBand && !m_closingLine) {
        view->updateCursor(*this);
        p = snappedPoint(view, event->pos(), kAllSnaps).first;
        m_gridReference = p;
        startPolygon(p);
    } else {
        p = vertexPosition(view, event, true);
    }
    addVertexLines(p);
    showLiveValues(0.0, 0.0, 0.0);
    event->accept();
}

// Traced for presses at A, B and C with moves between: A creates a hidden rubber band A-A, its
// vertex having come from startPolygon(); B creates the closing line A-B and restarts the rubber
// band at B; C adds its vertex, then sets the closing line to A-C and the rubber band to C-C.
void ToolCreatePolygon::addVertexLines(GeoPoint2D const& p)
{
    if (!m_rubberBand) {
        m_rubberBand = newLine(Qt::DashLine);
        setLine(m_rubberBand, p, p, false);
        return;
    }
    GeoPoint2D first(m_rubberBand->line().p1());
    if (!m_closingLine) {
        m_closingLine = newLine(Qt::DotLine);
        setLine(m_closingLine, first, p,
                hasLength(QLineF(first.toQPointF(), p.toQPointF()), kPressShowTolerance, true));
        setLine(m_rubberBand, p, p, false);
        nextVertex(p);
        return;
    }
    // A press without a move since the last vertex adds nothing.
    if (!hasLength(m_rubberBand->line(), kZero, false))
        return;
    nextVertex(p);
    GeoPoint2D closingStart(m_closingLine->line().p1());
    setLine(m_closingLine, closingStart, p,
            hasLength(QLineF(closingStart.toQPointF(), p.toQPointF()), kPressShowTolerance, true));
    setLine(m_rubberBand, p, p, false);
}

void ToolCreatePolygon::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    // m_scene is null while idle, so moves before the first press also end here.
    if (view->scene() != m_scene) {
        snappedPoint(view, event->pos(), kAllSnaps);
        return;
    }
    if (m_rubberBand) {
        GeoPoint2D p = vertexPosition(view, event, false);
        GeoPoint2D last(m_rubberBand->line().p1());
        setLine(m_rubberBand, last, p, hasLength(QLineF(last.toQPointF(), p.toQPointF()), kZero, false));
        if (m_closingLine) {
            GeoPoint2D first(m_closingLine->line().p1());
            setLine(m_closingLine, first, p, hasLength(QLineF(first.toQPointF(), p.toQPointF()), kZero, false));
        }
        GeoPoint2D d = p - last;
        showLiveValues(d.x(), d.y(), d.module());
    }
    event->accept();
}

void ToolCreatePolygon::mouseReleaseEvent(DocumentView*, QMouseEvent* event)
{
    if (m_scene)
        event->accept();
}

void ToolCreatePolygon::startPolygon(GeoPoint2D const& p)
{
    DocumentPatPtr doc = patternDocument(m_scene);
    // m_piece is empty here and no line of this class assigns it a piece, so the new one can only
    // arrive through this argument. nextVertex() passes it again to extend the same piece.
    AddPolygonVertexCommand* command = AddPolygonVertexCommand::create(doc, p, m_piece);
    if (!command)
        return;
    // push() runs the command and takes ownership of it, so activation has to come afterwards.
    doc->undoStack()->push(command);
    if (m_piece)
        m_scene->activatePiece(m_piece, true);
}

void ToolCreatePolygon::nextVertex(GeoPoint2D const& p)
{
    DocumentPatPtr doc = patternDocument(m_scene);
    AddPolygonVertexCommand* command = AddPolygonVertexCommand::create(doc, p, m_piece);
    if (command)
        doc->undoStack()->push(command);
}

} // namespace QorSystem
