#pragma once

#include "ToolBase.h"

#include <QorGeo/GeoLine2D.h>

namespace QorSystem {

// Turns the selected pieces so that a clicked direction lies along an axis: the first snapped
// click sets the pivot, the second gives the direction from it.
class ToolOrient : public ToolBase
{
public:
    ToolOrient(GeoLine2D const& axis, QString const& iconPath);

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;

private:
    void orient(GeoPoint2D const& point);

    DocumentScene* m_scene;
    GeoLine2D m_axis;
};

} // namespace QorSystem
