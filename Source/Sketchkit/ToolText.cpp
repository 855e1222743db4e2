/*
 * Places a new text on a piece by mouse click, and registers the dialog that edits a text already
 * there. A left press asks AddTextCommand::validateClick what was hit; the TextInfo it returns
 * fills the dialog, and an accepted dialog becomes an AddTextCommand pushed on the undo stack.
 * Editing runs apart from the tool, through the viewer handed to ShapeInfoViewer while this file's
 * statics are initialised.
 */
#include "ToolText.h"

#include "Dialog/TextDialog.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include <Shapebase/ShapeInfoViewer.h>
#include <Shapebase/TextInfo.h>
#include <Shapeview/AddTextCommand.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QUndoStack>

namespace QorSystem {

namespace {

// A locked text is never written, even when code accepts the dialog past its disabled OK.
bool G_ShowTextInfo(TextInfo& info, QWidget* parent)
{
    TextDialog dialog(info, parent);
    if (dialog.exec() != QDialog::Accepted || info.locked)
        return false;
    // The fields are copied back only after acceptance, and the true result tells the caller that
    // they were.
    info.text = dialog.text();
    info.letterSize = dialog.letterSize();
    info.alignment = int(dialog.alignment());
    info.angle = dialog.angle();
    info.segmentAlign = dialog.segmentAlign();
    info.reverse = dialog.reverse();
    return true;
}

void runOnceCode_49()
{
    ShapeInfoViewer::instance()->registerViewer<TextInfo>(
        boost::function<bool(TextInfo&, QWidget*)>(&G_ShowTextInfo));
}

DocumentPatPtr patternDocument(DocumentView* view)
{
    return boost::dynamic_pointer_cast<DocumentPat>(view->document());
}

// Both constants exist for their initialisers, which do the registering; nothing reads their
// values.
[[maybe_unused]] const bool viewers = Registration::runOnce(&runOnceCode_49);
[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolText>("text", QStringLiteral(":/images/tool_text.png"));
} // namespace

ToolText::ToolText(QString const& iconPath) : ToolBase(iconPath) {}

QString ToolText::toolTip() const
{
    return QCoreApplication::translate("ToolText", "Text");
}

void ToolText::activeCursor(QCursor& cursor) const
{
    cursor = QCursor(Qt::IBeamCursor);
}

void ToolText::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    // The snapped point itself is not used here; a move only runs the snapping, with each snap
    // kind enabled.
    snappedPoint(view, event->pos(), kAllSnaps);
}

void ToolText::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    DocumentScene* scene = view->scene();
    GeoPoint2D point(0.0, 0.0);
    TextInfo info = AddTextCommand::validateClick(scene->currentSelection(), view->pick(event->pos()), &point);
    // The pivot is created before the dialog opens, at the point validateClick was given to fill
    // in.
    if (info.segmentAlignPossible)
        createPivot(scene, point);
    TextDialog dialog(info, view);
    if (dialog.exec() == QDialog::Accepted) {
        AddTextCommand* command = nullptr;
        // Aligning needs both a segment found by the click and a fully checked box; a partly
        // checked one takes the free road. The dialog's angle is left out here, since only the
        // free road passes it on.
        if (!info.pieces.isEmpty() && dialog.segmentAlign() == Qt::Checked) {
            info.text = dialog.text();
            info.letterSize = dialog.letterSize();
            info.alignment = int(dialog.alignment());
            info.reverse = dialog.reverse();
            info.segmentAlign = Qt::Checked;
            command = AddTextCommand::create(patternDocument(view), info);
        } else {
            // A free text goes to the raw click position in scene coordinates, not to the point
            // from validateClick.
            QPointF position = view->mapToScene(event->pos());
            command = AddTextCommand::create(patternDocument(view), scene->currentSelection(),
                                             GeoPoint2D(position.x(), position.y()), dialog.text(),
                                             dialog.letterSize(), dialog.alignment(), dialog.angle());
        }
        // Read before the push: the stack deletes a command that merges or is obsolete.
        PiecePatPtr modified = command ? command->modifiedPiece() : PiecePatPtr();
        pushToUndoStack(view, command);
        if (modified)
            scene->activatePiece(modified, true);
    }
    stop();
    event->accept();
}

} // namespace QorSystem
