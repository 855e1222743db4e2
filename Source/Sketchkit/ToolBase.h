#pragma once

#include <QorCore/AbstractTool.h>
#include <QorCore/QListEx.h>
#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/Selection.h>

#include <QGraphicsRectItem>
#include <QString>

#include <string>
#include <utility>
#include <vector>

class QUndoCommand;

class QDialog;
class QPoint;

namespace QorSystem {

class DocumentScene;

// Base of every interactive tool: do-nothing defaults of the tool interface and the
// services all tools share (snapping, pivot marker, auto-scroll, numbering, held keys).
class ToolBase : public AbstractTool
{
public:
    // The pivot marker: a small square that keeps its size in pixels.
    class PointPivotItem : public QGraphicsRectItem
    {
    public:
        PointPivotItem();
        void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;
    };

    typedef std::pair<GeoPoint2D, unsigned> SnapResult;

    explicit ToolBase(QString const& iconPath);
    ~ToolBase() override;

    std::string id() const override;
    QString iconPath() const override;
    QString toolTip() const override;
    std::vector<Qt::Key> hotkey() const override;
    void start() override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using AbstractTool::mousePressEvent;
    void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseDoubleClickEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;
    bool wheelEvent(DocumentView* view, QWheelEvent* event) override;
    bool running() const override;
    bool checkable() override;
    std::vector<Qt::Key> shortcut() const override;

    void setId(std::string const& id);

    void createPivot(DocumentScene* scene, GeoPoint2D const& point);
    void deletePivot();
    GeoPoint2D pivotPos() const;
    bool hasPivot() const { return m_pivot != nullptr; }

    static bool keyPressed(unsigned key);
    // The pick tolerance in centimetres: the view's snap zone over its scale.
    static double pickTolerance(DocumentView const* view);
    // Pushes the command on the undo stack of the view's pattern document; nothing for null.
    static void pushToUndoStack(DocumentView* view, QUndoCommand* command);
    // The cursor of a tool counting clicks: cross after the first, target after the second,
    // else option or ufo as the option mode says.
    static QCursor clickCursor(int state, bool optionMode);
    // Scrolls the view by the pointer's overshoot past its edges; answers whether it did.
    bool ensureVisible(DocumentView* view, QMouseEvent* event, QPoint* steps) const;

    // Runs the dialog modally while the points are numbered in the view.
    static int numberAndExec(DocumentView* view, QListEx<GeoPoint2D> const& points, bool flag, QDialog& dialog);
    static int numberAndExec(DocumentView* view, QListEx<std::pair<GeoPoint2D, int> > const& points, bool flag,
                             QDialog& dialog);

    // The snapped scene point for a view position and the snap kinds that applied.
    static SnapResult snappedPoint(DocumentView* view, QPoint const& pos, GeoPoint2D const& reference, unsigned mask);
    static SnapResult snappedPoint(DocumentView* view, QPoint const& pos, unsigned mask);
    // The pick at the point the position snaps onto (snap kind 1 of the mask 0x1, a point or
    // a point of a segment), with that point in `at`; null when it snaps onto nothing.
    static SelectionPtr pickOntoPoint(DocumentView* view, QPoint const& pos, GeoPoint2D* at = nullptr);

    // Snap bits read here.
    static const unsigned kGridSnapBit = 0x10000;
    static const unsigned kReferenceSnapBit = 0x100;

private:
    std::string m_id;
    QString m_iconPath;
    PointPivotItem* m_pivot;
};

} // namespace QorSystem
