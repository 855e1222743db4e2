/*
 * Draws a dashed band from a snapped start and aligns the points picked at its end onto its line.
 * Two gestures share the handlers: press, drag and release, or click, move and click. A press
 * creates the band, moves shift its second end, and the alignment reads the line back from the
 * band, so it has to run before stop() deletes it. A non-null band marks a started line, and the
 * stored scene is the one it was started in.
 */
#include "ToolAlignSegmentPoints.h"

#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorCore/AssertionError.h>
#include <QorCore/InfoBox.h>
#include <QorCore/QorCursor.h>
#include <Shapeview/AlignmentCommand.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>

#include <QCoreApplication>
#include <QGraphicsLineItem>
#include <QMouseEvent>
#include <QUndoStack>

#include <cmath>

namespace QorSystem {

namespace {
const double kVisible = 0.0001;
const double kNoDrag = 1e-12;

// Compares per axis, so the limit bounds a square and not a circle; a difference equal to the
// limit counts as outside.
bool within(GeoPoint2D const& a, GeoPoint2D const& b, double limit)
{
    return std::fabs(a.x() - b.x()) < limit && std::fabs(a.y() - b.y()) < limit;
}

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolAlignSegmentPoints>("align", QStringLiteral(":/images/tool_alignpoints.png"));
} // namespace

ToolAlignSegmentPoints::ToolAlignSegmentPoints(QString const& iconPath)
    : ToolBase(iconPath), m_scene(nullptr), m_band(nullptr)
{
}

QString ToolAlignSegmentPoints::toolTip() const
{
    return QCoreApplication::translate("ToolAlignSegmentPoints", "Align Points");
}

void ToolAlignSegmentPoints::stop()
{
    // Deleting a graphics item also takes it out of its scene. Deleting null does nothing, so
    // stop() may run without a band.
    delete m_band;
    m_band = nullptr;
    m_scene = nullptr;
    ToolBase::stop();
    GetInfoBox()->hideValues(kFieldDx | kFieldDy);
}

void ToolAlignSegmentPoints::activeCursor(QCursor& cursor) const
{
    cursor = m_band ? QorCursor::cross() : QorCursor::ufo();
}

void ToolAlignSegmentPoints::startBand(GeoPoint2D const& start)
{
    // Both ends start on the same point, and mouseReleaseEvent() reads ends that are still equal
    // as a click.
    m_band = new QGraphicsLineItem(QLineF(start.toQPointF(), start.toQPointF()));
    m_band->setPen(QPen(QBrush(Qt::black), 0.0, Qt::DashLine));
    m_band->setZValue(DocumentScene::kTopMostZValue);
    m_band->hide();
    m_scene->addItem(m_band);
    GetInfoBox()->showValue(kFieldDx, 0.0, 1);
    GetInfoBox()->showValue(kFieldDy, 0.0, 1);
}

void ToolAlignSegmentPoints::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_band && view->scene() != m_scene)
        stop();
    m_scene = view->scene();
    SnapResult snap = snappedPoint(view, event->pos(), kAllSnaps);
    if (snap.second != 0) {
        if (!m_band) {
            startBand(snap.first);
        } else {
            // The band was started by a click: this press ends it.
            doAlignment(view, GeoPoint2D(m_band->line().p2()));
            stop();
        }
    }
    event->accept();
    view->updateCursor(*this);
}

void ToolAlignSegmentPoints::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    if (!m_band || view->scene() != m_scene) {
        snappedPoint(view, event->pos(), kAllSnaps);
        return;
    }
    GeoPoint2D a(m_band->line().p1());
    GeoPoint2D b;
    // With Shift the end is not snapped: it turns about the start by the difference between the
    // rounded and the actual angle, which keeps its distance. If roundAngle() made 0.75 of 0.70,
    // the end would turn by 0.05.
    if (event->modifiers() & Qt::ShiftModifier) {
        b = GeoPoint2D(view->mapToScene(event->pos()));
        double alpha = (b - a).angle();
        b = b.rotated(DocumentView::roundAngle(alpha) - alpha, a);
    } else {
        b = snappedPoint(view, event->pos(), a, kAllSnaps).first;
    }
    m_band->setLine(QLineF(a.toQPointF(), b.toQPointF()));
    m_band->setVisible(!within(a, b, kVisible));
    GetInfoBox()->showValue(kFieldDx, b.x() - a.x(), 1);
    GetInfoBox()->showValue(kFieldDy, b.y() - a.y(), 1);
    event->accept();
}

void ToolAlignSegmentPoints::mouseReleaseEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_band || view->scene() != m_scene)
        return;
    GeoPoint2D a(m_band->line().p1());
    GeoPoint2D b(m_band->line().p2());
    // Equal ends leave the band in place for a second press to finish. After a drag the band goes
    // in either case, but points are aligned only when the release snaps.
    if (!within(a, b, kNoDrag)) {
        if (snappedPoint(view, event->pos(), kAllSnaps).second != 0)
            doAlignment(view, b);
        stop();
    }
    event->accept();
    view->updateCursor(*this);
}

// Needs a live band, since the line comes from its two ends, and a set scene, which does the pick
// with the view's tolerance.
void ToolAlignSegmentPoints::doAlignment(DocumentView* view, GeoPoint2D const& end)
{
    QOR_CHECK_TEXT(m_scene != nullptr, "m_scene != __null");
    double tolerance = pickTolerance(view);
    GeoLine2D line(GeoPoint2D(m_band->line().p1()), GeoPoint2D(m_band->line().p2()));
    DocumentPatPtr doc = boost::dynamic_pointer_cast<DocumentPat>(view->document());
    AlignmentCommand* command = AlignmentCommand::create(true, doc, m_scene->pick(end, tolerance), line, end);
    if (command)
        doc->undoStack()->push(command);
}

} // namespace QorSystem
