/*
 * Dismisses message boxes without a user: while active, a zero-interval timer fires on each pass
 * of the event loop, and each tick records and closes the visible boxes. A modal exec() runs its
 * own event loop, so the timer also fires while the caller waits there.
 */
#include <QorCore/MessageBoxCloser.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <iostream>

namespace QorSystem {

MessageBoxCloser* MessageBoxCloser::instance()
{
    static MessageBoxCloser* closer = new MessageBoxCloser;
    return closer;
}

MessageBoxCloser::MessageBoxCloser() : m_echo(false)
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &MessageBoxCloser::closeOpenBoxes);
}

void MessageBoxCloser::setActive(bool active)
{
    if (active)
        m_timer.start();
    else
        m_timer.stop();
}

void MessageBoxCloser::closeOpenBoxes()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        QMessageBox* box = qobject_cast<QMessageBox*>(widget);
        if (!box || !box->isVisible())
            continue;
        // Recorded before the click, which may close the box or run code that changes it.
        m_boxes.push_back(Box{box->windowTitle(), box->text()});
        if (m_echo)
            std::cerr << "message: " << box->text().trimmed().toStdString() << std::endl;
        QAbstractButton* button = box->defaultButton();
        // Falls back from the default button to Ok, then to the first one.
        if (!button)
            button = box->button(QMessageBox::Ok);
        if (!button && !box->buttons().isEmpty())
            button = box->buttons().first();
        if (button)
            button->click();
        else
            box->done(0);
    }
}

} // namespace QorSystem
