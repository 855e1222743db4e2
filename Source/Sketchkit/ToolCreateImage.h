#pragma once

#include "ToolBase.h"

#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/PatternSelection.h>

#include <QPoint>

#include <boost/shared_ptr.hpp>

class QMouseEvent;

namespace QorSystem {

class CreateCurveHelper;
class CreateImageHelper;
class InteractiveTransformer;
class QorUndoCommand;

// Builds and edits image pieces. Clicks on ordinary pieces collect an image creation that a
// press with another button commits as one command; on an image piece a press on a point
// drags the point and a press on a line or a contour moves it, each change made at once
// without going to the undo stack.
class ToolCreateImage : public ToolBase
{
public:
    // The flag plays no part.
    ToolCreateImage(bool flag, QString const& iconPath);
    ~ToolCreateImage() override;

    QString toolTip() const override;
    void activeCursor(QCursor& cursor) const override;
    // The state word: 1 after a press with another button found no creation under way, 0
    // after one committed it.
    void* getData() override;
    bool onKeyChanged(bool pressed, unsigned key) override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) override;
    void stop() override;

private:
    void commitImage(DocumentView* view);
    void pressOrdinaryPiece(DocumentView* view, QMouseEvent* event);
    void pressPoint(DocumentView* view, QMouseEvent* event);
    void pressToMove(DocumentView* view, QMouseEvent* event);
    void dragPoint(DocumentView* view, QMouseEvent* event);
    void moveSelection(DocumentView* view, QMouseEvent* event);
    // Rounds the angle from the start point with Shift held.
    GeoPoint2D constrained(GeoPoint2D const& point) const;
    void applyPoint(GeoPoint2D const& point, bool feedTransformer);
    void runAtOnce(QorUndoCommand* command);

    int m_state;
    bool m_notImage;
    boost::shared_ptr<CreateImageHelper> m_imageHelper;
    DocumentView* m_view;
    boost::shared_ptr<CreateCurveHelper> m_curveHelper;
    GeoPoint2D m_dragPoint;
    PatternSelectionPtr m_pick;
    bool m_moving;
    bool m_shiftHeld;
    QPoint m_pressPosition;
    GeoPoint2D m_startPoint;
    GeoPoint2D m_rawPoint;
    GeoPoint2D m_appliedPoint;
    GeoPoint2D m_totalOffset;
    boost::shared_ptr<InteractiveTransformer> m_transformer;
};

} // namespace QorSystem
