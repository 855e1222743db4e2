#pragma once

#include "ToolBase.h"

#include <QorGeo/GeoLine2D.h>
#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/DocumentPat.h>

#include <QPointer>

#include <boost/shared_ptr.hpp>

class QGraphicsLineItem;
class QMouseEvent;
class QUndoCommand;

namespace QorSystem {

class DocumentScene;
class GradingManipulator;

// The grading tools that take a direction from an axis the user draws: the first left click
// picks the subject and starts the axis at the snapped point; the axis end follows the mouse
// while the button stays down or, after a release, until a second click; the release that
// ends the axis hands its angle to the tool's command.
class ToolGradeAxis : public ToolBase
{
public:
    ~ToolGradeAxis() override;

    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;

    void doInteractive(DocumentView* view, QMouseEvent const* event);

protected:
    // `context` translates the tool's texts.
    ToolGradeAxis(QString const& iconPath, char const* context);

    // The tool's command for the subject and the axis angle, or null.
    virtual QUndoCommand* createCommand(DocumentPatPtr const& document, boost::shared_ptr<GradingManipulator> const& manipulator,
                                        double angle) const = 0;
    // Pushes the command for an axis on the document of the stored scene.
    void applyAxis(GeoLine2D const& axis);
    // A new manipulator activated on the pick at the event; false (and none held) without one.
    bool activate(DocumentView* view, QMouseEvent const* event);
    bool isDrawingAxis() const { return m_line != nullptr; }
    QGraphicsLineItem const* axisLine() const { return m_line; }
    DocumentScene* storedScene() const;
    void setStoredScene(DocumentScene* scene);
    void updateValues(GeoPoint2D const& direction) const;

private:
    void pressFirst(DocumentView* view, QMouseEvent const* event);

    char const* m_context;
    QPointer<DocumentScene> m_scene;
    QGraphicsLineItem* m_line;
    int m_state;
    bool m_released;
    boost::shared_ptr<GradingManipulator> m_manipulator;
};

} // namespace QorSystem
