/*
 * Draws a rectangle by dragging or by two clicks, or takes its size from a dialog while Alt is
 * held. The preview item carries the state: it exists only during a drag, and its rectangle is
 * what createFromPreview() turns into a command. Moves and the Control and Shift keys feed the
 * same stored points and flags into dragRectangle(), which does the geometry. Both ways of
 * creating end in pushCommand(), and stop() then clears the preview, so it has to run after the
 * command is made.
 */
#include "ToolCreateRectangle.h"

#include "Dialog/CreateRectDialog.h"
#include "GridStep.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorCore/AssertionError.h>
#include <QorCore/InfoBox.h>
#include <QorCore/Logger.h>
#include <QorCore/QorCursor.h>
#include <Shapebase/Selection.h>
#include <Shapeview/CreateRectCommand.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>

#include <QCoreApplication>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QRegExp>
#include <QUndoStack>

#include <boost/assign/list_of.hpp>

#include <algorithm>
#include <cmath>

namespace QorSystem {

namespace {
const unsigned kFieldWidth = 0x10000;
const unsigned kFieldHeight = 0x20000;
const double kZero = 1e-12;
const double kClickTolerance = 0.0001;

// The platform's name of a modifier key, without separators.
QString G_KeyToString(Qt::KeyboardModifier modifier)
{
    // A lone modifier comes out with its joining sign, such as "Ctrl+"; removing the sign leaves
    // "Ctrl" for the hint text.
    return QKeySequence(int(modifier))
        .toString(QKeySequence::NativeText)
        .replace(QRegExp(QStringLiteral("\\+|\\-"), Qt::CaseSensitive, QRegExp::RegExp), QString());
}

// Shows the piece the command changed.
void G_ActivateView(DocumentScene& scene, CreateRectCommand const& command)
{
    PiecePatPtr piece = command.modifiedPiece();
    if (piece)
        scene.activatePiece(piece, true);
}

// Accepts a null command and then does nothing. push() runs the command and gives the undo stack
// ownership, so the changed piece is asked for only after it.
void pushCommand(DocumentPtr const& document, DocumentScene& scene, CreateRectCommand* command)
{
    if (!command)
        return;
    boost::dynamic_pointer_cast<DocumentPat>(document)->undoStack()->push(command);
    G_ActivateView(scene, *command);
}

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolCreateRectangle>("rect", QStringLiteral(":/images/tool_rectangle.png"));
} // namespace

void ToolCreateRectangle::RectItem::setRect(QRectF const& rect)
{
    // Qt requires this call before the value behind boundingRect() changes; otherwise the scene's
    // index goes stale and old outlines can stay on screen.
    prepareGeometryChange();
    m_rect = rect.normalized();
}

QRectF ToolCreateRectangle::RectItem::boundingRect() const
{
    return m_rect;
}

void ToolCreateRectangle::RectItem::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    QColor color = DocumentScene::selectionColor();
    if (color.isValid()) {
        QPen pen = painter->pen();
        pen.setColor(color);
        painter->setPen(pen);
    }
    painter->drawRects(&m_rect, 1);
}

ToolCreateRectangle::ToolCreateRectangle(QString const& iconPath)
    : ToolBase(iconPath),
      m_scene(nullptr),
      m_preview(nullptr),
      m_square(false),
      m_centred(false),
      m_optionMode(false),
      m_rememberedSquare(false)
{
}

QString ToolCreateRectangle::toolTip() const
{
    return QCoreApplication::translate("ToolCreateRectangle", "Rectangle");
}

std::vector<Qt::Key> ToolCreateRectangle::shortcut() const
{
    return boost::assign::list_of(Qt::Key_T);
}

void ToolCreateRectangle::activeCursor(QCursor& cursor) const
{
    if (m_optionMode)
        cursor = QorCursor::option();
    else if (dragging())
        cursor = QorCursor::cross();
    else
        cursor = QorCursor::ufo();
}

bool ToolCreateRectangle::sameClick(GeoPoint2D const& a, GeoPoint2D const& b)
{
    return std::fabs(a.x() - b.x()) < kClickTolerance && std::fabs(a.y() - b.y()) < kClickTolerance;
}

