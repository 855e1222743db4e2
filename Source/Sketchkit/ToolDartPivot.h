#pragma once

#include "ToolBase.h"

#include <Shapeview/DartPivotCommand.h>

#include <boost/shared_ptr.hpp>

namespace QorSystem {

// Pivots part of a dart: the clicks that the pivot command accepts, then a dialog for the
// amount (a percentage, or a length bounded by the dart's width) and whether the pivot keeps
// its grading. The tool stops after the dialog.
class ToolDartPivot : public ToolBase
{
public:
    explicit ToolDartPivot(QString const& iconPath);
    ~ToolDartPivot() override;

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;

private:
    int m_state;
    boost::shared_ptr<DartPivotCommand::PivotData> m_pivotData;
};

} // namespace QorSystem
