#pragma once

#include "ToolGradeAxis.h"

namespace QorSystem {

// Mirrors the grading of a picked subject about an axis drawn in the view; with Alt a press
// asks for the axis instead.
class ToolGradeSymmetry : public ToolGradeAxis
{
public:
    explicit ToolGradeSymmetry(QString const& iconPath);

    QString toolTip() const override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolGradeAxis::mousePressEvent;
    void stop() override;

    void doSymmetry(GeoLine2D const& axis) { applyAxis(axis); }

protected:
    QUndoCommand* createCommand(DocumentPatPtr const& document, boost::shared_ptr<GradingManipulator> const& manipulator,
                                double angle) const override;

private:
    void pressWithOption(DocumentView* view, QMouseEvent const* event);

    bool m_option;
};

} // namespace QorSystem
