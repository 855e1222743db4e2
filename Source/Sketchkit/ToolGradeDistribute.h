#pragma once

#include "ToolBase.h"

#include <Shapeview/GradeDistributeCommand.h>

class QMouseEvent;

namespace QorSystem {

// Distributes the grading of a run of contour points: clicks on two points of a contour, or,
// with Alt held before the first click, one click on an edge, then the axes in a dialog.
class ToolGradeDistribute : public ToolBase
{
public:
    explicit ToolGradeDistribute(QString const& iconPath);
    ~ToolGradeDistribute() override;

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;

    bool hasData() const { return m_data != nullptr; }
    bool isExpress() const { return m_express; }

private:
    GradeDistributeCommand::DataPtr m_data;
    bool m_express;
};

} // namespace QorSystem
