/*
 * An undo command whose work is supplied as two callables, and which tells the document that its
 * frames changed after each redo and undo.
 */
#include <Shapebase/FrameCommand.h>

namespace QorSystem {

FrameCommand::FrameCommand(DocumentPatPtr const& document, QString const& text, QUndoCommand* parent)
    : QorUndoCommand(document, text, parent), m_quiet(false)
{
}

FrameCommand::FrameCommand(DocumentPatPtr const& document, QString const& text, Action const& redo, Action const& undo,
                           QUndoCommand* parent)
    : QorUndoCommand(document, text, parent), m_redo(redo), m_undo(undo), m_quiet(false)
{
}

FrameCommand::~FrameCommand()
{
}

void FrameCommand::setActions(Action const& redo, Action const& undo)
{
    m_redo = redo;
    m_undo = undo;
}

void FrameCommand::redo()
{
    // The base class goes first here and last in undo, so the two directions unwind in mirrored
    // order. An empty action is skipped.
    QorUndoCommand::redo();
    if (m_redo)
        m_redo();
    notify();
}

void FrameCommand::undo()
{
    if (m_undo)
        m_undo();
    QorUndoCommand::undo();
    notify();
}

void FrameCommand::notify() const
{
    DocumentPatPtr doc = document();
    // Nothing is emitted when the document is gone or the command is quiet.
    if (doc && !m_quiet)
        emit doc->changed(StateFrames);
}

} // namespace QorSystem
