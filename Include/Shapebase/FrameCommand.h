#pragma once

#include <Shapebase/DocumentPat.h>
#include <Shapebase/QorUndoCommand.h>

#include <boost/function.hpp>

namespace QorSystem {

// An undo command that changes the frame model: redo and undo run two actions that hold
// what they change (elements are shared, so an element taken out of its set lives on in the
// command). Each run tells the document that its frames changed, unless the command is quiet.
class FrameCommand : public QorUndoCommand
{
public:
    typedef boost::function<void()> Action;

    FrameCommand(DocumentPatPtr const& document, QString const& text, QUndoCommand* parent = nullptr);
    FrameCommand(DocumentPatPtr const& document, QString const& text, Action const& redo, Action const& undo,
                 QUndoCommand* parent = nullptr);
    ~FrameCommand() override;

    void redo() override;
    void undo() override;

    void setActions(Action const& redo, Action const& undo);
    bool isQuiet() const { return m_quiet; }
    void setQuiet(bool quiet) { m_quiet = quiet; }

private:
    void notify() const;

    Action m_redo;
    Action m_undo;
    bool m_quiet;
};

} // namespace QorSystem
