#pragma once

#include "ToolBase.h"

class QMouseEvent;

namespace QorSystem {

// Grades a picked contour run in parallel, at a distance per size typed in a table.
class ToolGradeParallel : public ToolBase
{
public:
    explicit ToolGradeParallel(QString const& iconPath);

    QString toolTip() const override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
};

} // namespace QorSystem
