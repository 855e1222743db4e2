#pragma once

#include "ToolBase.h"

namespace QorSystem {

// Gives seams an allowance: a click on a seam that the seam allowance command accepts opens
// "Seam Characteristics" while the seam's sides are numbered in the view. The tool has no
// states and never stops itself.
class ToolSeam : public ToolBase
{
public:
    explicit ToolSeam(QString const& iconPath);

    QString toolTip() const override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    std::vector<Qt::Key> shortcut() const override;
};

} // namespace QorSystem
