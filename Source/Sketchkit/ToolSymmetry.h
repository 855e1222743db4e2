#pragma once

#include "ToolBase.h"

#include <QorGeo/GeoLine2D.h>
#include <QorGeo/GeoPoint2D.h>

#include <QLineF>
#include <QPointer>

#include <boost/shared_ptr.hpp>

class QGraphicsLineItem;
class QMouseEvent;

namespace QorSystem {

class DocumentScene;
class InteractiveTransformer;

// Mirrors the scene's selection about an axis the user draws: a press on the first point and
// a drag, or a click, a move and a second click. The selection follows live while the axis
// end moves and the release pushes one command. With Alt a press asks for the axis instead.
class ToolSymmetry : public ToolBase
{
public:
    explicit ToolSymmetry(QString const& iconPath);
    ~ToolSymmetry() override;

    QString toolTip() const override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) override;
    void stop() override;

    void doInteractive(DocumentView* view, QMouseEvent const* event);
    void doSymmetry(GeoLine2D const& axis);

private:
    void pressFirstPoint(DocumentView* view, QMouseEvent const* event);
    void pressWithOption(DocumentView* view, QMouseEvent const* event);
    // The axis end for the mouse position: at a rounded angle with Shift, else snapped and,
    // with grid snapping, kept at whole grid steps of chord on the reference axis's circle.
    GeoPoint2D axisEnd(DocumentView* view, QMouseEvent const* event, GeoPoint2D const& first) const;
    void startTransformer(GeoPoint2D const& first, GeoPoint2D const& direction);

    QPointer<DocumentScene> m_scene;
    QGraphicsLineItem* m_line;
    int m_clicks;
    bool m_clicked;
    bool m_option;
    QLineF m_reference;
    boost::shared_ptr<InteractiveTransformer> m_transformer;
};

} // namespace QorSystem
