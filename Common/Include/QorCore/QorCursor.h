#pragma once

#include <QCursor>

namespace QorSystem {

// The cursors the tools show; each has its own shape.
class QorCursor
{
public:
    static QCursor ufo();
    static QCursor ufoplus();
    static QCursor cross();
    static QCursor crossplus();
    static QCursor option();
    static QCursor target();
    static QCursor zoomplus();
    static QCursor zoomminus();
};

} // namespace QorSystem
