#pragma once

#include "ToolBase.h"

#include <QorConjoin/CurvePat.h>
#include <QorGeo/GeoPoint2D.h>

#include <QGraphicsPathItem>
#include <QPoint>
#include <QPointer>

#include <boost/shared_ptr.hpp>

#include <vector>

namespace QorSystem {

class CreateCurveHelper;
class DocumentScene;
class InteractiveTransformer;
class PatternSelection;
class QorUndoCommand;

// Draws a curve from three clicks (start, a point on the way, end) with a preview that
// follows the mouse; a right click ends a curve of two points. A first press edits what lies
// under it instead: dragging a picked point moves it, dragging a curve reshapes it, and a
// press with Alt moves the picked selection by an offset typed in the "Move" dialog.
class ToolCreateCurve : public ToolBase
{
public:
    // The preview: the path of a curve computed from the clicked points.
    class NurbsItem : public QGraphicsPathItem
    {
    public:
        NurbsItem() {}
        CurvePat& curve() { return m_curve; }
        CurvePat const& curve() const { return m_curve; }
        // Takes the curve's path.
        void updatePath();
        void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

    private:
        CurvePat m_curve;
    };

    explicit ToolCreateCurve(QString const& iconPath);
    ~ToolCreateCurve() override;

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    std::vector<Qt::Key> shortcut() const override;
    // The state word: 1 until a stop creates a curve, which sets it to 0.
    void* getData() override { return &m_state; }

private:
    void leftPress(DocumentView* view, QMouseEvent* event);
    void moveByDialog(DocumentView* view);
    void pointDrag(QMouseEvent* event);
    void reshapingDrag(DocumentView* view, QMouseEvent* event);
    void previewMove(DocumentView* view, QMouseEvent* event);
    void ensurePreview();
    void computePreview(std::vector<GeoPoint2D> const& points);
    void finishPreview();
    void deletePreview();
    boost::shared_ptr<PatternSelection> pickAtPress() const;
    double tolerance() const;
    void push(QorUndoCommand* command) const;

    int m_state;
    // The view of the presses that collect the points (guarded: the view may close).
    QPointer<DocumentView> m_view;
    boost::shared_ptr<CreateCurveHelper> m_reshaper;
    GeoPoint2D m_reshapingPoint;
    NurbsItem* m_preview;
    std::vector<GeoPoint2D> m_points;
    bool m_firstPress;
    QPoint m_pressPosition;
    GeoPoint2D m_dragStart;
    GeoPoint2D m_dragLast;
    GeoPoint2D m_dragTotal;
    boost::shared_ptr<PatternSelection> m_selection;
    boost::shared_ptr<InteractiveTransformer> m_transformer;
    QPointer<DocumentScene> m_scene;
    int m_pressState;
    int m_moveMode;
    // The scene the preview lives on: the preview goes with it when it is destroyed.
    QPointer<DocumentScene> m_previewScene;
};

} // namespace QorSystem
