#pragma once

#include "ToolBase.h"

#include <Shapebase/Selection.h>

class QUndoCommand;

namespace QorSystem {

// Develops shirring: a left click that the shirring command accepts opens the dialog on its
// one side or its sides A and B, and OK pushes the command. With Alt held the tool works in
// digitized mode and asks for the measure added to each side. The tool keeps its mode and
// never stops itself.
class ToolShirring : public ToolBase
{
public:
    explicit ToolShirring(QString const& iconPath);

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;

private:
    QUndoCommand* developShirring(DocumentView* view, SelectionPtr const& selection);
    QUndoCommand* developDigitized(DocumentView* view, SelectionPtr const& selection);

    bool m_digitized;
};

} // namespace QorSystem
