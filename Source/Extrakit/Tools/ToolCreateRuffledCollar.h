#pragma once

#include "QorStCollarPat.h"
#include "ToolBase.h"

#include <QorGeo/GeoPoint2D.h>

#include <QGraphicsItem>

namespace QorSystem {

class CreateRuffledCollarCommand;
class DocumentScene;

// Draws a ruffle: a left press asks for length, height and gap and builds the band around
// the snapped press point as one undoable command.
class ToolCreateRuffledCollar : public ToolBase
{
public:
    // Carries the computed band from the dialog to the command; never added to a scene.
    class RuffledCollarItem : public QGraphicsItem
    {
    public:
        RuffledCollarItem() {}
        CollarObjectPat& band() { return m_band; }
        QRectF boundingRect() const override;
        void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

    private:
        CollarObjectPat m_band;
    };

    explicit ToolCreateRuffledCollar(QString const& iconPath);
    ~ToolCreateRuffledCollar() override;

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;

    // Shows the piece the command added or changed, when there is one.
    static void showPiece(DocumentScene& scene, CreateRuffledCollarCommand const& command);

    // The tolerance handed to the command for joining the band's ends.
    static constexpr double kJoinTolerance = 0.07;

private:
    RuffledCollarItem* m_bandItem;
    DocumentView* m_view;
    GeoPoint2D m_origin;
};

} // namespace QorSystem
