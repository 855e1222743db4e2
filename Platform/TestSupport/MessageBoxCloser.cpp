/*
 * Polls the application's top-level widgets every 5 ms, records each visible message box and
 * dismisses it, so that a modal box cannot hold up a test.
 */
#include <TestSupport/MessageBoxCloser.h>

#include <QPushButton>
#include <QApplication>
#include <QMessageBox>

namespace QorSystem {
namespace Testing {

MessageBoxCloser::MessageBoxCloser()
{
    QObject::connect(&m_timer, &QTimer::timeout, [this]() { closeOpenBoxes(); });
    m_timer.start(5);
}

MessageBoxCloser::~MessageBoxCloser()
{
    m_timer.stop();
}

void MessageBoxCloser::closeOpenBoxes()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box || !box->isVisible())
            continue;
        // Recorded before the box is dismissed, since the click may run code that changes or
        // deletes it.
        m_boxes.push_back(Box{box->windowTitle(), box->text(), box->parentWidget()});
        if (QPushButton* button = box->defaultButton())
            button->click();
        else
            box->reject();
    }
}

} // namespace Testing
} // namespace QorSystem
