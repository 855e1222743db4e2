/*
 * Gives the tools their defaults and shared services. Snapping picks at a view position, asks the
 * pattern selection for a snap under a mask, and shows or hides the caption in the view; picking
 * onto a point builds on that and picks again at the snapped point. The pivot marker is the one
 * piece of interaction state held here. The default stop() removes it, so an override that has
 * placed a pivot needs to call the base version too.
 */
#include "ToolBase.h"
#include "ToolValues.h"

#include "GridStep.h"

#include <QorCore/AssertionError.h>
#include <QorCore/KeyboardMonitor.h>
#include <QorCore/QorCursor.h>
#include <QorCore/QorLocale.h>
#include <QorCore/Utility.h>
#include <Shapebase/PatternSelection.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/ItemHighlighter.h>

#include <QDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QUndoStack>

namespace QorSystem {

// The rectangle is centred on the item's origin, so setPos() puts the middle of the marker on the
// pivot point.
ToolBase::PointPivotItem::PointPivotItem() : QGraphicsRectItem(-2.0, -2.0, 4.0, 4.0)
{
    setFlag(QGraphicsItem::ItemIgnoresTransformations);
    setPen(QPen(Qt::darkRed));
    setZValue(DocumentScene::kTopMostZValue);
}

void ToolBase::PointPivotItem::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(pen());
    // The fill takes the pen's colour, so changing the pen alone recolours the whole marker.
    painter->fillRect(rect(), QBrush(pen().color(), Qt::SolidPattern));
    painter->drawRect(rect());
}

ToolBase::ToolBase(QString const& iconPath) : m_iconPath(iconPath), m_pivot(nullptr) {}

// A marker that still exists belongs to its scene from here on.
ToolBase::~ToolBase() {}

std::string ToolBase::id() const
{
    return m_id;
}

QString ToolBase::iconPath() const
{
    return m_iconPath;
}

QString ToolBase::toolTip() const
{
    return QString();
}

std::vector<Qt::Key> ToolBase::hotkey() const
{
    return std::vector<Qt::Key>();
}

void ToolBase::start() {}

void ToolBase::stop()
{
    deletePivot();
}

void ToolBase::mousePressEvent(DocumentView*, QMouseEvent*) {}

void ToolBase::mouseReleaseEvent(DocumentView*, QMouseEvent*) {}

void ToolBase::mouseMoveEvent(DocumentView*, QMouseEvent*) {}

void ToolBase::mouseDoubleClickEvent(DocumentView*, QMouseEvent* event)
{
    // Marks the event as unhandled, while the empty press, release and move defaults leave its
    // flag untouched.
    event->ignore();
}

void ToolBase::activeCursor(QCursor&) const {}

bool ToolBase::onKeyChanged(bool, unsigned)
{
    return false;
}

bool ToolBase::wheelEvent(DocumentView*, QWheelEvent*)
{
    return false;
}

bool ToolBase::running() const
{
    return false;
}

bool ToolBase::checkable()
{
    return true;
}

std::vector<Qt::Key> ToolBase::shortcut() const
{
    return std::vector<Qt::Key>();
}

void ToolBase::setId(std::string const& id)
{
    m_id = id;
}

void ToolBase::createPivot(DocumentScene* scene, GeoPoint2D const& point)
{
    // In the same scene the marker is only moved; for another scene it is deleted and built anew.
    if (m_pivot && m_pivot->scene() == scene) {
        m_pivot->setPos(point.toQPointF());
        return;
    }
    deletePivot();
    m_pivot = new PointPivotItem;
    m_pivot->setPos(point.toQPointF());
    // The scene owns the item from here on; the delete in deletePivot() takes it out of the scene
    // again.
    scene->addItem(m_pivot);
}

void ToolBase::deletePivot()
{
    delete m_pivot;
    m_pivot = nullptr;
}

GeoPoint2D ToolBase::pivotPos() const
{
    // Without a pivot the answer is the origin, which is also a possible pivot position;
    // hasPivot() tells the two apart.
    return m_pivot ? GeoPoint2D(m_pivot->pos()) : GeoPoint2D(0.0, 0.0);
}

bool ToolBase::keyPressed(unsigned key)
{
    return KeyboardMonitor::instance()->keyPressed(key);
}

void ToolBase::pushToUndoStack(DocumentView* view, QUndoCommand* command)
{
    // The undo stack takes ownership of the command and runs its redo() at once.
    if (command)
        boost::dynamic_pointer_cast<DocumentPat>(view->document())->undoStack()->push(command);
}

