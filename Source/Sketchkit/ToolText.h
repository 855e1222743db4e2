#pragma once

#include "ToolBase.h"

namespace QorSystem {

// Puts texts on pieces: each left click asks the text command what lies there, opens the
// text dialog on that answer and, on OK, adds the text along the clicked segment or, free,
// at the click in the selected pieces. The tool stops after every dialog.
class ToolText : public ToolBase
{
public:
    explicit ToolText(QString const& iconPath);

    QString toolTip() const override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
};

} // namespace QorSystem
