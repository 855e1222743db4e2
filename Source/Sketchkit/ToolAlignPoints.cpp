/*
 * Registers two tools that differ only in their axis, and handles the clicks that align points
 * with a pivot. The first left press that snaps places the pivot marker; a later one hands the
 * pick and the axis shifted through the pivot to AlignmentCommand, whose result goes on the
 * document's undo stack. The marker held by ToolBase is the state: whether it exists decides the
 * snap mask, the cursor and the branch a press takes. The stored scene ties the marker to one
 * scene, so a press in another scene stops the tool first.
 */
#include "ToolAlignPoints.h"

#include "QorToolFactory.h"

#include <QorCore/Logger.h>
#include <QorCore/QorCursor.h>
#include <Shapeview/AlignmentCommand.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QUndoStack>

namespace QorSystem {

namespace {
// Bits 8 to 15 are off, while kGridSnapBit stays on. A point moved only by the grid still comes
// back with kind 0, so it places no pivot.
const unsigned kPivotSnaps = 0xFFFF00FFu;
const unsigned kPointSnap = 1u;

[[maybe_unused]] const bool registeredX = Registration::registerTool<ToolAlignPoints, GeoLine2D>(
    "alignx", QStringLiteral(":/images/tool_alignpointsx.png"), GeoLine2D::xAxis());
[[maybe_unused]] const bool registeredY = Registration::registerTool<ToolAlignPoints, GeoLine2D>(
    "aligny", QStringLiteral(":/images/tool_alignpointsy.png"), GeoLine2D::yAxis());
} // namespace

ToolAlignPoints::ToolAlignPoints(GeoLine2D const& axis, QString const& iconPath)
    : ToolBase(iconPath), m_scene(nullptr), m_axis(axis), m_keepPivot(false)
{
}

QString ToolAlignPoints::toolTip() const
{
    if (m_axis.equals(GeoLine2D::xAxis()))
        return QCoreApplication::translate("ToolAlignPoints", "Align Two Points in X");
    return QCoreApplication::translate("ToolAlignPoints", "Align Two Points in Y");
}

void ToolAlignPoints::stop()
{
    m_scene = nullptr;
    m_keepPivot = false;
    ToolBase::stop();
}

void ToolAlignPoints::activeCursor(QCursor& cursor) const
{
    if (!hasPivot())
        cursor = QorCursor::ufo();
    else
        cursor = m_keepPivot ? QorCursor::crossplus() : QorCursor::cross();
}

bool ToolAlignPoints::onKeyChanged(bool pressed, unsigned key)
{
    if (!m_scene || key != unsigned(Qt::Key_Shift))
        return false;
    m_keepPivot = pressed;
    return true;
}

void ToolAlignPoints::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_scene && m_scene != view->scene())
        stop();
    m_scene = view->scene();
    // Shift may have gone down before the first press, when onKeyChanged() still ignores it, so
    // each left press reads it afresh.
    m_keepPivot = event->modifiers() & Qt::ShiftModifier;
    if (!m_scene->hasSelection()) {
        HintLine(InfoLevel2) << QCoreApplication::translate("ToolAlignPoints", "No piece selected");
        event->accept();
        return;
    }
    SnapResult snap = snappedPoint(view, event->pos(), hasPivot() ? kPointSnap : kPivotSnaps);
    if (snap.second == 0) {
        event->accept();
        return;
    }
    if (!hasPivot())
        createPivot(m_scene, snap.first);
    else
        align(view, event);
    view->updateCursor(*this);
    event->accept();
}

// The point under the raw position goes onto the axis through the pivot.
void ToolAlignPoints::align(DocumentView* view, QMouseEvent* event)
{
    DocumentPatPtr doc = boost::dynamic_pointer_cast<DocumentPat>(m_scene->document());
    GeoPoint2D pivot = pivotPos();
    AlignmentCommand* command =
        AlignmentCommand::create(false, doc, view->pick(event->pos()), m_axis.translated(pivot), pivot);
    if (command)
        doc->undoStack()->push(command);
    // The pivot goes even when no command was made; the next press then sets a new one.
    if (!m_keepPivot)
        deletePivot();
}

void ToolAlignPoints::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), 0xFFFFFFFFu);
}

void ToolAlignPoints::mouseReleaseEvent(DocumentView*, QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        event->accept();
}

} // namespace QorSystem
