#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <vector>

class QWidget;

namespace QorSystem {
namespace Testing {

// While it lives, records each message box that opens and presses its default button, so
// that code under test that warns never waits for a user.
class MessageBoxCloser
{
public:
    struct Box
    {
        QString title;
        QString text;
        QWidget* parent;
    };

    MessageBoxCloser();
    ~MessageBoxCloser();
    MessageBoxCloser(MessageBoxCloser const&) = delete;
    MessageBoxCloser& operator=(MessageBoxCloser const&) = delete;

    std::vector<Box> const& boxes() const { return m_boxes; }

private:
    void closeOpenBoxes();

    QTimer m_timer;
    std::vector<Box> m_boxes;
};

} // namespace Testing
} // namespace QorSystem
