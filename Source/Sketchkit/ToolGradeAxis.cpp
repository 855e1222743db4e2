/*
 * Lets the user draw an axis and passes its angle to a command made by the derived tool. The first
 * press activates a manipulator on the picked subject and creates a dashed line in the scene;
 * moves and a second press update the line's end, and the release applies it. State 0 is idle, 1
 * means the start is set, and 2 means the end is being placed. The line itself stores both ends,
 * and stop() returns everything to idle.
 */
#include "ToolGradeAxis.h"
#include "ToolValues.h"

#include <QorCore/AssertionError.h>
#include <QorCore/InfoBox.h>
#include <QorCore/Logger.h>
#include <Shapebase/DocumentPat.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/GradingManipulator.h>

#include <QBrush>
#include <QCoreApplication>
#include <QGraphicsLineItem>
#include <QMouseEvent>
#include <QPen>
#include <QUndoStack>

#include <algorithm>
#include <cmath>

namespace QorSystem {

namespace {
// Separate bits, so that stop() can hide both fields in one call: 64 | 128 = 192.
const unsigned kFieldAngle = 64;
const unsigned kFieldOpening = 128;
// Decides at the release whether the axis has a direction at all; kShown only decides whether a
// line is worth displaying.
const double kNoLength = 1e-12;
const double kShown = 0.0001;

// The point turned about the first one so that its direction lies at the view's angle step.
GeoPoint2D roundedAbout(GeoPoint2D const& first, GeoPoint2D const& point)
{
    // Turns by the difference, so the distance to the first point is kept: an angle of 0.50
    // rounded to 0.52 turns the point by 0.02.
    double angle = (point - first).angle();
    return point.rotated(DocumentView::roundAngle(angle) - angle, first);
}
} // namespace

ToolGradeAxis::ToolGradeAxis(QString const& iconPath, char const* context)
    : ToolBase(iconPath), m_context(context), m_line(nullptr), m_state(0), m_released(false)
{
}

// The axis line belongs to its scene.
ToolGradeAxis::~ToolGradeAxis()
{
    m_manipulator.reset();
}

DocumentScene* ToolGradeAxis::storedScene() const
{
    // The QPointer becomes null when the scene is destroyed, so callers must expect null.
    return m_scene;
}

void ToolGradeAxis::setStoredScene(DocumentScene* scene)
{
    m_scene = scene;
}

void ToolGradeAxis::stop()
{
    m_state = 0;
    // A destroyed scene has already deleted its items, so the line is deleted only while the scene
    // still exists; otherwise it would be freed twice.
    if (m_scene)
        delete m_line;
    m_line = nullptr;
    m_scene = nullptr;
    m_manipulator.reset();
    GetInfoBox()->hideValues(kFieldAngle | kFieldOpening);
    ToolBase::stop();
}

bool ToolGradeAxis::activate(DocumentView* view, QMouseEvent const* event)
{
    boost::shared_ptr<GradingManipulator> manipulator(new GradingManipulator);
    // On failure any earlier manipulator is dropped as well, so a held one always belongs to the
    // latest successful pick.
    if (!manipulator->activateSubject(*view->scene(), view->pick(event->pos()))) {
        m_manipulator.reset();
        return false;
    }
    m_manipulator = manipulator;
    return true;
}

void ToolGradeAxis::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A further press without a release stays on the axis end.
    m_state = std::min(m_state + 1, 2);
    if (m_state == 1)
        pressFirst(view, event);
    else if (view->scene() != m_scene)
        stop();
    else
        doInteractive(view, event);
    event->accept();
    view->updateCursor(*this);
}

