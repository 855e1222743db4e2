#pragma once

#include "ToolBase.h"

#include <Shapebase/DocumentPat.h>
#include <Shapebase/Selection.h>

class QMouseEvent;
class QUndoCommand;

namespace QorSystem {

// The road the grading copy tools share: the first left click takes a source and, when the
// tool accepts it, puts the pivot marker at the snapped click point and arms the tool; each
// further left click pastes onto a target. Without Shift the first paste that gives a command
// disarms the tool; with Shift held at the source click, or pressed while armed, it stays armed.
class ToolGradePaste : public ToolBase
{
public:
    ~ToolGradePaste() override;

    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;

    bool isArmed() const { return armed(); }
    bool keepsSource() const { return m_keep; }

protected:
    explicit ToolGradePaste(QString const& iconPath);

    virtual bool armed() const = 0;
    // Takes the picked source; true arms the tool.
    virtual bool takeSource(DocumentView* view, SelectionPtr const& picked) = 0;
    virtual QUndoCommand* paste(DocumentPatPtr const& document, SelectionPtr const& target) const = 0;
    // Drops the source.
    virtual void releaseSource() = 0;

private:
    bool m_keep;
};

} // namespace QorSystem
