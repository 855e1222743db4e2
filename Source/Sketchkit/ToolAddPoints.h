#pragma once

#include "ToolBase.h"

#include <QorGeo/GeoLine2D.h>
#include <QorGeo/GeoRectangle.h>
#include <Shapebase/PiecePat.h>

class QGraphicsLineItem;

namespace QorSystem {

// Adds points to the one selected piece where a straight line crosses it. A press starts the
// line's direction and the next press fixes it; the release after that hands the line through
// the pointer to the command. With Alt held a click places a horizontal or vertical line at a
// distance asked in a dialog.
class ToolAddPoints : public ToolBase
{
public:
    explicit ToolAddPoints(QString const& iconPath);

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;

private:
    QListEx<PiecePatPtr> selectedPieces(DocumentView const* view) const;
    void startDirection(DocumentView* view, GeoPoint2D const& start);
    void fixDirection();
    double constrained(double angle) const;
    void showChord(GeoLine2D const& line);
    void askDistance(DocumentView* view, GeoPoint2D const& at, PiecePatPtr const& piece);
    static void addPoints(DocumentView const* view, PiecePatPtr const& piece, GeoLine2D const& line);

    DocumentScene* m_scene;
    QGraphicsLineItem* m_line;
    bool m_directionFixed;
    double m_angle;
    double m_measuredAngle;
    GeoPoint2D m_through;
    GeoRectangle m_bounds;
    bool m_shiftHeld;
    bool m_optionMode;
};

} // namespace QorSystem
