/*
 * Handles a dart transfer within a single press: the pick is validated, the dialog asks for the
 * amount, and the command is pushed on the document's undo stack. Nothing is remembered between
 * clicks, so the tool can be used on one dart after another without a restart.
 */
#include "ToolDartTransfer.h"

#include "Dialog/DartAmountDialog.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include "Dialog/ui_DartTransfer.h"

#include <QorCore/QorCursor.h>
#include <Shapeview/DartTransferCommand.h>
#include <Shapeview/DocumentView.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QUndoStack>

namespace QorSystem {

namespace {

// "Dart Transfer": how much of the dart to transfer.
class DartTransferDialog : public DartAmountDialog, private Ui_DartTransfer
{
public:
    DartTransferDialog(double width, QWidget* parent) : DartAmountDialog(width, parent)
    {
        // The fields passed to setUpFields exist only after setupUi has created them.
        setupUi(this);
        setUpFields(checkPercent, editPercent, checkValue, editValue);
    }
};

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolDartTransfer>("dtranfert", QStringLiteral(":/images/tool_darttransfer.png"));
} // namespace

ToolDartTransfer::ToolDartTransfer(QString const& iconPath) : ToolBase(iconPath) {}

QString ToolDartTransfer::toolTip() const
{
    return QCoreApplication::translate("ToolDartTransfer", "Dart Transfer");
}

void ToolDartTransfer::activeCursor(QCursor& cursor) const
{
    cursor = QorCursor::ufo();
}

void ToolDartTransfer::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), kAllSnaps);
}

void ToolDartTransfer::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    boost::shared_ptr<Selection> pick = view->pick(event->pos());
    double width = 0.0;
    // The width is filled by the check and then handed to the dialog, so it is used only for an
    // accepted pick.
    if (DartTransferCommand::isValidClick(pick, &width)) {
        DartTransferDialog dialog(width, view);
        if (dialog.exec() == QDialog::Accepted) {
            DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(view->document());
            QUndoCommand* command = DartTransferCommand::create(document, pick, dialog.byPercent(), dialog.amount());
            // A null command means there is nothing to undo, so nothing is pushed.
            if (command)
                document->undoStack()->push(command);
        }
    }
    // A left press is accepted even if the pick was refused or the dialog cancelled; other buttons
    // returned earlier.
    event->accept();
}

} // namespace QorSystem