// Traced for press (2, 3) and current (5, 1) without grid: d is (3, -2) and the result spans (2,
// 1) to (5, 3). As a square d becomes (3, -3), giving (2, 0) to (5, 3). Centred as well, the
// corners are (-1, 6) and (5, 0), so the size doubles to 6 by 6. An offset of exactly 0 on one
// axis grows in the positive direction.
QRectF ToolCreateRectangle::dragRectangle(GeoPoint2D const& press, GeoPoint2D const& current, bool square,
                                          bool centred, bool gridStepping)
{
    GeoPoint2D d = current - press;
    if (gridStepping) {
        double step = GridStep::step();
        d.set(GridStep::round(d.x(), step), GridStep::round(d.y(), step));
    }
    if (square) {
        double side = std::max(std::fabs(d.x()), std::fabs(d.y()));
        d.set(d.x() < 0.0 ? -side : side, d.y() < 0.0 ? -side : side);
    }
    GeoPoint2D first = centred ? press - d : press;
    GeoPoint2D second = press + d;
    return QRectF(first.toQPointF(), second.toQPointF()).normalized();
}

// Also works with no drag running, since deleting a null preview does nothing. Clearing
// m_optionMode ends option mode even if the release of Alt never reaches this tool, for instance
// while the dialog is open. The square and centred flags may stay, as startDrag() sets them anew.
void ToolCreateRectangle::stop()
{
    m_scene = nullptr;
    delete m_preview;
    m_preview = nullptr;
    m_optionMode = false;
    ToolBase::stop();
    GetInfoBox()->hideValues(kFieldWidth | kFieldHeight);
}

void ToolCreateRectangle::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (m_optionMode) {
        askSize(view, event);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (dragging() && view->scene() != m_scene)
        stop();
    m_scene = view->scene();
    if (!dragging()) {
        // The first press opens the drag. A later one ends it only if it snaps away from the press
        // point; the rectangle created is the one last previewed, not one recomputed from this
        // press.
        startDrag(view, event);
    } else if (!sameClick(snappedPoint(view, event->pos(), kAllSnaps).first, m_pressPoint)) {
        createFromPreview();
        stop();
    }
    event->accept();
    view->updateCursor(*this);
}

void ToolCreateRectangle::startDrag(DocumentView* view, QMouseEvent* event)
{
    m_preview = new RectItem;
    m_scene->addItem(m_preview);
    m_pressPoint = snappedPoint(view, event->pos(), kAllSnaps).first;
    // Keys changed before the first move reshape from the press point, not from an old drag.
    m_currentPoint = m_pressPoint;
    // QSizeF() is (-1, -1): an empty preview needs the size (0, 0).
    m_preview->setRect(QRectF(m_pressPoint.toQPointF(), QSizeF(0.0, 0.0)));
    // onKeyChanged() ignores Control and Shift until a drag runs, so keys already held at the
    // press have to be read from the event.
    m_centred = event->modifiers() & Qt::ControlModifier;
    m_square = event->modifiers() & Qt::ShiftModifier;
    GetInfoBox()->showValue(kFieldWidth, 0.0, 1);
    GetInfoBox()->showValue(kFieldHeight, 0.0, 1);
    QString hint = QCoreApplication::translate("ToolCreateRectangle",
                                               "Use %1 and/or %2 key to control rectangle's position and shape");
    HintLine(InfoLevel3) << hint.arg(G_KeyToString(Qt::ControlModifier), G_KeyToString(Qt::ShiftModifier));
}

// Needs a running drag. Moves pass true and follow the grid setting; key changes pass false, so
// they reshape from the raw current point until the next move.
void ToolCreateRectangle::updatePreview(bool gridStepping)
{
    QRectF rect = dragRectangle(m_pressPoint, m_currentPoint, m_square, m_centred,
                                gridStepping && DocumentView::snapToGrid());
    m_preview->setRect(rect);
    GetInfoBox()->showValue(kFieldWidth, rect.width(), 1);
    GetInfoBox()->showValue(kFieldHeight, rect.height(), 1);
}

