/*
 * Drives the copy tools through four virtual hooks. armed() decides whether a left click goes to
 * takeSource() or to paste(), and the derived class holds the source, so m_keep is the only state
 * kept here.
 */
#include "ToolGradePaste.h"
#include "ToolValues.h"

#include <QorCore/QorCursor.h>
#include <Shapeview/DocumentView.h>

#include <QMouseEvent>
#include <QUndoCommand>
#include <QUndoStack>

namespace QorSystem {

ToolGradePaste::ToolGradePaste(QString const& iconPath) : ToolBase(iconPath), m_keep(false) {}

ToolGradePaste::~ToolGradePaste() {}

void ToolGradePaste::stop()
{
    m_keep = false;
    releaseSource();
    ToolBase::stop();
}

void ToolGradePaste::activeCursor(QCursor& cursor) const
{
    if (!armed())
        cursor = QorCursor::ufo();
    else
        cursor = m_keep ? QorCursor::crossplus() : QorCursor::cross();
}

bool ToolGradePaste::onKeyChanged(bool pressed, unsigned key)
{
    // Shift is ignored while there is no source to keep.
    if (!armed() || key != Qt::Key_Shift)
        return false;
    m_keep = pressed;
    return true;
}

void ToolGradePaste::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), kAllSnaps);
}

void ToolGradePaste::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    SelectionPtr picked = view->pick(event->pos());
    if (!armed()) {
        if (takeSource(view, picked)) {
            createPivot(view->scene(), snappedPoint(view, event->pos(), kAllSnaps).first);
            // A Shift pressed before arming was ignored by onKeyChanged(), so its state is taken
            // from the click itself.
            m_keep = event->modifiers() & Qt::ShiftModifier;
        }
    } else {
        DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(view->document());
        // A target that gives no command leaves the source in place, and the user can click
        // another one.
        if (QUndoCommand* command = paste(document, picked)) {
            document->undoStack()->push(command);
            if (!m_keep)
                stop();
        }
    }
    view->updateCursor(*this);
    event->accept();
}

} // namespace QorSystem
