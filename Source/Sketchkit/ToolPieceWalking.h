#pragma once

#include "ToolBase.h"

#include <Shapebase/PatternSelection.h>
#include <Shapeview/SegmentLengthCommand.h>

#include <QLineF>
#include <QObject>
#include <QPointF>

#include <boost/scoped_ptr.hpp>
#include <boost/shared_ptr.hpp>

class QGraphicsItem;
class QParallelAnimationGroup;

namespace QorSystem {

class DocumentView;
class PieceWalkingDialog;

// Lets property animations move, turn and show one graphics item.
class ItemWithProperty : public QObject
{
    Q_OBJECT
    // From the position to the transform origin point.
    Q_PROPERTY(QLineF offset READ offset WRITE setOffset)
    Q_PROPERTY(QPointF pos READ pos WRITE setPos)
    Q_PROPERTY(double rotation READ rotation WRITE setRotation)
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible)
public:
    // With `owned`, the item is deleted with this object.
    ItemWithProperty(QGraphicsItem* item, bool owned);
    ~ItemWithProperty() override;

    QLineF offset() const;
    void setOffset(QLineF const& line);
    QPointF pos() const;
    void setPos(QPointF const& pos);
    double rotation() const;
    void setRotation(double degrees);
    bool isVisible() const;
    void setVisible(bool visible);

    // Back to the untransformed place.
    void reset();

private:
    bool m_owned;
    QGraphicsItem* m_item;
};

// Walks piece B along piece A: path A on one piece, path B on another (with Alt, size by
// size); B moves and turns so that its point on path B follows path A step by step. Then a
// dialog adjusts both lengths and may leave B where the walk brought it.
class ToolPieceWalking : public ToolBase
{
    Q_OBJECT
public:
    explicit ToolPieceWalking(QString const& iconPath);
    ~ToolPieceWalking() override;

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;
    bool running() const override;
    std::vector<Qt::Key> shortcut() const override;

private slots:
    void onWalkingFinished();

private:
    typedef SegmentLengthCommand::DigitizedPath Path;

    void chooseA(DocumentView* view, QPoint const& pos, PatternSelectionPtr const& selection);
    void startWalk(DocumentView* view, PatternSelectionPtr const& selection);
    void walk(Path const& pathA, Path const& pathB);
    // The commands the accepted dialog asks for, A's first; B's carries the walk's placement
    // unless the piece goes back.
    QList<QUndoCommand*> plainCommands(DocumentPatPtr const& document, PieceWalkingDialog const& dialog);
    QList<QUndoCommand*> gradedCommands(DocumentPatPtr const& document, PieceWalkingDialog const& dialog);
    // Gives the command's piece the walk's placement; false without a piece.
    bool place(QorUndoCommand* command) const;
    void deleteLabels();

    DocumentView* m_view;
    PatternSelectionPtr m_selectionA;
    PatternSelectionPtr m_selectionB;
    boost::scoped_ptr<ItemWithProperty> m_walker;
    boost::scoped_ptr<ItemWithProperty> m_marker;
    QParallelAnimationGroup* m_animations;
    bool m_savedDecoration;
    bool m_decorationSaved;
    bool m_graded;
    bool m_altHeld;
    double m_lengthA;
    double m_lengthB;
    bool m_locked[2];
    QGraphicsItem* m_labelA;
    QGraphicsItem* m_labelB;
    bool m_running;
    // The walk's final placement of B, and the segment data of a graded walk.
    QLineF m_finalOffset;
    double m_finalAngle;
    boost::shared_ptr<SegmentLengthCommand::SegmentData> m_dataA;
    boost::shared_ptr<SegmentLengthCommand::SegmentData> m_dataB;
    SegmentLengthCommand::ModifyFunction m_modifyA;
    SegmentLengthCommand::ModifyFunction m_modifyB;
    QListEx<double> m_lengthsA;
    QListEx<double> m_lengthsB;
    // A command of the accepted walk leaves B where the walk took it.
    bool m_placed;
};

} // namespace QorSystem
