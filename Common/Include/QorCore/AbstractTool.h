/*
 * An abstract contract for interactive tools: descriptive queries, start and stop, and input
 * handlers that mostly receive the view along with the event. Nearly all of it is pure virtual, so
 * a concrete tool must implement those methods before it can be created.
 */
#pragma once

#include <QCursor>
#include <QObject>
#include <QString>

#include <string>
#include <vector>

class QMouseEvent;
class QWheelEvent;

namespace QorSystem {

class DocumentView;

// The host's tool interface. The document view hands every event to the current tool.
class AbstractTool : public QObject
{
    Q_OBJECT
public:
    AbstractTool() {}
    ~AbstractTool() override {}

    virtual std::string id() const = 0;
    virtual QString iconPath() const = 0;
    virtual QString toolTip() const = 0;
    virtual std::vector<Qt::Key> hotkey() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void mousePressEvent(DocumentView* view, QMouseEvent* event) = 0;
    // Optional, unlike the view overload; a subclass that declares just one of the two hides the
    // other for calls through its own type.
    virtual void mousePressEvent(short, short, QMouseEvent*) {}
    virtual void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) = 0;
    virtual void mouseMoveEvent(DocumentView* view, QMouseEvent* event) = 0;
    virtual void mouseDoubleClickEvent(DocumentView* view, QMouseEvent* event) = 0;
    virtual void activeCursor(QCursor& cursor) const = 0;
    virtual bool onKeyChanged(bool pressed, unsigned key) = 0;
    virtual bool wheelEvent(DocumentView* view, QWheelEvent* event) = 0;
    virtual bool running() const = 0;
    virtual bool checkable() = 0;
    virtual std::vector<Qt::Key> shortcut() const = 0;
    // Untyped: callers must test for null and know the concrete type before casting.
    virtual void* getData() { return nullptr; }
};

} // namespace QorSystem
