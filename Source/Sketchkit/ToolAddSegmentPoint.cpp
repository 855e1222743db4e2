/*
 * Adds a point to a segment picked by a left press, at a distance the user enters. The press
 * builds a callback and hands it to the command's factory along with the selection; the callback
 * receives segment lengths and answers with distances from one of two dialogs. Alt chooses the
 * graded dialog, and the resulting command goes on the document's undo stack.
 */
#include "ToolAddSegmentPoint.h"

#include "Dialog/AddSegmentPointGradedDialog.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include "Dialog/ui_AddPointToSegment.h"

#include <QorCore/AssertionError.h>
#include <QorCore/QorCursor.h>
#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>
#include <Shapeview/AddPointToSegmentCommand.h>
#include <Shapeview/DocumentView.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QUndoStack>

#include <boost/assign/list_of.hpp>

namespace QorSystem {

// The one-size distance dialog.
class AddPointToSegmentDialog : public QorDialog, public Ui::AddPointToSegment
{
    Q_OBJECT
public:
    AddPointToSegmentDialog(double length, QWidget* parent) : QorDialog(parent)
    {
        setupUi(this);
        QorLocale locale;
        labelLength->setText(locale.formatLength(length, QorLocale::WithSymbol));
        editDistance->setText(locale.formatLength(0.0, QorLocale::WithSymbol));
        editDistance->setValidator(new LengthValidator(this));
        editDistance->setFocus(Qt::OtherFocusReason);
        // Leaves the zero selected so that the first keystroke replaces it.
        editDistance->selectAll();
    }
};

namespace {

// Registers the tool as a side effect of static initialisation.
[[maybe_unused]] const bool registered = Registration::constructor0<ToolAddSegmentPoint>(
    "spoint", QStringLiteral(":/images/tool_addpointsegment.png"));
} // namespace

QListEx<double> ShowDialog::operator()(DocumentPatPtr document, QListEx<double> const& lengths) const
{
    // Stays empty when either dialog is cancelled, which is how the caller learns that no distance
    // was given.
    QListEx<double> distances;
    if (m_graded) {
        AddSegmentPointGradedDialog dialog(document->gradingNest(), lengths, m_view);
        if (dialog.exec() == QDialog::Accepted)
            distances = dialog.inputDistances();
        return distances;
    }
    // The plain dialog shows and asks for a single size, so exactly one length is expected here.
    QOR_CHECK_TEXT(lengths.size() == 1, "false");
    AddPointToSegmentDialog dialog(lengths.value(0), m_view);
    if (dialog.exec() == QDialog::Accepted)
        distances.append(QorLocale().parseLength(dialog.editDistance->text()).value);
    return distances;
}

ToolAddSegmentPoint::ToolAddSegmentPoint(QString const& iconPath) : ToolBase(iconPath), m_optionMode(false) {}

QString ToolAddSegmentPoint::toolTip() const
{
    return QCoreApplication::translate("ToolAddSegmentPoint", "Add Point to Segment");
}

std::vector<Qt::Key> ToolAddSegmentPoint::shortcut() const
{
    return boost::assign::list_of(Qt::Key_D);
}

void ToolAddSegmentPoint::stop()
{
    // Option mode does not outlast the tool's use, even if the release of Alt is never delivered
    // here.
    m_optionMode = false;
    ToolBase::stop();
}

void ToolAddSegmentPoint::activeCursor(QCursor& cursor) const
{
    cursor = m_optionMode ? QorCursor::option() : QorCursor::ufo();
}

bool ToolAddSegmentPoint::onKeyChanged(bool pressed, unsigned key)
{
    if (key != unsigned(Qt::Key_Alt))
        return false;
    // Follows both press and release, so the mode lasts just as long as Alt is held.
    m_optionMode = pressed;
    return true;
}

void ToolAddSegmentPoint::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), kAllSnaps);
}

void ToolAddSegmentPoint::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(view->document());
    // The callback and the command below get the same mode, so the kind of dialog matches the kind
    // of command.
    AddPointToSegmentCommand::Callback callback = ShowDialog(view, m_optionMode);
    // Picks at the raw pointer position, not at a snapped point.
    SelectionPtr selection = view->pick(event->pos());
    AddPointToSegmentCommand* command =
        AddPointToSegmentCommand::create(document, view->filter(), selection, m_optionMode, callback);
    // Without a command the document and its undo history stay untouched, but the press is still
    // accepted.
    if (command)
        document->undoStack()->push(command);
    event->accept();
}

} // namespace QorSystem

#include "ToolAddSegmentPoint.moc"
