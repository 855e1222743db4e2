#pragma once

#include "ToolBase.h"

#include <QorGeo/GeoLine2D.h>

namespace QorSystem {

// Aligns points with a pivot along an axis: the first snapped click sets the pivot, each
// later click moves the clicked point onto the axis through it. Shift keeps the pivot.
class ToolAlignPoints : public ToolBase
{
public:
    ToolAlignPoints(GeoLine2D const& axis, QString const& iconPath);

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;

private:
    void align(DocumentView* view, QMouseEvent* event);

    DocumentScene* m_scene;
    GeoLine2D m_axis;
    bool m_keepPivot;
};

} // namespace QorSystem
