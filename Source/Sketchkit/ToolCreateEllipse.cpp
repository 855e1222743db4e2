/*
 * Turns mouse gestures into ellipse or circle commands on the document's undo stack, one class
 * serving both tools through a flag set at registration. A press puts a preview item on the scene,
 * mouse moves and modifier keys reshape its rectangle, and a release or second press away from the
 * press point creates the shape from that rectangle. A press in option mode takes the size from a
 * dialog instead, and both routes meet in createEllipse(). The preview pointer doubles as the drag
 * state, so the shape has to be created before stop() deletes the preview.
 */
#include "ToolCreateEllipse.h"

#include "Dialog/CreateCircleDialog.h"
#include "Dialog/CreateEllipseDialog.h"
#include "QorToolFactory.h"
#include "ToolValues.h"
#include "ToolCreateRectangle.h"

#include <QorCore/InfoBox.h>
#include <QorCore/Logger.h>
#include <QorCore/QorCursor.h>
#include <QorGeo/GeoRectangle.h>
#include <Shapeview/CreateEllipseCommand.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>

#include <QCoreApplication>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QRegExp>
#include <QUndoStack>

#include <cmath>

namespace QorSystem {

namespace {
// The three fields are separate bits, so stop() can hide them with one OR-ed mask, whichever of
// them the drag showed.
const unsigned kFieldRadius = 1024;
const unsigned kFieldWidth = 0x10000;
const unsigned kFieldHeight = 0x20000;
const double kZero = 1e-12;

bool isZero(double value)
{
    return std::fabs(value) <= kZero;
}

// The platform's name of a modifier key, without separators.
QString S_KeyToString(Qt::KeyboardModifier modifier)
{
    // A lone modifier is rendered with its joining sign, such as "Ctrl+"; dropping plus and minus
    // leaves "Ctrl" for the hint line.
    return QKeySequence(int(modifier))
        .toString(QKeySequence::NativeText)
        .replace(QRegExp(QStringLiteral("\\+|\\-"), Qt::CaseSensitive, QRegExp::RegExp), QString());
}

// The initialisers do the registering; the last argument becomes the constructor's circle flag.
[[maybe_unused]] const bool ellipseRegistered =
    Registration::registerTool<ToolCreateEllipse, bool>("ellipse", QStringLiteral(":/images/tool_ellipse.png"), false);
[[maybe_unused]] const bool circleRegistered =
    Registration::registerTool<ToolCreateEllipse, bool>("circle", QStringLiteral(":/images/tool_circle.png"), true);
} // namespace

void ToolCreateEllipse::EllipseItem::setRect(QRectF const& rect)
{
    // QGraphicsItem needs this call before the bounding rectangle changes, or the scene's index
    // goes stale and old outlines can stay on screen.
    prepareGeometryChange();
    // Normalising makes the sizes positive: corner (5, 5) with size (-3, -2) becomes corner (2, 3)
    // with size (3, 2).
    m_rect = rect.normalized();
}

QRectF ToolCreateEllipse::EllipseItem::boundingRect() const
{
    return m_rect;
}

void ToolCreateEllipse::EllipseItem::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    QPen pen = painter->pen();
    QColor color = DocumentScene::selectionColor();
    if (color.isValid())
        pen.setColor(color);
    painter->setPen(pen);
    painter->drawEllipse(m_rect);
}

ToolCreateEllipse::ToolCreateEllipse(bool circle, QString const& iconPath)
    : ToolBase(iconPath),
      m_scene(nullptr),
      m_preview(nullptr),
      m_circle(circle),
      m_equalAxes(circle),
      m_centred(true),
      m_optionMode(false)
{
}

QString ToolCreateEllipse::toolTip() const
{
    return QCoreApplication::translate("ToolCreateEllipse", "Ellipse/Circle");
}

void ToolCreateEllipse::activeCursor(QCursor& cursor) const
{
    if (m_optionMode)
        cursor = QorCursor::option();
    else if (dragging())
        cursor = QorCursor::cross();
    else
        cursor = QorCursor::ufo();
}

