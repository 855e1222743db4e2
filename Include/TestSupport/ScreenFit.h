#pragma once

#include <QApplication>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace QorSystem {
namespace Testing {

// The room a window has on a 1366 × 768 screen once the task bar and its own title bar are
// taken (40 px).
QSize const kSmallScreenRoom(1366, 728);

inline bool fitsIn(QSize const& size, QSize const& room)
{
    return size.isValid() && size.width() <= room.width() && size.height() <= room.height();
}

// The widget's wanted and smallest size, and the size it takes when shown, all fit the room
// of a small screen; shown, it is no smaller than it needs to be. (The offscreen screen is
// 800 × 600: a window shown there takes its size hint up to 2/3 of it, never below its minimum,
// unless it sizes itself.)
inline void expectFitsSmallScreen(QWidget& widget)
{
    QSize const room = kSmallScreenRoom;
    widget.ensurePolished();
    EXPECT_TRUE(fitsIn(widget.sizeHint(), room)) << "size hint " << widget.sizeHint().width() << " × "
                                                 << widget.sizeHint().height();
    EXPECT_TRUE(fitsIn(widget.minimumSizeHint().expandedTo(widget.minimumSize()), room))
        << "minimum " << widget.minimumSizeHint().width() << " × " << widget.minimumSizeHint().height();
    widget.show();
    QApplication::processEvents();
    QSize const shown = widget.frameGeometry().size();
    EXPECT_TRUE(fitsIn(shown, room)) << "shown " << shown.width() << " × " << shown.height();
    QSize const needed = widget.minimumSizeHint();
    EXPECT_TRUE(shown.width() >= needed.width() && shown.height() >= needed.height())
        << "shown smaller than its layout needs";
    widget.hide();
}

// One row of a table of windows: its name and how to build it.
struct WindowCase
{
    char const* name;
    std::function<std::unique_ptr<QWidget>()> build;
};

inline void expectEveryWindowFitsSmallScreen(std::vector<WindowCase> const& cases)
{
    for (WindowCase const& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window = c.build();
        ASSERT_TRUE(window);
        expectFitsSmallScreen(*window);
    }
}

} // namespace Testing
} // namespace QorSystem
