/*
 * Drives a DocumentView by sending it synthetic Qt mouse, wheel and key events. Scene positions
 * are mapped to viewport pixels, and the gestures are built from the pixel-based press, move and
 * release. The held buttons are remembered between calls, so a move sent between press and release
 * reports them as a real drag would.
 */
#include <Shapeview/DocumentView.h>
#include <Shapeview/ViewDriver.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace QorSystem {

ViewDriver::ViewDriver(DocumentView& view) : m_view(view), m_buttons(Qt::NoButton) {}

QPoint ViewDriver::viewPoint(GeoPoint2D const& scenePoint) const
{
    return m_view.mapFromScene(scenePoint.toQPointF());
}

void ViewDriver::sendMouse(int type, QPoint const& pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QWidget* viewport = m_view.viewport();
    QPointF local(pos);
    QPointF global(viewport->mapToGlobal(pos));
    // button is the one that caused the event, m_buttons the state after it, so callers must
    // update m_buttons before calling this.
    QMouseEvent event(QEvent::Type(type), local, local, global, button, m_buttons, modifiers);
    QApplication::sendEvent(viewport, &event);
}

void ViewDriver::pressAt(QPoint const& pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    m_buttons |= button;
    sendMouse(QEvent::MouseButtonPress, pos, button, modifiers);
}

void ViewDriver::moveAt(QPoint const& pos, Qt::KeyboardModifiers modifiers)
{
    // A move is caused by no button; the held ones travel in m_buttons.
    sendMouse(QEvent::MouseMove, pos, Qt::NoButton, modifiers);
}

void ViewDriver::releaseAt(QPoint const& pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // Cleared before sending, since Qt leaves the released button out of buttons() in a release
    // event.
    m_buttons &= ~Qt::MouseButtons(button);
    sendMouse(QEvent::MouseButtonRelease, pos, button, modifiers);
}

void ViewDriver::press(GeoPoint2D const& at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    pressAt(viewPoint(at), button, modifiers);
}

void ViewDriver::move(GeoPoint2D const& at, Qt::KeyboardModifiers modifiers)
{
    moveAt(viewPoint(at), modifiers);
}

void ViewDriver::release(GeoPoint2D const& at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    releaseAt(viewPoint(at), button, modifiers);
}

// Sends the double-click event alone, without the press and release that come before it from a
// real mouse and without a closing release. The button is held only while the event is delivered.
void ViewDriver::doubleClick(GeoPoint2D const& at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    m_buttons |= button;
    sendMouse(QEvent::MouseButtonDblClick, viewPoint(at), button, modifiers);
    m_buttons &= ~Qt::MouseButtons(button);
}

void ViewDriver::click(GeoPoint2D const& at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    press(at, button, modifiers);
    release(at, button, modifiers);
}

void ViewDriver::drag(GeoPoint2D const& from, GeoPoint2D const& to, int steps, Qt::KeyboardModifiers modifiers)
{
    press(from, Qt::LeftButton, modifiers);
    // With 4 steps the moves land at a quarter, half, three quarters and the full way. With 0
    // steps the loop is skipped and the release follows the press directly.
    for (int i = 1; i <= steps; ++i)
        move(from + (to - from) * (double(i) / steps), modifiers);
    release(to, Qt::LeftButton, modifiers);
}

void ViewDriver::wheel(int delta, GeoPoint2D const& at, Qt::KeyboardModifiers modifiers)
{
    QWidget* viewport = m_view.viewport();
    QPointF local(viewPoint(at));
    QPointF global(viewport->mapToGlobal(local.toPoint()));
    // The delta goes in as a vertical angle, in eighths of a degree, so 120 is one notch of a
    // common wheel; the pixel delta stays empty.
    QWheelEvent event(local, global, QPoint(), QPoint(0, delta), m_buttons, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

void ViewDriver::key(int key, bool down, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers);
    // Keys go to the view itself, whereas mouse and wheel events go to its viewport.
    QApplication::sendEvent(&m_view, &event);
}

} // namespace QorSystem