void ToolGradeAxis::pressFirst(DocumentView* view, QMouseEvent const* event)
{
    if (!activate(view, event)) {
        // Sets the state back to 0, so the next press counts as a first press again.
        stop();
        return;
    }
    if (!m_line) {
        m_scene = view->scene();
        m_line = new QGraphicsLineItem;
        m_line->setPen(QPen(QBrush(Qt::gray, Qt::SolidPattern), 0.0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
        m_scene->addItem(m_line);
    }
    QPointF first = snappedPoint(view, event->pos(), kAllSnaps).first.toQPointF();
    // Both ends start at the same point, so the line stays hidden until the end moves away.
    m_line->setLine(QLineF(first, first));
    m_line->hide();
    m_released = false;
    GetInfoBox()->showValue(kFieldAngle, 0.0, false);
    GetInfoBox()->showValue(kFieldOpening, 0.0, true);
}

void ToolGradeAxis::updateValues(GeoPoint2D const& direction) const
{
    GetInfoBox()->showValue(kFieldAngle, direction.angle(), false);
    GetInfoBox()->showValue(kFieldOpening, direction.opening(), true);
}

void ToolGradeAxis::doInteractive(DocumentView* view, QMouseEvent const* event)
{
    QOR_CHECK_TEXT(m_line != nullptr, "m_line != __null");
    GeoPoint2D first(m_line->line().p1());
    // With Shift the raw mouse position is turned to the angle step and not snapped; otherwise the
    // end snaps with the start as reference.
    GeoPoint2D end = (event->modifiers() & Qt::ShiftModifier)
        ? roundedAbout(first, GeoPoint2D(view->mapToScene(event->pos())))
        : snappedPoint(view, event->pos(), first, kAllSnaps).first;
    m_line->setLine(QLineF(first.toQPointF(), end.toQPointF()));
    if (std::fabs(first.x() - end.x()) < kShown && std::fabs(first.y() - end.y()) < kShown) {
        m_line->hide();
        // Returns before updateValues, as an axis of almost no length has no useful direction to
        // show.
        return;
    }
    m_line->show();
    updateValues(end - first);
}

void ToolGradeAxis::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    if (!m_line || view->scene() != m_scene) {
        snappedPoint(view, event->pos(), kAllSnaps);
        return;
    }
    // A move with the button still down after the first press turns it into a drag. State 2 makes
    // the coming release end the axis.
    if (m_state == 2 || (m_state == 1 && !m_released)) {
        m_state = 2;
        doInteractive(view, event);
    } else {
        // The rubber band after a release: the snapped point, turned with Shift.
        GeoPoint2D first(m_line->line().p1());
        GeoPoint2D end = snappedPoint(view, event->pos(), first, kAllSnaps).first;
        if (event->modifiers() & Qt::ShiftModifier)
            end = roundedAbout(first, end);
        m_line->setLine(QLineF(first.toQPointF(), end.toQPointF()));
        m_line->setVisible(end != first);
        updateValues(end - first);
    }
    event->accept();
}

void ToolGradeAxis::mouseReleaseEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (!m_line || m_state != 2) {
        // The release of the first click only sets the start; from now on the end follows the
        // mouse without a button.
        m_released = true;
    } else {
        QLineF axis = m_line->line();
        if (std::fabs(axis.x1() - axis.x2()) > kNoLength || std::fabs(axis.y1() - axis.y2()) > kNoLength) {
            applyAxis(GeoLine2D(GeoPoint2D(axis.p1()), GeoPoint2D(axis.p2())));
            // Must come after applyAxis, which needs the manipulator and the scene that stop()
            // clears.
            stop();
        } else {
            HintLine(InfoLevel2) << QCoreApplication::translate(m_context, "Invalid axis, please retry");
            // Keeps the start point and the subject, so the user only has to place the end again.
            m_state = 1;
        }
        m_released = true;
    }
    event->accept();
    view->updateCursor(*this);
}

void ToolGradeAxis::applyAxis(GeoLine2D const& axis)
{
    if (!m_manipulator || !m_scene)
        return;
    DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(m_scene->document());
    // The undo stack takes ownership of the pushed command.
    if (QUndoCommand* command = createCommand(document, m_manipulator, axis.angle()))
        document->undoStack()->push(command);
}

} // namespace QorSystem
