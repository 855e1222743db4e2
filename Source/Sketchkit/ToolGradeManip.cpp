/*
 * Edits grading by feeding mouse moves to a GradingManipulator. Without m_manipulator a left click
 * tries to activate a subject; with one, a press can begin a drag, and m_translating tells whether
 * moves are applied. m_current follows the offsets already given, while m_start serves the info
 * box, the Shift angle and the test for a still click.
 */
#include "ToolGradeManip.h"

#include "GridStep.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorCore/InfoBox.h>
#include <QorCore/MonotonicClock.h>
#include <QorCore/QorCursor.h>
#include <Shapebase/DocumentPat.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/GradingManipulator.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QUndoStack>

#include <cmath>

namespace QorSystem {

namespace {
// Compared with each axis separately, in scene units: a net shift of 0.00005 in both x and y still
// counts as no move.
const double kNoMove = 0.0001;
// A still click shorter than this drops the subject.
const double kQuickClick = 0.5;

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolGradeManip>("grmanip", QStringLiteral(":/images/tool_grmanip.png"));
} // namespace

ToolGradeManip::ToolGradeManip(QString const& iconPath)
    : ToolBase(iconPath), m_translating(false), m_current(0.0, 0.0), m_start(0.0, 0.0), m_pressTime(0.0)
{
}

ToolGradeManip::~ToolGradeManip()
{
    m_manipulator.reset();
}

QString ToolGradeManip::toolTip() const
{
    return QCoreApplication::translate("ToolGradeManip", "Manipulate Grading");
}

void ToolGradeManip::activeCursor(QCursor& cursor) const
{
    cursor = m_manipulator ? QorCursor::cross() : QorCursor::ufo();
}

void ToolGradeManip::stop()
{
    m_manipulator.reset();
    m_translating = false;
    GetInfoBox()->hideValues(kFieldDx | kFieldDy);
    ToolBase::stop();
}

void ToolGradeManip::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (!m_manipulator) {
        // Held locally until activation succeeds, so a non-null m_manipulator means that there is
        // a subject.
        boost::shared_ptr<GradingManipulator> manipulator(new GradingManipulator);
        if (manipulator->activateSubject(*view->scene(), view->pick(event->pos())))
            m_manipulator = manipulator;
    } else {
        std::pair<bool, GeoPoint2D> snapped = m_manipulator->snappedPoint(view, event->pos());
        if (snapped.first) {
            m_pressTime = MonotonicClock::seconds();
            m_translating = m_manipulator->beginTranslation(snapped.second);
            GetInfoBox()->showValue(kFieldDx, 0.0, true);
            GetInfoBox()->showValue(kFieldDy, 0.0, true);
            // The drag is measured from the raw mouse position, not from the snapped point, so the
            // gap between the two is not added to the first offset.
            m_start = GeoPoint2D(view->mapToScene(event->pos()));
            m_current = m_start;
        }
    }
    view->updateCursor(*this);
    event->accept();
}

void ToolGradeManip::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    if (!m_manipulator) {
        snappedPoint(view, event->pos(), kAllSnaps);
        return;
    }
    if (!m_translating) {
        m_manipulator->snappedPoint(view, event->pos());
        return;
    }
    GeoPoint2D p(view->mapToScene(event->pos()));
    if (event->modifiers() & Qt::ShiftModifier) {
        double angle = (p - m_start).angle();
        // Turning p about m_start keeps the drag length: if roundAngle() makes 45 of 43, p turns
        // by 2 degrees.
        p = p.rotated(DocumentView::roundAngle(angle) - angle, m_start);
    }
    double step = GridStep::step();
    if (DocumentView::snapToGrid() && step > 0.0) {
        // Only the rounded step is added to m_current, and the rest is picked up by later moves.
        // With step 5 and m_current at 100, the mouse at 112 gives 10 and m_current 110; at 115.5
        // the difference of 5.5 gives 5 more.
        GeoPoint2D d = p - m_current;
        d = GeoPoint2D(GridStep::round(d.x(), step), GridStep::round(d.y(), step));
        p = m_current + d;
    }
    m_manipulator->addOffset(p - m_current);
    m_current = p;
    GetInfoBox()->showValue(kFieldDx, p.x() - m_start.x(), true);
    GetInfoBox()->showValue(kFieldDy, p.y() - m_start.y(), true);
}

void ToolGradeManip::mouseReleaseEvent(DocumentView* view, QMouseEvent*)
{
    if (!m_manipulator || !m_translating)
        return;
    // This compares end points, so a drag brought back to its start counts as still.
    bool moved = std::fabs(m_current.x() - m_start.x()) >= kNoMove || std::fabs(m_current.y() - m_start.y()) >= kNoMove;
    if (moved) {
        DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(view->document());
        QUndoCommand* command = m_manipulator->end(false);
        // The command belongs on the stack of the subject's own document.
        if (command && document && document == m_manipulator->document())
            document->undoStack()->push(command);
        else
            delete command;
        // The manipulator stays, so the next press can drag a point of the same subject.
        m_translating = false;
    } else if (MonotonicClock::seconds() - m_pressTime < kQuickClick) {
        stop();
    }
    view->updateCursor(*this);
}

} // namespace QorSystem
