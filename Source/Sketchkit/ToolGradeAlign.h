#pragma once

#include "ToolGradeAxis.h"

namespace QorSystem {

// Aligns the grading of a picked subject to an axis drawn in the view.
class ToolGradeAlign : public ToolGradeAxis
{
public:
    explicit ToolGradeAlign(QString const& iconPath);

    QString toolTip() const override;
    void activeCursor(QCursor& cursor) const override;

    void doAlign(GeoLine2D const& axis) { applyAxis(axis); }

protected:
    QUndoCommand* createCommand(DocumentPatPtr const& document, boost::shared_ptr<GradingManipulator> const& manipulator,
                                double angle) const override;
};

} // namespace QorSystem
