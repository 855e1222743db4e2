/*
 * Offers two ways to a parallel line and lets validateClick choose between them on each press. Its
 * flags lead either to a drag, in which m_shadow follows the mouse until a second press, or to a
 * modal dialog that supplies the parameters. distanceTo serves both the moving preview and the
 * closing press, so the two measure alike. Both ways end in ParallelLinesCommand::create, whose
 * result goes to the document's undo stack. stop() abandons a drag and removes its shadow and
 * distance display.
 */
#include "ToolParallelLines.h"

#include "Dialog/ParallelLinesDialog.h"
#include "GridStep.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorCore/AssertionError.h>
#include <QorCore/InfoBox.h>
#include <QorCore/QorCursor.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>

#include <QCoreApplication>
#include <QGraphicsPathItem>
#include <QMouseEvent>
#include <QPen>
#include <QUndoStack>

#include <boost/assign/list_of.hpp>

namespace QorSystem {

namespace {
// Key of the distance in the info box. showValue and hideValues must use the same one, or the
// value would stay visible after stop().
const unsigned kFieldDistance = 16;

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolParallelLines>("pline", QStringLiteral(":/images/tool_parallellines.png"));

DocumentPatPtr patternDocument(DocumentView* view)
{
    DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(view->document());
    QOR_CHECK_TEXT(document, "document");
    return document;
}

void push(DocumentPatPtr const& document, ParallelLinesCommand* command)
{
    // create may give no command, and then the undo stack is left as it was.
    if (command)
        document->undoStack()->push(command);
}
} // namespace

ToolParallelLines::ToolParallelLines(QString const& iconPath)
    : ToolBase(iconPath), m_optionMode(false), m_dragging(false), m_lineFlag(false), m_shadow(nullptr)
{
}

ToolParallelLines::~ToolParallelLines()
{
    deleteShadow();
}

QString ToolParallelLines::toolTip() const
{
    return QCoreApplication::translate("ToolParallelLines", "Parallel Line");
}

std::vector<Qt::Key> ToolParallelLines::shortcut() const
{
    return boost::assign::list_of(Qt::Key_Y);
}

void ToolParallelLines::activeCursor(QCursor& cursor) const
{
    cursor = m_optionMode ? QorCursor::option() : QorCursor::ufo();
}

bool ToolParallelLines::onKeyChanged(bool pressed, unsigned key)
{
    if (key != unsigned(Qt::Key_Alt))
        return false;
    m_optionMode = pressed;
    return true;
}

void ToolParallelLines::stop()
{
    m_dragging = false;
    m_lineFlag = false;
    deleteShadow();
    m_points.clear();
    m_optionMode = false;
    ToolBase::stop();
    GetInfoBox()->hideValues(kFieldDistance);
}

void ToolParallelLines::deleteShadow()
{
    // Deleting a graphics item also takes it out of its scene. The pointer is cleared because
    // mouseMoveEvent tests it and because stop(), finishDrag and the destructor may each come
    // here.
    delete m_shadow;
    m_shadow = nullptr;
}

double ToolParallelLines::distanceTo(GeoPoint2D const& point) const
{
    // The calculation is handed m_parameters as well, so callers set its distance to 0 first to
    // keep an earlier result out of it.
    double distance = ParallelLinesCommand::calculateNearestDistance(m_lineData, point, m_parameters, m_lineFlag);
    // Rounding can bring a small distance down to 0: with a grid step of 0.5, a distance of 0.1 is
    // nearest to no step at all. Callers therefore test the result for being above 0.
    if (DocumentView::snapToGrid())
        distance = GridStep::round(distance, GridStep::step());
    return distance;
}

void ToolParallelLines::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    m_parameters.distance = 0.0;
    m_points.clear();
    SnapResult snapped = snappedPoint(view, event->pos(), kAllSnaps);
    DocumentPatPtr document = patternDocument(view);
    bool flag2 = false, flag3 = false, flag4 = false;
    // The press that closes a drag passes through this check too, so m_lineData is renewed before
    // finishDrag uses it. An empty result at that point abandons the drag through stop().
    m_lineData = ParallelLinesCommand::validateClick(document, view->scene()->currentSelection(), snapped.first,
                                                     m_optionMode, m_lineFlag, flag2, flag3, flag4, m_points);
    if (!m_lineData) {
        stop();
        return;
    }
    QListEx<GeoPoint2D> marks;
    GeoPoint2D side1, side2;
    // When there are no mark points the list stays empty and the dialog runs without them.
    if (ParallelLinesCommand::getMarkPoints(m_lineData, view->getScale(), side1, side2))
        marks << side1 << side2;
    // Asked before flag4, since a second drag started here would overwrite m_shadow while the
    // first shadow is still in the scene.
    if (m_dragging) {
        finishDrag(view, event->pos());
    } else if (flag4) {
        if (ParallelLinesCommand::validCheck(m_lineData)) {
            m_dragging = true;
            m_shadow = new QGraphicsPathItem;
            // Width 0 together with the cosmetic setting keeps the dashed line one pixel wide at
            // any zoom.
            QPen pen(QBrush(Qt::darkGray, Qt::SolidPattern), 0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
            pen.setCosmetic(true);
            m_shadow->setPen(pen);
            // The item has no path yet, so nothing shows until the first move that gives a
            // distance above 0.
            view->scene()->addItem(m_shadow);
        }
    } else {
        runDialog(view, flag2, flag3, marks);
    }
    view->updateCursor(*this);
}

void ToolParallelLines::finishDrag(DocumentView* view, QPoint const& pos)
{
    // Snapped and measured afresh from the press position, because the last mouse move may have
    // been elsewhere.
    m_parameters.distance = distanceTo(snappedPoint(view, pos, kAllSnaps).first);
    // Also a distance that the grid rounds to nothing ends the drag without lines.
    if (m_parameters.distance > 0.0)
        push(patternDocument(view), ParallelLinesCommand::create(patternDocument(view), m_lineData, m_parameters));
    m_dragging = false;
    deleteShadow();
}

void ToolParallelLines::runDialog(DocumentView* view, bool flag2, bool flag3, QListEx<GeoPoint2D> const& marks)
{
    ParallelLinesDialog dialog(m_lineFlag, flag2, m_optionMode, flag3, view);
    // The values come from the dialog; m_parameters belongs to dragging and is not used on this
    // way.
    if (numberAndExec(view, marks, true, dialog) == QDialog::Accepted)
        push(patternDocument(view), ParallelLinesCommand::create(patternDocument(view), m_lineData, dialog.parameters()));
}

void ToolParallelLines::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    SnapResult snapped = snappedPoint(view, event->pos(), kAllSnaps);
    if (!m_dragging || !m_shadow)
        return;
    m_parameters.distance = 0.0;
    m_parameters.distance = distanceTo(snapped.first);
    // Written as a negation so that a distance that is not a number is refused as well. The shadow
    // and the displayed value then keep their last usable state.
    if (!(m_parameters.distance > 0.0))
        return;
    GetInfoBox()->showValue(kFieldDistance, m_parameters.distance, 1);
    m_shadow->setPath(ParallelLinesCommand::createShadow(patternDocument(view), m_lineData, m_parameters,
                                                         snapped.first.toQPointF(), m_points));
}

} // namespace QorSystem
