#pragma once

#include "ToolBase.h"

#include <QorGeo/GeoPoint2D.h>

#include <QPointer>

#include <boost/shared_ptr.hpp>

class QGraphicsLineItem;
class QMouseEvent;

namespace QorSystem {

class DocumentScene;
class GradingManipulator;
class GraphicsAngleItem;

// Turns the grading of a picked subject by an angle shown in the view: the first click picks
// the subject and fixes the pivot, the second press fixes the base point, the drag turns a
// line about the pivot and the release turns the grading by the angle. With Alt a dialog
// offers 45°, 90° or a typed angle instead.
class ToolGradeRotate : public ToolBase
{
public:
    explicit ToolGradeRotate(QString const& iconPath);
    ~ToolGradeRotate() override;

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;

    // The click position for a turn from the base direction: snapped, or with Shift at the
    // view's angle step from the base direction.
    GeoPoint2D adjustedClickPos(DocumentView* view, QMouseEvent const* event, GeoPoint2D const& pivot,
                                double baseAngle) const;
    void doInteractive(DocumentView* view, QMouseEvent const* event);
    void doRotate(GeoPoint2D const& pivot, double angle);

private:
    bool activate(DocumentView* view, QMouseEvent const* event);
    void pressPivot(DocumentView* view, QMouseEvent const* event);
    void pressBase(DocumentView* view, QMouseEvent const* event);
    void pressWithOption(DocumentView* view, QMouseEvent const* event);
    void deleteItems();

    QPointer<DocumentScene> m_scene;
    QGraphicsLineItem* m_lineBase;
    QGraphicsLineItem* m_lineRotate;
    GraphicsAngleItem* m_arc;
    bool m_option;
    boost::shared_ptr<GradingManipulator> m_manipulator;
};

} // namespace QorSystem
