#pragma once

#include "ToolBase.h"

#include <QorCore/QListEx.h>
#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/PatternSelection.h>
#include <Shapebase/PiecePat.h>

#include <QGraphicsPathItem>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRubberBand>

#include <boost/shared_ptr.hpp>

namespace QorSystem {

class DocumentScene;
class InteractiveTransformer;
class TextIconItem;

// The zone selection's band, on the view.
class SelectRubberBand : public QRubberBand
{
public:
    explicit SelectRubberBand(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The cutting lasso as drawn: an open polyline through the lasso's corners.
class PathItem : public QGraphicsPathItem
{
public:
    PathItem();
    // An empty list keeps the path as it is.
    void updatePath(QList<GeoPoint2D> const& points);
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;
};

// The style piece whose own scene item is the top-most item at a scene position, or empty.
// A null view breaks the caller's assumption and throws AssertionError.
PiecePatPtr getPieceFromScenePos(DocumentView* view, QPointF const& position);

// The pointer: a click selects what lies under it (Shift adds, Alt selects the piece as a
// group), a press on empty space opens a zone band, a drag that starts on something moves
// the selection (one undoable command), and a double click on a style piece starts a
// cutting lasso whose right click asks the active document window to make the piece.
class ToolSelect : public ToolBase
{
public:
    explicit ToolSelect(QString const& iconPath);
    ~ToolSelect() override;

    QString toolTip() const override;
    std::vector<Qt::Key> hotkey() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseDoubleClickEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;
    bool running() const override;

private:
    void leftPress(DocumentView* view, QMouseEvent* event);
    void rightPress(DocumentView* view, QMouseEvent* event);
    void pressOnNothing(DocumentView* view, QMouseEvent* event);
    void pressOnSomething(QMouseEvent* event);
    void rememberScene(DocumentView* view);
    bool pressTextIcon(DocumentView* view, QPoint const& pos);
    void releaseTextIcon();
    void moveSelection(DocumentView* view, QMouseEvent* event);
    void applyPosition(GeoPoint2D const& position);
    GeoPoint2D shiftConstrained(GeoPoint2D const& position) const;
    void finishZone(DocumentView* view, QMouseEvent* event);
    void addLassoPoint(GeoPoint2D const& position);
    void requestPiece();
    DocumentPatPtr sceneDocument() const;

    PatternSelectionPtr m_picked;
    TextIconItem* m_pressedTextIcon;
    bool m_buttonHeld;
    bool m_shiftHeld;
    QPoint m_pressPosition;
    GeoPoint2D m_startPoint;
    GeoPoint2D m_currentPoint;
    GeoPoint2D m_lastPoint;
    GeoPoint2D m_totalOffset;
    SelectRubberBand* m_rubberBand;
    DocumentScene* m_scene;
    boost::shared_ptr<InteractiveTransformer> m_transformer;
    QListEx<GeoPoint2D> m_lassoPoints;
    bool m_lassoMode;
    PathItem* m_lassoItem;
    PiecePatPtr m_cutPiece;
    QListEx<PatternSelection::SelectionRegion> m_cutRegions;
};

} // namespace QorSystem
