/*
 * Divides a segment with one left press. The press hands the pick and a callback to
 * DivideSegmentCommand::create, so the command, not the tool, decides whether to ask for the
 * number of parts. The callback opens the dialog, and a command that comes back is pushed on the
 * undo stack.
 */
#include "ToolDivideSegment.h"

#include "QorToolFactory.h"
#include "ToolValues.h"

#include "Dialog/ui_DivideSegment.h"

#include <QorCore/QorCursor.h>
#include <QorCore/QorDialog.h>
#include <Shapeview/DivideSegmentCommand.h>
#include <Shapeview/DocumentView.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QUndoStack>

namespace QorSystem {

namespace {

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolDivideSegment>("divide", QStringLiteral(":/images/tool_dividesegment.png"));

// Asks the number of parts.
class DivideSegmentDialog : public QorDialog, private Ui::divideSegment
{
public:
    explicit DivideSegmentDialog(QWidget* parent) : QorDialog(parent)
    {
        setupUi(this);
        // With the focus set and the preset number selected, typing replaces it at once.
        editDivision->setFocus(Qt::OtherFocusReason);
        editDivision->selectAll();
    }

    int divisions() const { return editDivision->value(); }
};

// The command's question: the number of parts, or 0 when the dialog is cancelled.
class ShowDialog
{
public:
    explicit ShowDialog(DocumentView* view) : m_view(view) {}

    int operator()() const
    {
        DivideSegmentDialog dialog(m_view);
        return dialog.exec() == QDialog::Accepted ? dialog.divisions() : 0;
    }

private:
    // A plain pointer used as the dialog's parent; the view must outlive the callback.
    DocumentView* m_view;
};
} // namespace

ToolDivideSegment::ToolDivideSegment(QString const& iconPath) : ToolBase(iconPath) {}

QString ToolDivideSegment::toolTip() const
{
    return QCoreApplication::translate("ToolDivideSegment", "Divide Segment");
}

void ToolDivideSegment::activeCursor(QCursor& cursor) const
{
    cursor = QorCursor::ufo();
}

void ToolDivideSegment::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), kAllSnaps);
}

void ToolDivideSegment::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(view->document());
    // Wrapping the functor opens no dialog yet; that happens only when the callback is called.
    boost::function<int()> callback = ShowDialog(view);
    DivideSegmentCommand* command = DivideSegmentCommand::create(document, view->pick(event->pos()), callback);
    // Without a command, the press changes nothing in the document.
    if (command)
        document->undoStack()->push(command);
}

} // namespace QorSystem
