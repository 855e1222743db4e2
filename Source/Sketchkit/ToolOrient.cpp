/*
 * Gathers a pivot and a second point over two snapped presses and passes them with a fixed axis to
 * an OrientationCommand. The class is registered twice, once for each axis, and m_axis tells the
 * two tools apart. Whether a pivot exists is what separates the first press from the second, while
 * m_scene records the scene the pivot was set in. After orient() the pivot is gone but the
 * selection is left alone, so another turn can follow at once.
 */
#include "ToolOrient.h"

#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorCore/AssertionError.h>
#include <QorCore/Logger.h>
#include <QorCore/QorCursor.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/OrientationCommand.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QUndoStack>

namespace QorSystem {

namespace {

[[maybe_unused]] const bool registeredX = Registration::registerTool<ToolOrient, GeoLine2D>(
    "orientx", QStringLiteral(":/images/tool_orientx.png"), GeoLine2D::xAxis());
[[maybe_unused]] const bool registeredY = Registration::registerTool<ToolOrient, GeoLine2D>(
    "orienty", QStringLiteral(":/images/tool_orienty.png"), GeoLine2D::yAxis());
} // namespace

ToolOrient::ToolOrient(GeoLine2D const& axis, QString const& iconPath)
    : ToolBase(iconPath), m_scene(nullptr), m_axis(axis)
{
}

QString ToolOrient::toolTip() const
{
    if (m_axis.equals(GeoLine2D::xAxis()))
        return QCoreApplication::translate("ToolOrient", "Orient in X");
    // Whatever differs from the X axis is named Y, which holds as long as these two axes are the
    // only ones registered.
    return QCoreApplication::translate("ToolOrient", "Orient in Y");
}

void ToolOrient::stop()
{
    m_scene = nullptr;
    ToolBase::stop();
}

void ToolOrient::activeCursor(QCursor& cursor) const
{
    cursor = hasPivot() ? QorCursor::cross() : QorCursor::ufo();
}

void ToolOrient::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A press in another scene gives up the stage begun in the old one. stop() clears m_scene, so
    // the assignment has to come after it.
    if (m_scene && m_scene != view->scene())
        stop();
    m_scene = view->scene();
    // Tested on the second press too, because orient() works on the selection as it is then. If it
    // has been emptied meanwhile, the hint appears and the pivot is kept.
    if (!m_scene->hasSelection()) {
        HintLine(InfoLevel2) << QCoreApplication::translate("ToolOrient", "No piece selected");
        event->accept();
        return;
    }
    SnapResult snap = snappedPoint(view, event->pos(), kAllSnaps);
    // A press that snaps to nothing is swallowed without effect: neither the pivot nor the
    // direction may be a free point.
    if (snap.second == 0) {
        event->accept();
        return;
    }
    if (!hasPivot())
        createPivot(m_scene, snap.first);
    else
        orient(snap.first);
    view->updateCursor(*this);
    event->accept();
}

// The pieces of the scene's selection in order; an entry that is no pattern piece stays empty.
void ToolOrient::orient(GeoPoint2D const& point)
{
    DocumentPatPtr doc = boost::dynamic_pointer_cast<DocumentPat>(m_scene->document());
    QOR_CHECK_TEXT(doc, "doc");
    QListEx<PiecePatPtr> pieces;
    for (boost::shared_ptr<AbstractPiece> const& piece : m_scene->currentSelection()->pieces())
        pieces.append(boost::dynamic_pointer_cast<PiecePat>(piece));
    // The command receives both points, not a finished angle. With the pivot at (2, 1) and the
    // second click at (5, 5), the direction to be turned is (3, 4).
    OrientationCommand* command = OrientationCommand::create(doc, pieces, m_axis, pivotPos(), point);
    if (command)
        doc->undoStack()->push(command);
    // Done even when no command came back, so the next press sets a new pivot.
    deletePivot();
}

void ToolOrient::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), kAllSnaps);
}

void ToolOrient::mouseReleaseEvent(DocumentView*, QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        event->accept();
}

} // namespace QorSystem
