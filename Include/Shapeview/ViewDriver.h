#pragma once

#include <QorGeo/GeoPoint2D.h>

#include <QPoint>
#include <Qt>

namespace QorSystem {

class DocumentView;

// Sends mouse, wheel and key events to a document view at scene points (centimetres), through
// the view's own event handling, as a person's gestures would. Used by tests and the host.
class ViewDriver
{
public:
    explicit ViewDriver(DocumentView& view);

    QPoint viewPoint(GeoPoint2D const& scenePoint) const;

    void press(GeoPoint2D const& at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Moves with the buttons pressed since the last press (none after a release).
    void move(GeoPoint2D const& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void release(GeoPoint2D const& at, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void doubleClick(GeoPoint2D const& at, Qt::MouseButton button = Qt::LeftButton,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A press and release at one point.
    void click(GeoPoint2D const& at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A press, moves in the given number of steps, and a release.
    void drag(GeoPoint2D const& from, GeoPoint2D const& to, int steps = 4,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A wheel turn of delta eighths of a degree (120 = one notch).
    void wheel(int delta, GeoPoint2D const& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void key(int key, bool down, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // The same at a view position in pixels.
    void pressAt(QPoint const& pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void moveAt(QPoint const& pos, Qt::KeyboardModifiers modifiers);
    void releaseAt(QPoint const& pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

private:
    void sendMouse(int type, QPoint const& pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

    DocumentView& m_view;
    Qt::MouseButtons m_buttons;
};

} // namespace QorSystem
