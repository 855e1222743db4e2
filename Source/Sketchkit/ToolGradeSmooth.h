#pragma once

#include "ToolBase.h"

class QMouseEvent;

namespace QorSystem {

// Smooths the grading of a picked contour run, as a dialog chooses.
class ToolGradeSmooth : public ToolBase
{
public:
    explicit ToolGradeSmooth(QString const& iconPath);

    QString toolTip() const override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
};

} // namespace QorSystem