void ToolCreateEllipse::stop()
{
    m_scene = nullptr;
    // Deleting a QGraphicsItem also takes it off its scene, and clearing the pointer is what makes
    // dragging() false.
    delete m_preview;
    m_preview = nullptr;
    m_optionMode = false;
    ToolBase::stop();
    GetInfoBox()->hideValues(kFieldRadius | kFieldWidth | kFieldHeight);
}

void ToolCreateEllipse::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    // Option mode is tested before the button, so a press of any button opens the dialog, even
    // during a drag.
    if (m_optionMode) {
        askShape(view, event);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // A drag belongs to the scene it began on: a press on another scene drops it without creating
    // a shape and starts a new one there.
    if (dragging() && view->scene() != m_scene)
        stop();
    m_scene = view->scene();
    // With a drag under way this is the second press of click-click drawing. It ends the drag only
    // away from the first point; on that point the drag goes on.
    if (!dragging()) {
        startDrag(view, event);
    } else if (!ToolCreateRectangle::sameClick(snappedPoint(view, event->pos(), kAllSnaps).first, m_pressPoint)) {
        createFromPreview();
        stop();
    }
    event->accept();
    view->updateCursor(*this);
}

void ToolCreateEllipse::startDrag(DocumentView* view, QMouseEvent* event)
{
    m_preview = new EllipseItem;
    m_scene->addItem(m_preview);
    m_pressPoint = snappedPoint(view, event->pos(), kAllSnaps).first;
    // Keys changed before the first move reshape from the press point, not from an old drag.
    m_currentPoint = m_pressPoint;
    // QSizeF() is (-1, -1): an empty preview needs the size (0, 0).
    m_preview->setRect(QRectF(m_pressPoint.toQPointF(), QSizeF(0.0, 0.0)));
    // Same sense as in onKeyChanged(): Control held puts a corner, not the centre, at the press
    // point.
    m_centred = !(event->modifiers() & Qt::ControlModifier);
    QString control = S_KeyToString(Qt::ControlModifier);
    if (m_circle) {
        m_equalAxes = true;
        GetInfoBox()->showValue(kFieldRadius, 0.0, 1);
        HintLine(InfoLevel3) << QCoreApplication::translate("ToolCreateEllipse",
                                                            "Use %1 key to control circle's position")
                                    .arg(control);
    } else {
        m_equalAxes = event->modifiers() & Qt::ShiftModifier;
        GetInfoBox()->showValue(kFieldWidth, 0.0, 1);
        GetInfoBox()->showValue(kFieldHeight, 0.0, 1);
        HintLine(InfoLevel3) << QCoreApplication::translate(
                                    "ToolCreateEllipse", "Use %1 and/or %2 key to control ellipse's position and shape")
                                    .arg(control, S_KeyToString(Qt::ShiftModifier));
    }
}

void ToolCreateEllipse::updatePreview(bool gridStepping)
{
    // Grid stepping needs both the caller's request and the view's setting; mouse moves request
    // it, key changes do not.
    QRectF rect = ToolCreateRectangle::dragRectangle(m_pressPoint, m_currentPoint, m_equalAxes, m_centred,
                                                     gridStepping && DocumentView::snapToGrid());
    m_preview->setRect(rect);
    if (m_circle) {
        // The rectangle's width is the diameter, so a width of 5 shows a radius of 2.5.
        GetInfoBox()->showValue(kFieldRadius, std::fabs(rect.width()) / 2.0, 1);
    } else {
        GetInfoBox()->showValue(kFieldWidth, rect.width(), 1);
        GetInfoBox()->showValue(kFieldHeight, rect.height(), 1);
    }
}

void ToolCreateEllipse::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    if (!dragging() || view->scene() != m_scene) {
        snappedPoint(view, event->pos(), kAllSnaps);
        return;
    }
    ensureVisible(view, event, nullptr);
    // The unsnapped position is kept, so that a later key change can reshape the preview without
    // another mouse move.
    m_currentPoint = GeoPoint2D(view->mapToScene(event->pos()));
    updatePreview(true);
    event->accept();
}

