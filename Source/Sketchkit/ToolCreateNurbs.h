#pragma once

#include "ToolBase.h"

#include <QorConjoin/CurvePat.h>
#include <QorGeo/GeoPoint2D.h>

#include <QGraphicsItem>
#include <QPointer>

#include <vector>

namespace QorSystem {

class CreateNurbsCommand;
class DocumentScene;

// Draws a smooth curve through any number of clicked points: each left click adds a
// snapped point, a preview follows the mouse from two points on, and a right click (or any
// stop) makes the curve from two or more points.
class ToolCreateNurbs : public ToolBase
{
public:
    // The preview: the computed points of a curve, joined by straight lines.
    class NurbsItem : public QGraphicsItem
    {
    public:
        NurbsItem() {}
        CurvePat& curve() { return m_curve; }
        CurvePat const& curve() const { return m_curve; }
        using QGraphicsItem::prepareGeometryChange;
        QRectF boundingRect() const override;
        void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

    private:
        CurvePat m_curve;
    };

    explicit ToolCreateNurbs(QString const& iconPath);
    ~ToolCreateNurbs() override;

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    // The state word: 1 after a right click, 0 once a stop made a curve.
    void* getData() override { return &m_state; }

    // Shows the piece the command modified.
    static void showPiece(DocumentScene& scene, CreateNurbsCommand const& command);

private:
    void updateCurve(std::vector<GeoPoint2D> const& points);
    void deletePreview();

    int m_state;
    std::vector<GeoPoint2D> m_points;
    // The scene and view of the presses (guarded: the view and its scene may close).
    QPointer<DocumentScene> m_scene;
    NurbsItem* m_preview;
    QPointer<DocumentView> m_view;
    // The scene the preview lives on: the preview goes with it when it is destroyed.
    QPointer<DocumentScene> m_previewScene;
};

} // namespace QorSystem
