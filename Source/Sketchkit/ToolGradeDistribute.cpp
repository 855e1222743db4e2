/*
 * Gathers clicks into m_data until GradeDistributeCommand accepts them as complete, then runs the
 * dialog and pushes one undo command. A non-null m_data means that a selection has begun: it
 * selects the cross cursor and locks the Alt mode. stop() clears both once the dialog closes,
 * whether it was accepted or cancelled.
 */
#include "ToolGradeDistribute.h"

#include "Dialog/DistributeGradingDialog.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorCore/QorCursor.h>
#include <Shapeview/DocumentView.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QUndoStack>

namespace QorSystem {

namespace {

// Initialised for its side effect at program start; the value itself is not read.
[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolGradeDistribute>("grdistribute", QStringLiteral(":/images/tool_grdistribute.png"));
} // namespace

ToolGradeDistribute::ToolGradeDistribute(QString const& iconPath) : ToolBase(iconPath), m_express(false) {}

ToolGradeDistribute::~ToolGradeDistribute()
{
    m_data.reset();
}

QString ToolGradeDistribute::toolTip() const
{
    return QCoreApplication::translate("ToolGradeDistribute", "Distribute Grading");
}

void ToolGradeDistribute::stop()
{
    m_data.reset();
    m_express = false;
    ToolBase::stop();
}

void ToolGradeDistribute::activeCursor(QCursor& cursor) const
{
    if (m_data)
        cursor = QorCursor::cross();
    else
        cursor = m_express ? QorCursor::option() : QorCursor::ufo();
}

bool ToolGradeDistribute::onKeyChanged(bool pressed, unsigned key)
{
    // Alt counts only before the first accepted click, so one selection cannot mix the two ways of
    // picking.
    if (m_data || key != Qt::Key_Alt)
        return false;
    m_express = pressed;
    return true;
}

void ToolGradeDistribute::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), kAllSnaps);
}

void ToolGradeDistribute::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    SelectionPtr picked = view->pick(event->pos());
    bool complete = false;
    if (!m_data && m_express) {
        m_data = GradeDistributeCommand::validForExpressMode(picked);
        complete = m_data != nullptr;
    } else {
        // A result below 2 leaves the tool waiting for a further click, with m_data carrying what
        // was gathered so far.
        complete = GradeDistributeCommand::validateClick(picked, m_data) >= 2;
    }
    if (complete) {
        DistributeGradingDialog dialog(view);
        if (dialog.exec() == QDialog::Accepted) {
            DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(view->document());
            bool keepOther = dialog.keepOther();
            GradeDistributeCommand::Axis axis = GradeDistributeCommand::Axis(dialog.axis());
            if (QUndoCommand* command = GradeDistributeCommand::create(document, m_data, axis, keepOther))
                document->undoStack()->push(command);
        }
        // This must follow create(), which still needs the m_data that stop() releases.
        stop();
    }
    view->updateCursor(*this);
    event->accept();
}

} // namespace QorSystem