// The release snaps as the press did, grid included: a click off the grid then counts as a
// click, not as a drag from the grid point to the unrounded release point.
void ToolCreateEllipse::mouseReleaseEvent(DocumentView* view, QMouseEvent* event)
{
    if (!dragging() || event->button() != Qt::LeftButton || m_optionMode)
        return;
    // A release on the press point leaves the drag alive for a second press. Elsewhere it ends the
    // drag, and the shape comes from the preview as last updated, not from the release position.
    if (!ToolCreateRectangle::sameClick(snappedPoint(view, event->pos(), kAllSnaps).first, m_pressPoint)) {
        createFromPreview();
        stop();
    }
    event->accept();
    view->updateCursor(*this);
}

void ToolCreateEllipse::createFromPreview()
{
    GeoRectangle rect(m_preview->rect());
    // An empty rectangle creates nothing, yet the callers go on to stop(), so the gesture ends
    // either way.
    if (rect.empty())
        return;
    createEllipse(*m_scene, rect.center(), rect.width() / 2.0, rect.height() / 2.0, 0.0, false, false);
}

bool ToolCreateEllipse::onKeyChanged(bool pressed, unsigned key)
{
    // Alt is tracked without a drag too. Control and Shift matter only during one, because
    // startDrag() reads their state from the press itself.
    if (key == unsigned(Qt::Key_Alt)) {
        m_optionMode = pressed;
        return true;
    }
    if (!dragging())
        return false;
    if (key == unsigned(Qt::Key_Control))
        m_centred = !pressed;
    else if (!m_circle && key == unsigned(Qt::Key_Shift))
        m_equalAxes = pressed;
    else
        return false;
    updatePreview(false);
    return true;
}

void ToolCreateEllipse::askShape(DocumentView* view, QMouseEvent* event)
{
    if (m_circle)
        askCircle(view, event);
    else
        askEllipse(view, event);
    // Runs after a cancelled dialog too: it ends any drag and clears option mode, so the next
    // dialog needs a new Alt key event.
    stop();
    view->updateCursor(*this);
    event->accept();
}

void ToolCreateEllipse::askCircle(DocumentView* view, QMouseEvent* event)
{
    // During a drag the dialog starts from the preview's radius, otherwise from 0.
    double initial = dragging() ? m_preview->rect().width() / 2.0 : 0.0;
    CreateCircleDialog dialog(initial, view);
    if (dialog.exec() != QDialog::Accepted)
        return;
    double radius = dialog.inputRadius();
    if (isZero(radius))
        return;
    // The centre is the point of this press, even if a drag with its own press point was under
    // way.
    GeoPoint2D p = snappedPoint(view, event->pos(), kAllSnaps).first;
    createEllipse(*view->scene(), p, radius, radius, 0.0, dialog.asPiece(), dialog.asInternalSegments());
}

void ToolCreateEllipse::askEllipse(DocumentView* view, QMouseEvent* event)
{
    GeoSize2D initial;
    if (dragging())
        initial = GeoSize2D(m_preview->rect().width(), m_preview->rect().height());
    CreateEllipseDialog dialog(initial, view);
    if (dialog.exec() != QDialog::Accepted)
        return;
    GeoSize2D axes = dialog.inputRectSize();
    if (isZero(axes.width()) || isZero(axes.height()))
        return;
    GeoPoint2D p = snappedPoint(view, event->pos(), kAllSnaps).first;
    // The dialog gives full axis lengths and the command takes half of them: 6 by 4 becomes radii
    // 3 and 2.
    createEllipse(*view->scene(), p, axes.width() / 2.0, axes.height() / 2.0, dialog.inputAngle(), dialog.asPiece(),
                  dialog.asInternalSegments());
}

void ToolCreateEllipse::createEllipse(DocumentScene& scene, GeoPoint2D const& centre, double rx, double ry,
                                      double angle, bool inPiecesView, bool asInternalSegments)
{
    DocumentPatPtr doc = boost::dynamic_pointer_cast<DocumentPat>(scene.document());
    CreateEllipseCommand* command =
        CreateEllipseCommand::create(doc, centre, rx, ry, angle, inPiecesView, asInternalSegments);
    if (!command)
        return;
    // The stack takes ownership and push() runs the command's redo(), so the modified piece is
    // asked for only afterwards.
    doc->undoStack()->push(command);
    PiecePatPtr piece = command->modifiedPiece();
    if (piece)
        scene.activatePiece(piece, true);
}

} // namespace QorSystem
