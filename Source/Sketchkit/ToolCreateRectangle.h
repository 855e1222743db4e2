#pragma once

#include "ToolBase.h"

#include <QorGeo/GeoPoint2D.h>

#include <QGraphicsItem>
#include <QRectF>

namespace QorSystem {

class CreateRectCommand;

// Draws an axis-aligned rectangle: a press fixes a corner (the centre with Control), a
// release after a drag or a second press away from the first ends it; Shift makes it a
// square. With Alt held a press asks for the size in a dialog.
class ToolCreateRectangle : public ToolBase
{
public:
    // The preview rectangle, normalised, in scene centimetres.
    class RectItem : public QGraphicsItem
    {
    public:
        RectItem() {}
        QRectF const& rect() const { return m_rect; }
        void setRect(QRectF const& rect);
        QRectF boundingRect() const override;
        void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

    private:
        QRectF m_rect;
    };

    explicit ToolCreateRectangle(QString const& iconPath);

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;
    std::vector<Qt::Key> shortcut() const override;

    // The rectangle dragged from the press point to the current point: with grid stepping its
    // size is a whole number of grid steps, a square takes the larger side with each side's
    // own sign, and a centred one runs from press - offset to press + offset. Normalised.
    static QRectF dragRectangle(GeoPoint2D const& press, GeoPoint2D const& current, bool square, bool centred,
                                bool gridStepping);
    // Two points that count as one click: both coordinates differ by less than 0.0001.
    static bool sameClick(GeoPoint2D const& a, GeoPoint2D const& b);

private:
    bool dragging() const { return m_preview != nullptr; }
    void startDrag(DocumentView* view, QMouseEvent* event);
    void updatePreview(bool gridStepping);
    void createFromPreview();
    void askSize(DocumentView* view, QMouseEvent* event);
    CreateRectCommand* createFromDialog(DocumentView* view, GeoPoint2D const& at, bool internal, double width,
                                        double height, bool asPiece) const;

    DocumentScene* m_scene;
    RectItem* m_preview;
    GeoPoint2D m_pressPoint;
    GeoPoint2D m_currentPoint;
    bool m_square;
    bool m_centred;
    bool m_optionMode;
    bool m_rememberedSquare; // what releasing Shift gives back to the square flag
};

} // namespace QorSystem
