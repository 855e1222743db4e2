#pragma once

#include "ToolBase.h"

#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/PiecePat.h>

class QGraphicsLineItem;

namespace QorSystem {

// Builds a polygon piece vertex by vertex: every left press adds a vertex as its own undo
// command, so the piece grows in the document while it is drawn; Return or Enter ends it.
// Only the first vertex snaps to the pattern; Shift rounds the direction from the last
// vertex, and grid snapping steps each vertex from the last grid-stepped one.
class ToolCreatePolygon : public ToolBase
{
public:
    explicit ToolCreatePolygon(QString const& iconPath);
    ~ToolCreatePolygon() override;

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;

    // Creates the polygon piece with its first vertex.
    void startPolygon(GeoPoint2D const& p);
    // Adds the next vertex to the polygon piece.
    void nextVertex(GeoPoint2D const& p);

private:
    bool drawing() const { return m_rubberBand != nullptr; }
    GeoPoint2D vertexPosition(DocumentView* view, QMouseEvent* event, bool pressed);
    QGraphicsLineItem* newLine(Qt::PenStyle style) const;
    void addVertexLines(GeoPoint2D const& p);

    DocumentScene* m_scene;
    QGraphicsLineItem* m_rubberBand;  // from the last vertex to the mouse
    QGraphicsLineItem* m_closingLine; // from the first vertex to the mouse, from the second vertex on
    PiecePatPtr m_piece;
    GeoPoint2D m_gridReference; // the vertex grid stepping counts from
};

} // namespace QorSystem
