#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace QorSystem {
namespace Testing {

// Counts the widgets made while it lives: each widget is sent a creation event as it is made.
class WidgetCount : public QObject
{
public:
    WidgetCount() { QCoreApplication::instance()->installEventFilter(this); }
    ~WidgetCount() override { QCoreApplication::instance()->removeEventFilter(this); }

    int made() const { return m_made; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Create && watched->isWidgetType())
            ++m_made;
        return false;
    }

private:
    int m_made = 0;
};

} // namespace Testing
} // namespace QorSystem
