/*
 * Pans the view by dragging and zooms it with the wheel. A press stores the mouse position and
 * raises the dragging flag, each move scrolls by the distance from the stored position and stores
 * the new one, and a release lowers the flag. The same flag chooses the cursor and answers
 * running().
 */
#include "ToolViewTranslation.h"

#include "QorToolFactory.h"

#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <boost/assign/list_of.hpp>

#include <cmath>

namespace QorSystem {

namespace {
const int kWheelStep = 120;

[[maybe_unused]] const bool registered = Registration::constructor0<ToolViewTranslation>("handgrip", QString());
} // namespace

ToolViewTranslation::ToolViewTranslation(QString const& iconPath)
    : ToolBase(iconPath), m_dragging(false), m_lastPosition(0, 0), m_wheelRemainder(0)
{
}

std::vector<Qt::Key> ToolViewTranslation::hotkey() const
{
    return boost::assign::list_of(Qt::Key_Space);
}

void ToolViewTranslation::start()
{
    // Part of a wheel step left from an earlier use would otherwise count towards the first step
    // of this one.
    m_wheelRemainder = 0;
    ToolBase::start();
}

void ToolViewTranslation::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    m_dragging = true;
    m_lastPosition = event->pos();
    // Comes after the flag is set, because activeCursor() picks the closed or open hand from it.
    view->updateCursor(*this);
    event->accept();
}

void ToolViewTranslation::mouseReleaseEvent(DocumentView* view, QMouseEvent* event)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    view->updateCursor(*this);
    event->accept();
}

void ToolViewTranslation::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    if (!m_dragging)
        return;
    QPoint p = event->pos();
    QScrollBar* horizontal = view->horizontalScrollBar();
    QScrollBar* vertical = view->verticalScrollBar();
    // The bars move against the mouse: a drag from x 100 to 110 lowers the horizontal value by 10,
    // so the content shifts right with the hand.
    horizontal->setValue(horizontal->value() - p.x() + m_lastPosition.x());
    vertical->setValue(vertical->value() - p.y() + m_lastPosition.y());
    view->scene()->updateBackGround();
    m_lastPosition = p;
    event->accept();
}

void ToolViewTranslation::activeCursor(QCursor& cursor) const
{
    cursor.setShape(m_dragging ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
}

bool ToolViewTranslation::wheelEvent(DocumentView* view, QWheelEvent* event)
{
    // Integer division truncates toward zero: the remainder keeps the sign of the total.
    int total = m_wheelRemainder + event->angleDelta().y();
    // A total of 180 gives one step and keeps 60; a further 60 then completes the next step.
    // Likewise -180 gives -1 and keeps -60.
    int steps = total / kWheelStep;
    m_wheelRemainder = total % kWheelStep;
    if (steps != 0) {
        // The exponent is positive either way: two steps in scale by about 1.26, two steps out by
        // about 0.79.
        double factor = steps > 0 ? std::pow(kStepIn, steps) : std::pow(kStepOut, -steps);
        view->scale(factor, factor, event->position().toPoint());
    }
    return true;
}

bool ToolViewTranslation::running() const
{
    return m_dragging;
}

} // namespace QorSystem
