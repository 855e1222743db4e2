/*
 * Adds a point either where the mouse is released or, with Alt held, at an offset typed into a
 * dialog. In the first way m_marker carries the state: the press creates it, moves reposition it,
 * and the release reads the point from it. The second way runs entirely inside the press. Both
 * build their command in pushPoint and finish in stop(), which clears the marker and the Alt mode.
 */
#include "ToolCreatePoint.h"

#include "Dialog/OffsetFields.h"
#include "Dialog/ui_CreatePoint.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorCore/QorCursor.h>
#include <QorCore/QorDialog.h>
#include <Shapebase/AddPointCommand.h>
#include <Shapebase/PatternSelection.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>

#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QMouseEvent>
#include <QPainter>
#include <QUndoStack>

#include <boost/assign/list_of.hpp>

namespace QorSystem {

namespace {
const unsigned kNoGridSnaps = 0xFFFEFFFFu;

// The marker: a square of 4 by 4 pixels at any zoom.
class RectItem : public QGraphicsRectItem
{
public:
    // Centred on its own origin, so setPos puts its middle on the point.
    RectItem() : QGraphicsRectItem(-2.0, -2.0, 4.0, 4.0) { setFlag(QGraphicsItem::ItemIgnoresTransformations); }
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override
    {
        painter->setRenderHint(QPainter::Antialiasing, false);
        QGraphicsRectItem::paint(painter, option, widget);
    }
};

// "Add Point": an offset as distances in X and Y, or as a distance with an angle from X.
class CreatePointDialog : public QorDialog, public Ui::CreatePoint
{
public:
    explicit CreatePointDialog(QWidget* parent) : QorDialog(parent)
    {
        setupUi(this);
        OffsetFields::setUp(this, *this);
    }
};

// Creates and pushes the command; answers the piece it changed or made.
PiecePatPtr pushPoint(DocumentView const* view, GeoPoint2D const& at, PiecePatPtr const& target)
{
    DocumentScene* scene = view->scene();
    DocumentPatPtr doc = boost::dynamic_pointer_cast<DocumentPat>(view->document());
    // The pick is taken at the final position, offset included; target names the piece when the
    // caller already knows it.
    AddPointCommand* command =
        AddPointCommand::create(doc, scene->pick(at, ToolBase::pickTolerance(view)), scene->currentSelection(), target);
    if (!command)
        return PiecePatPtr();
    doc->undoStack()->push(command);
    // Asked for after the push, which has run the command's redo.
    return command->modifiedPiece();
}

void show(DocumentView const* view, PiecePatPtr const& piece)
{
    if (piece)
        view->scene()->activatePiece(piece, true);
}

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolCreatePoint>("point", QStringLiteral(":/images/tool_point.png"));
} // namespace

ToolCreatePoint::ToolCreatePoint(QString const& iconPath) : ToolBase(iconPath), m_marker(nullptr), m_optionMode(false)
{
}

QString ToolCreatePoint::toolTip() const
{
    return QCoreApplication::translate("ToolCreatePoint", "Point");
}

std::vector<Qt::Key> ToolCreatePoint::shortcut() const
{
    return boost::assign::list_of(Qt::Key_Q);
}

void ToolCreatePoint::stop()
{
    // Deleting a graphics item also takes it out of its scene, and deleting null does nothing.
    delete m_marker;
    m_marker = nullptr;
    // An Alt key still held counts again only with its next key event.
    m_optionMode = false;
    ToolBase::stop();
}

void ToolCreatePoint::activeCursor(QCursor& cursor) const
{
    cursor = m_optionMode ? QorCursor::option() : QorCursor::ufo();
}

bool ToolCreatePoint::onKeyChanged(bool pressed, unsigned key)
{
    if (key != unsigned(Qt::Key_Alt))
        return false;
    m_optionMode = pressed;
    return true;
}

// Shown only where the position snapped to nothing: elsewhere the snap hint marks it.
void ToolCreatePoint::placeMarker(GeoPoint2D const& at, unsigned snapKind)
{
    m_marker->setPos(at.toQPointF());
    // A hidden marker still holds the position that the release reads.
    m_marker->setVisible(snapKind == 0);
}

void ToolCreatePoint::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Clears a marker whose release never came, before the pointer is overwritten.
    delete m_marker;
    m_marker = nullptr;
    if (m_optionMode) {
        askOffset(view, event);
        return;
    }
    SnapResult snap = snappedPoint(view, event->pos(), kAllSnaps);
    m_marker = new RectItem;
    view->scene()->addItem(m_marker);
    placeMarker(snap.first, snap.second);
    event->accept();
}

void ToolCreatePoint::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    SnapResult snap = snappedPoint(view, event->pos(), kAllSnaps);
    if (m_marker)
        placeMarker(snap.first, snap.second);
}

void ToolCreatePoint::mouseReleaseEvent(DocumentView* view, QMouseEvent* event)
{
    // After a press that opened the dialog there is no marker, so its release does nothing here.
    if (event->button() != Qt::LeftButton || !m_marker)
        return;
    // Uses the marker's place, not the event's, so the point lands where the last snap put it. It
    // must come before stop(), which deletes the marker.
    createPoint(view, GeoPoint2D(m_marker->scenePos()));
    stop();
    event->accept();
}

void ToolCreatePoint::askOffset(DocumentView* view, QMouseEvent* event)
{
    GeoPoint2D at = snappedPoint(view, event->pos(), kNoGridSnaps).first;
    {
        CreatePointDialog dialog(view);
        if (dialog.exec() == QDialog::Accepted)
            createPoint(view, at, OffsetFields::offsetOf(dialog));
    }
    stop();
    event->accept();
}

void ToolCreatePoint::createPoint(DocumentView const* view, GeoPoint2D const& point)
{
    show(view, pushPoint(view, point, PiecePatPtr()));
}

void ToolCreatePoint::createPoint(DocumentView const* view, GeoPoint2D const& point, GeoPoint2D const& offset)
{
    // The piece is looked up at the clicked point, because the shifted one may lie off it: a click
    // at (10, 5) with an offset of (2, -1) adds the point at (12, 4).
    PatternSelectionPtr clicked =
        boost::dynamic_pointer_cast<PatternSelection>(view->scene()->pick(point, ToolBase::pickTolerance(view)));
    if (!clicked)
        return;
    // A piece that was hit gets the point but is not activated. An empty pick acts like a plain
    // click at the shifted position, and a pick that is neither adds nothing.
    if (PiecePatPtr piece = clicked->piece())
        pushPoint(view, point + offset, piece);
    else if (clicked->isEmpty())
        show(view, pushPoint(view, point + offset, PiecePatPtr()));
}

} // namespace QorSystem
