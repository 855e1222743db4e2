#pragma once

#include "ToolBase.h"

#include <Shapebase/DocumentPat.h>
#include <Shapebase/Selection.h>

namespace QorSystem {

// Changes a clicked segment's angle, to a new angle or by an opening of its end; with Alt
// held, slashes and spreads the piece there.
class ToolSegmentAngle : public ToolBase
{
public:
    explicit ToolSegmentAngle(QString const& iconPath);

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;

private:
    static void slashAndSpread(DocumentView* view, DocumentPatPtr const& document, SelectionPtr const& selection);
    static void changeAngle(DocumentView* view, DocumentPatPtr const& document, SelectionPtr const& selection);

    bool m_optionMode;
};

} // namespace QorSystem