QCursor ToolBase::clickCursor(int state, bool optionMode)
{
    if (state == 1)
        return QorCursor::cross();
    if (state == 2)
        return QorCursor::target();
    return optionMode ? QorCursor::option() : QorCursor::ufo();
}

double ToolBase::pickTolerance(DocumentView const* view)
{
    // The scale has to be above zero for the division. A snap zone of 10 at scale 20 gives 0.5, so
    // the tolerance in the scene shrinks as the view zooms in.
    double s = view->getScale();
    QOR_CHECK_TEXT(s > 0, "s > 0");
    return DocumentView::snapZoneSize() / s;
}

namespace {
// Overshoot of a position past [0, extent): negative before, positive after, 0 inside.
int overshoot(int position, int extent)
{
    // With an extent of 100, position -7 gives -7, positions 99 and 100 give 0, and 103 gives 3.
    if (position < 0)
        return position;
    int beyond = position - extent;
    return beyond < 0 ? 0 : beyond;
}
} // namespace

bool ToolBase::ensureVisible(DocumentView* view, QMouseEvent* event, QPoint* steps) const
{
    QRect viewRect(0, 0, view->width(), view->height());
    QPoint pos = event->pos();
    if (viewRect.contains(pos))
        return false;
    int dx = overshoot(pos.x(), view->width());
    int dy = overshoot(pos.y(), view->height());
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + dx);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + dy);
    // Written only when the pointer was outside the view; otherwise the caller's value stays as it
    // was. It holds the overshoot asked for, and the view may have moved less, because a scroll
    // bar clamps its value to its range.
    if (steps)
        *steps = QPoint(dx, dy);
    return true;
}

int ToolBase::numberAndExec(DocumentView* view, QListEx<GeoPoint2D> const& points, bool flag, QDialog& dialog)
{
    // As a local, the highlighter lives through exec() and is destroyed when this returns.
    ItemHighlighter highlighter;
    highlighter.numberPoints(view, points, flag);
    return dialog.exec();
}

int ToolBase::numberAndExec(DocumentView* view, QListEx<std::pair<GeoPoint2D, int> > const& points, bool flag,
                            QDialog& dialog)
{
    ItemHighlighter highlighter;
    highlighter.numberPoints(view, points, flag);
    return dialog.exec();
}

ToolBase::SnapResult ToolBase::snappedPoint(DocumentView* view, QPoint const& pos, GeoPoint2D const& reference,
                                            unsigned mask)
{
    SnapResult result(GeoPoint2D(0.0, 0.0), 0u);
    boost::shared_ptr<PatternSelection> selection = boost::dynamic_pointer_cast<PatternSelection>(view->pick(pos));
    // A pick that is not a PatternSelection answers the origin with kind 0 and leaves a hint that
    // is already shown alone.
    if (!selection)
        return result;
    result = selection->snapping(mask, reference);
    if (result.second != 0) {
        int index = Utility::lowestBitSet(result.second);
        std::vector<QString> captions = DocumentView::snapInfoTexts();
        // A kind without a text in the list still shows its point, with an empty caption.
        QString caption = index < int(captions.size()) ? captions[size_t(index)] : QString();
        view->showInstantInfo(result.first, caption, true);
        return result;
    }
    view->hideInstantInfo();
    // A grid of no size leaves the point as it is.
    if ((mask & kGridSnapBit) && DocumentView::snapToGrid())
        result.first = GridStep::round(result.first);
    return result;
}

ToolBase::SnapResult ToolBase::snappedPoint(DocumentView* view, QPoint const& pos, unsigned mask)
{
    // The origin only fills the parameter; clearing the reference bit keeps points from snapping
    // relative to it.
    return snappedPoint(view, pos, GeoPoint2D(0.0, 0.0), mask & ~kReferenceSnapBit);
}

SelectionPtr ToolBase::pickOntoPoint(DocumentView* view, QPoint const& pos, GeoPoint2D* at)
{
    SnapResult const snapped = snappedPoint(view, pos, kOntoPoint);
    // The kind has to equal kOntoPoint as a whole, so a result without a snap gives null and
    // leaves the caller's point unchanged.
    if (snapped.second != kOntoPoint)
        return SelectionPtr();
    if (at)
        *at = snapped.first;
    return view->pick(view->mapFromScene(snapped.first.toQPointF()));
}

} // namespace QorSystem
