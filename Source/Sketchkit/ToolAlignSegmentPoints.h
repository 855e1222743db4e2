#pragma once

#include "ToolBase.h"

class QGraphicsLineItem;

namespace QorSystem {

// Aligns points onto a drawn line: a dashed band from a snapped start; at its end the points
// picked there move onto the line through its two ends.
class ToolAlignSegmentPoints : public ToolBase
{
public:
    explicit ToolAlignSegmentPoints(QString const& iconPath);

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;

    // Aligns the points picked at `end` onto the band's line.
    void doAlignment(DocumentView* view, GeoPoint2D const& end);

private:
    void startBand(GeoPoint2D const& start);

    DocumentScene* m_scene;
    QGraphicsLineItem* m_band;
};

} // namespace QorSystem