void ToolCreateRectangle::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    if (!dragging() || view->scene() != m_scene) {
        snappedPoint(view, event->pos(), kAllSnaps);
        return;
    }
    // Scrolling comes first, because the mapping from mouse to scene position below depends on
    // where the view stands.
    ensureVisible(view, event, nullptr);
    m_currentPoint = GeoPoint2D(view->mapToScene(event->pos()));
    updatePreview(true);
    event->accept();
}

void ToolCreateRectangle::mouseReleaseEvent(DocumentView* view, QMouseEvent* event)
{
    if (!dragging() || view->scene() != m_scene || event->button() != Qt::LeftButton || m_optionMode)
        return;
    // A click without a drag: the next press away from the start ends the rectangle.
    if (!sameClick(snappedPoint(view, event->pos(), kAllSnaps).first, m_pressPoint)) {
        createFromPreview();
        stop();
    }
    event->accept();
    view->updateCursor(*this);
}

void ToolCreateRectangle::createFromPreview()
{
    GeoRectangle rect(m_preview->rect());
    // An empty preview creates nothing, but the callers still stop the drag.
    if (rect.empty())
        return;
    DocumentPatPtr doc = boost::dynamic_pointer_cast<DocumentPat>(m_scene->document());
    pushCommand(m_scene->document(), *m_scene, CreateRectCommand::create(doc, rect, false));
}

bool ToolCreateRectangle::onKeyChanged(bool pressed, unsigned key)
{
    // Alt is handled before the drag test because the dialog can also be opened with no drag
    // running.
    if (key == unsigned(Qt::Key_Alt)) {
        m_optionMode = pressed;
        return true;
    }
    if (!dragging())
        return false;
    if (key == unsigned(Qt::Key_Control))
        m_centred = pressed;
    else if (key == unsigned(Qt::Key_Shift))
        m_square = pressed || m_rememberedSquare;
    else
        return false;
    updatePreview(false);
    return true;
}

void ToolCreateRectangle::askSize(DocumentView* view, QMouseEvent* event)
{
    GeoSize2D initial;
    // A running drag only prefills the dialog. The new rectangle starts at the position clicked
    // now, not at the drag's press point.
    if (dragging())
        initial = GeoSize2D(std::fabs(m_preview->rect().width()), std::fabs(m_preview->rect().height()));
    m_rememberedSquare = m_square;
    CreateRectDialog dialog(initial, view);
    if (dialog.exec() == QDialog::Accepted) {
        m_rememberedSquare = false;
        GeoSize2D size = dialog.inputRectSize();
        // Either side being zero cancels the creation. The test uses absolute values, so negative
        // sizes pass and extend the rectangle the other way from the clicked point.
        if (std::fabs(size.width()) > kZero && std::fabs(size.height()) > kZero) {
            GeoPoint2D p = snappedPoint(view, event->pos(), kAllSnaps).first;
            pushCommand(view->document(), *view->scene(),
                        createFromDialog(view, p, dialog.asInternalLines(), size.width(), size.height(),
                                         dialog.asPiece()));
        }
    }
    stop();
    event->accept();
}

CreateRectCommand* ToolCreateRectangle::createFromDialog(DocumentView* view, GeoPoint2D const& at, bool internal,
                                                         double width, double height, bool asPiece) const
{
    DocumentPatPtr doc = boost::dynamic_pointer_cast<DocumentPat>(view->document());
    if (!internal)
        return CreateRectCommand::create(doc, GeoRectangle(at, at + GeoPoint2D(width, height)), asPiece);

    int zone = DocumentView::snapZoneSize();
    double s = view->getScale();
    // The scale must be positive because the snap zone is divided by it below: a zone of 10 at
    // scale 4 picks within 2.5 scene units, so the reach on screen stays the same at any zoom.
    QOR_CHECK_TEXT(s > 0.0, "s > 0");
    QListEx<PiecePatPtr> pieces;
    for (boost::shared_ptr<AbstractPiece> const& piece : view->scene()->currentSelection()->pieces())
        pieces.append(boost::dynamic_pointer_cast<PiecePat>(piece));
    boost::shared_ptr<Selection> pick = view->scene()->pick(at, zone / s);
    return CreateRectCommand::createAsInternalLines(doc, pieces, pick, width, height, asPiece);
}

} // namespace QorSystem
