#pragma once

#include "ToolBase.h"

#include <QorGeo/GeoPoint2D.h>

#include <boost/shared_ptr.hpp>

class QMouseEvent;

namespace QorSystem {

class GradingManipulator;

// Changes the grading of a graded point by dragging it: a first click picks the subject, a
// press on one of its points starts a drag and the release makes one command. A quick still
// click drops the subject; a slow one leaves the point on the mouse until a later release.
class ToolGradeManip : public ToolBase
{
public:
    explicit ToolGradeManip(QString const& iconPath);
    ~ToolGradeManip() override;

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;

private:
    boost::shared_ptr<GradingManipulator> m_manipulator;
    bool m_translating;
    GeoPoint2D m_current;
    GeoPoint2D m_start;
    double m_pressTime; // seconds on the tools' clock
};

} // namespace QorSystem
