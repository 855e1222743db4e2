#include <QorCore/QorCursor.h>

namespace QorSystem {

QCursor QorCursor::ufo() { return QCursor(Qt::ArrowCursor); }
QCursor QorCursor::ufoplus() { return QCursor(Qt::DragCopyCursor); }
QCursor QorCursor::cross() { return QCursor(Qt::CrossCursor); }
QCursor QorCursor::crossplus() { return QCursor(Qt::PointingHandCursor); }
QCursor QorCursor::option() { return QCursor(Qt::WhatsThisCursor); }
QCursor QorCursor::target() { return QCursor(Qt::UpArrowCursor); }
QCursor QorCursor::zoomplus() { return QCursor(Qt::SizeAllCursor); }
QCursor QorCursor::zoomminus() { return QCursor(Qt::SizeFDiagCursor); }

} // namespace QorSystem
