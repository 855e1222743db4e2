#pragma once

#include "ToolBase.h"

#include <QorGeo/GeoPoint2D.h>

#include <QPointer>

#include <boost/shared_ptr.hpp>

class QGraphicsLineItem;
class QMouseEvent;

namespace QorSystem {

class DocumentScene;
class GraphicsAngleItem;
class InteractiveTransformer;

// Turns the scene's selection about a pivot: a click sets the pivot, a press on a base point
// and a drag turn the selection live (with an angle marker), and the release pushes one
// command. With Alt a press asks for the angle instead.
class ToolRotate : public ToolBase
{
public:
    explicit ToolRotate(QString const& iconPath);
    ~ToolRotate() override;

    QString toolTip() const override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) override;
    void stop() override;

    // The mouse position as a point of the rotation: with Shift at a rounded angle from
    // startAngle, else snapped, and while turning with grid snapping on the arm's circle at
    // whole grid steps of chord from the base point.
    GeoPoint2D adjustedClickPos(DocumentView* view, QMouseEvent const* event, GeoPoint2D const& pivot,
                                double startAngle) const;
    void doInteractive(DocumentView* view, QMouseEvent const* event);
    void doRotate(GeoPoint2D const& pivot, double angle);

private:
    void pressPivot(DocumentView* view, QMouseEvent const* event);
    void pressBase(DocumentView* view, QMouseEvent const* event);
    void pressWithOption(DocumentView* view, QMouseEvent const* event);
    GeoPoint2D pivot() const;
    void startTransformer(GeoPoint2D const& pivot);

    QPointer<DocumentScene> m_scene;
    QGraphicsLineItem* m_line_base;
    QGraphicsLineItem* m_line_rotate;
    GraphicsAngleItem* m_angleItem;
    bool m_option;
    boost::shared_ptr<InteractiveTransformer> m_transformer;
};

} // namespace QorSystem
