/*
 * Lets the grading axis be given in two ways, drawn through ToolGradeAxis or entered in a dialog.
 * onKeyChanged records Alt in m_option, and mousePressEvent reads it to hand the press either to
 * the base class or to pressWithOption. That method gathers two points, runs the modal dialog and
 * sends its axis to the base through doSymmetry. createCommand is the hook that turns a finished
 * axis into a symmetry command.
 */
#include "ToolGradeSymmetry.h"

#include "Dialog/SymmetryDialog.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorCore/QorCursor.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/GradeSymmetryCommand.h>

#include <QCoreApplication>
#include <QGraphicsLineItem>
#include <QMouseEvent>

namespace QorSystem {

namespace {

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolGradeSymmetry>("grsymmetry", QStringLiteral(":/images/tool_grsymmetry.png"));
} // namespace

ToolGradeSymmetry::ToolGradeSymmetry(QString const& iconPath)
    : ToolGradeAxis(iconPath, "ToolGradeSymmetry"), m_option(false)
{
}

QString ToolGradeSymmetry::toolTip() const
{
    return QCoreApplication::translate("ToolGradeSymmetry", "Symmetry Grading");
}

void ToolGradeSymmetry::activeCursor(QCursor& cursor) const
{
    if (m_option)
        cursor = QorCursor::option();
    else if (isDrawingAxis())
        cursor = QorCursor::cross();
    else
        cursor = QorCursor::ufo();
}

bool ToolGradeSymmetry::onKeyChanged(bool pressed, unsigned key)
{
    if (key != unsigned(Qt::Key_Alt))
        return false;
    m_option = pressed;
    return true;
}

void ToolGradeSymmetry::stop()
{
    m_option = false;
    ToolGradeAxis::stop();
}

QUndoCommand* ToolGradeSymmetry::createCommand(DocumentPatPtr const& document,
                                               boost::shared_ptr<GradingManipulator> const& manipulator,
                                               double angle) const
{
    return GradeSymmetryCommand::create(document, manipulator, angle);
}

void ToolGradeSymmetry::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (!m_option) {
        ToolGradeAxis::mousePressEvent(view, event);
        return;
    }
    pressWithOption(view, event);
    event->accept();
    // The cursor is refreshed last because pressWithOption may have called stop(), which clears
    // m_option and so changes what activeCursor picks.
    view->updateCursor(*this);
}

void ToolGradeSymmetry::pressWithOption(DocumentView* view, QMouseEvent const* event)
{
    GeoPoint2D first;
    GeoPoint2D second;
    if (isDrawingAxis()) {
        // The subject lives in another view's document.
        if (view->scene() != storedScene()) {
            stop();
            return;
        }
        // A half-drawn axis supplies the dialog's start values from the line's present ends, so
        // the user can refine what is on screen.
        first = GeoPoint2D(axisLine()->line().p1());
        second = GeoPoint2D(axisLine()->line().p2());
    } else {
        // A refused activation returns before a scene is stored or a pivot made, so there is
        // nothing to undo here.
        if (!activate(view, event))
            return;
        setStoredScene(view->scene());
        first = snappedPoint(view, event->pos(), kAllSnaps).first;
        // With no axis begun, the second point is the snapped one moved by the X axis vector, so
        // the dialog opens on a line along X.
        second = first + GeoPoint2D::xAxis();
    }
    createPivot(storedScene(), first);
    SymmetryDialog dialog(first, second, view);
    if (dialog.exec() == QDialog::Accepted)
        doSymmetry(dialog.axis());
    // Runs after accept and cancel alike. It also clears m_option, so the next option press needs
    // Alt to be reported as pressed again.
    stop();
}

} // namespace QorSystem
