/*
 * Declares a tool whose own state is a single flag, read at each press to choose between two
 * private dialog routes.
 */
#pragma once

#include "ToolBase.h"

#include <Shapebase/DocumentPat.h>
#include <Shapebase/Selection.h>

namespace QorSystem {

// Changes a segment's length through a dialog; with Alt held, size by size.
class ToolSegmentLength : public ToolBase
{
public:
    explicit ToolSegmentLength(QString const& iconPath);

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;
    std::vector<Qt::Key> shortcut() const override;

private:
    // length is the present one, shown as the start value; with locked set the dialog opens but no
    // command follows.
    void changeOneSize(DocumentView* view, DocumentPatPtr const& document, SelectionPtr const& selection, double length,
                       bool locked);
    void changeSizes(DocumentView* view, DocumentPatPtr const& document, SelectionPtr const& selection, bool locked);

    // True while Alt is held; stop resets it.
    bool m_optionMode;
};

} // namespace QorSystem
