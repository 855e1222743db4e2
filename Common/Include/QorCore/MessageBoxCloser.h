#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <vector>

namespace QorSystem {

// Answers every modal message box that opens while it is active: records its title and
// text and presses its default button (Ok when there is none), so nothing waits for a click.
// The command-line host and the tests run with one.
class MessageBoxCloser : public QObject
{
    Q_OBJECT
public:
    struct Box
    {
        QString title;
        QString text;
    };

    static MessageBoxCloser* instance();

    void setActive(bool active);
    bool isActive() const { return m_timer.isActive(); }
    // When set, each box is also printed on standard error.
    void setEcho(bool echo) { m_echo = echo; }
    std::vector<Box> const& boxes() const { return m_boxes; }
    void clear() { m_boxes.clear(); }

private Q_SLOTS:
    void closeOpenBoxes();

private:
    MessageBoxCloser();
    QTimer m_timer;
    bool m_echo;
    std::vector<Box> m_boxes;
};

} // namespace QorSystem
