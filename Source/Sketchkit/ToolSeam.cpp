/*
 * Turns a left click on a seam into an undoable seam allowance command, and gives the shape info
 * viewer a dialog for SewingInfo. Static initialisation registers both the viewer function and the
 * tool. A click runs from the view's pick through the command's check, which also supplies the
 * side numbers, to a modal dialog; the document changes only when that dialog is accepted and a
 * command comes back.
 */
#include "ToolSeam.h"

#include "Dialog/SeamAllowanceDialog.h"
#include "Dialog/SewingInfoDialog.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorCore/QorCursor.h>
#include <Shapebase/SewingInfo.h>
#include <Shapebase/ShapeInfoViewer.h>
#include <Shapeview/AddSeamAllowanceCommand.h>
#include <Shapeview/DocumentView.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QUndoStack>

namespace QorSystem {

namespace {
// How far a side's number stands from its point, in pixels.
const double kNumberDistance = 12.0;

// Each entry's number at kNumberDistance pixels from its point along its direction.
QListEx<std::pair<GeoPoint2D, int>> numberedPoints(DocumentView* view, AddSeamAllowanceCommand::Numbering const& list)
{
    // Dividing by the scale turns pixels into scene units, so the numbers keep their distance on
    // screen at any zoom: at scale 4 the 12 pixels become 3 units.
    double const d = kNumberDistance / view->getScale();
    QListEx<std::pair<GeoPoint2D, int>> points;
    for (AddSeamAllowanceCommand::Numbering::value_type const& entry : list)
        points.append(std::make_pair(entry.get<1>() + entry.get<2>() * d, entry.get<0>()));
    return points;
}

// Answers true only after writing the dialog's values to info, which needs an accepted dialog and
// an unlocked info. A parent that is no DocumentView, or a null one, gets the dialog without
// numbers.
bool G_ShowSewingInfo(SewingInfo& info, QWidget* parent)
{
    SewingInfoDialog dialog(info, parent);
    int result = 0;
    if (DocumentView* view = qobject_cast<DocumentView*>(parent))
        result = ToolBase::numberAndExec(view, numberedPoints(view, info.numbering), true, dialog);
    else
        result = dialog.exec();
    if (result != QDialog::Accepted || info.locked)
        return false;
    dialog.getInfo(info);
    return true;
}

void runOnceCode_58()
{
    ShapeInfoViewer::instance()->registerViewer<SewingInfo>(
        boost::function<bool(SewingInfo&, QWidget*)>(&G_ShowSewingInfo));
}

[[maybe_unused]] const bool viewer = Registration::runOnce(&runOnceCode_58);
[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolSeam>("seam", QStringLiteral(":/images/tool_seam.png"));
} // namespace

ToolSeam::ToolSeam(QString const& iconPath) : ToolBase(iconPath) {}

QString ToolSeam::toolTip() const
{
    return QCoreApplication::translate("ToolSeam", "Seam Allowance");
}

std::vector<Qt::Key> ToolSeam::shortcut() const
{
    return std::vector<Qt::Key>(1, Qt::Key_A);
}

void ToolSeam::activeCursor(QCursor& cursor) const
{
    cursor = QorCursor::ufo();
}

void ToolSeam::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), kAllSnaps);
}

void ToolSeam::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    boost::shared_ptr<Selection> pick = view->pick(event->pos());
    DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(view->document());
    AddSeamAllowanceCommand::Numbering numbering;
    // The check also provides numbering for the dialog below, so it has to run before
    // numberedPoints.
    if (!AddSeamAllowanceCommand::isValidClick(document, pick, numbering))
        return;
    SeamAllowanceDialog dialog(SeamAllowanceInfo(), view);
    if (numberAndExec(view, numberedPoints(view, numbering), true, dialog) != QDialog::Accepted)
        return;
    // A null command means there is nothing to do. The undo stack takes ownership of a pushed
    // command and executes it at once.
    if (QUndoCommand* command = AddSeamAllowanceCommand::create(document, pick, dialog.info()))
        document->undoStack()->push(command);
}

} // namespace QorSystem
