/*
 * Collects the clicks of a dart pivot and pushes the resulting command. Each left press passes its
 * pick and the shared m_pivotData to DartPivotCommand::validateClick, whose result becomes
 * m_state. At state 2 the dialog asks for the amount, and stop() then clears the state and the
 * data for the next pivot.
 */
#include "ToolDartPivot.h"

#include "Dialog/DartAmountDialog.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include "Dialog/ui_DartPivot.h"

#include <QorCore/QorCursor.h>
#include <Shapeview/DocumentView.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QUndoStack>

namespace QorSystem {

namespace {

// "Dart Pivot": how far to pivot and whether the pivot keeps its grading.
class DartPivotDialog : public DartAmountDialog, private Ui_DartPivot
{
public:
    DartPivotDialog(double width, QWidget* parent) : DartAmountDialog(width, parent)
    {
        // setupUi creates the widgets that setUpFields receives, so it has to run first.
        setupUi(this);
        setUpFields(checkPercent, editPercent, checkValue, editValue);
    }

    bool keepGrading() const { return checkKeepGrading->isChecked(); }
};

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolDartPivot>("dpivot", QStringLiteral(":/images/tool_dartpivot.png"));
} // namespace

ToolDartPivot::ToolDartPivot(QString const& iconPath) : ToolBase(iconPath), m_state(0) {}

ToolDartPivot::~ToolDartPivot() {}

QString ToolDartPivot::toolTip() const
{
    return QCoreApplication::translate("ToolDartPivot", "Dart Pivot");
}

void ToolDartPivot::activeCursor(QCursor& cursor) const
{
    // The cross shows that a pivot is under way; the other cursor means that the next click is the
    // first.
    cursor = m_state > 0 ? QorCursor::cross() : QorCursor::ufo();
}

void ToolDartPivot::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), kAllSnaps);
}

void ToolDartPivot::stop()
{
    m_state = 0;
    m_pivotData.reset();
    ToolBase::stop();
}

void ToolDartPivot::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_state = DartPivotCommand::validateClick(view->pick(event->pos()), m_pivotData);
    if (m_state == 2) {
        // State 2 relies on m_pivotData being set, as it is dereferenced here for the dart's
        // width.
        DartPivotDialog dialog(DartPivotCommand::getDartWidth(*m_pivotData), view);
        if (dialog.exec() == QDialog::Accepted) {
            DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(view->document());
            QUndoCommand* command = DartPivotCommand::create(document, m_pivotData, dialog.byPercent(),
                                                             dialog.amount(), dialog.keepGrading());
            // create may return null, in which case nothing reaches the undo stack.
            if (command)
                document->undoStack()->push(command);
        }
        // Runs after a cancel too, and only once the command has been created from m_pivotData.
        stop();
    }
    view->updateCursor(*this);
    event->accept();
}

} // namespace QorSystem
