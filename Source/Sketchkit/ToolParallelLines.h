#pragma once

#include "ToolBase.h"

#include <QorCore/QListEx.h>
#include <Shapeview/ParallelLinesCommand.h>

class QGraphicsPathItem;

namespace QorSystem {

class CDbPointQOR;

// Draws lines parallel to a line of the pattern: by dragging a shadow to the distance, or
// through a dialog, as the command's click check decides.
class ToolParallelLines : public ToolBase
{
public:
    explicit ToolParallelLines(QString const& iconPath);
    ~ToolParallelLines() override;

    QString toolTip() const override;
    std::vector<Qt::Key> shortcut() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;

private:
    // The nearest distance to the point, in whole grid steps while grid snapping is on.
    double distanceTo(GeoPoint2D const& point) const;
    void finishDrag(DocumentView* view, QPoint const& pos);
    void runDialog(DocumentView* view, bool flag2, bool flag3, QListEx<GeoPoint2D> const& marks);
    void deleteShadow();

    bool m_optionMode;
    bool m_dragging;
    bool m_lineFlag;
    ParallelLinesCommand::LineDataPtr m_lineData;
    QGraphicsPathItem* m_shadow;
    QListEx<CDbPointQOR*> m_points;
    ParallelLinesCommand::Param m_parameters;
};

} // namespace QorSystem
