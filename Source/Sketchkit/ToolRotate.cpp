/*
 * Rotates the selected items about a pivot, by dragging or by a typed angle. The preview lines
 * double as the tool's state: m_line_base runs from the pivot to the base point, m_line_rotate
 * from the pivot to the mouse, and which of them exist decides what a press, move or release
 * means. While dragging, each move feeds an InteractiveTransformer the change of angle since the
 * move before; the release pushes the accumulated turn as one transformation. Each way out goes
 * through stop(), which removes the preview and returns the tool to its first stage.
 */
#include "ToolRotate.h"

#include "GraphicsAngleItem.h"
#include "GridStep.h"
#include "QorToolFactory.h"
#include "ToolValues.h"
#include "TransformerCommand.h"

#include "Dialog/ui_Rotation.h"

#include <QorCore/AssertionError.h>
#include <QorCore/InfoBox.h>
#include <QorCore/Logger.h>
#include <QorCore/QorCursor.h>
#include <QorCore/QorDialog.h>
#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/InteractiveTransformer.h>

#include <QBrush>
#include <QCoreApplication>
#include <QGraphicsLineItem>
#include <QMouseEvent>
#include <QPen>

#include <cmath>

namespace QorSystem {

namespace {

// The typed angle of a rotation.
class RotationDialog : public QorDialog, private Ui::Rotation
{
public:
    explicit RotationDialog(QWidget* parent);
    double angle() const;
};

// Every snap kind but the grid rounding.
const unsigned kNoGridSnaps = ~ToolBase::kGridSnapBit;
// These field numbers are single bits, so stop() can or them together and hide all values in one
// call.
const unsigned kFieldRotation = 32;
const unsigned kFieldAngle = 64;
const unsigned kFieldDistance = 128;
// Serves both as the limit below which a value is displayed as 0 and as the smallest turn, in
// degrees, that a release still pushes.
const double kZero = 1e-12;
const QorLocale::Options kFormat(QorLocale::WithSymbol);

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolRotate>("rotate", QStringLiteral(":/images/tool_rotate.png"));

QPen previewPen(Qt::PenStyle style)
{
    return QPen(QBrush(Qt::gray, Qt::SolidPattern), 0, style, Qt::SquareCap, Qt::BevelJoin);
}

GeoPoint2D endOf(QGraphicsLineItem const* item)
{
    return GeoPoint2D(item->line().p2());
}

void showLine(QGraphicsLineItem* item, GeoPoint2D const& from, GeoPoint2D const& to)
{
    item->setLine(QLineF(from.toQPointF(), to.toQPointF()));
    // A line without length is hidden, so no dot shows while the mouse is still on the pivot.
    item->setVisible(to != from);
}

double shown(double value)
{
    // Rounding noise such as -3e-15 becomes a plain 0, which also keeps a minus sign out of the
    // info box.
    return std::fabs(value) < kZero ? 0.0 : value;
}

QString translated(char const* text)
{
    return QCoreApplication::translate("ToolRotate", text);
}

RotationDialog::RotationDialog(QWidget* parent) : QorDialog(parent)
{
    setupUi(this);
    editAngle->setText(QorLocale().formatAngle(0.0, kFormat));
    editAngle->setValidator(new AngleValidator(this));
    editAngle->selectAll();
    editAngle->setFocus(Qt::OtherFocusReason);
}

double RotationDialog::angle() const
{
    return QorLocale().parseAngle(editAngle->text()).value;
}

} // namespace

ToolRotate::ToolRotate(QString const& iconPath)
    : ToolBase(iconPath), m_line_base(nullptr), m_line_rotate(nullptr), m_angleItem(nullptr), m_option(false)
{
}

// The preview items belong to the scene.
ToolRotate::~ToolRotate()
{
    m_transformer.reset();
}

QString ToolRotate::toolTip() const
{
    return translated("Rotation");
}

void ToolRotate::activeCursor(QCursor& cursor) const
{
    if (m_option)
        cursor = QorCursor::option();
    else if (m_line_base)
        cursor = QorCursor::cross();
    else
        cursor = QorCursor::ufo();
}

bool ToolRotate::onKeyChanged(bool pressed, unsigned key)
{
    if (key != unsigned(Qt::Key_Alt))
        return false;
    m_option = pressed;
    return true;
}

GeoPoint2D ToolRotate::pivot() const
{
    // The pivot is not stored on its own: it is the first point of m_line_base, so changes to that
    // line must keep p1.
    return m_line_base ? GeoPoint2D(m_line_base->line().p1()) : GeoPoint2D();
}

GeoPoint2D ToolRotate::adjustedClickPos(DocumentView* view, QMouseEvent const* event, GeoPoint2D const& pivot,
                                        double startAngle) const
{
    if (event->modifiers() & Qt::ShiftModifier) {
        GeoPoint2D point(view->mapToScene(event->pos()));
        double angle = (point - pivot).angle() - startAngle;
        // The point turns about the pivot by the rounding difference and keeps its distance. With
        // startAngle 30 and the mouse at 73 degrees, angle is 43; if roundAngle makes that 45, the
        // point turns by 2 and ends at 75.
        return point.rotated(DocumentView::roundAngle(angle) - angle, pivot);
    }
    GeoPoint2D point = snappedPoint(view, event->pos(), kNoGridSnaps).first;
    // Grid steps are measured along the arm's circle, so they apply only once the base point is
    // fixed and m_line_rotate exists.
    if (!DocumentView::snapToGrid() || !m_line_rotate)
        return point;
    return GridStep::onArmCircle(m_line_base->line(), point, GridStep::step());
}

void ToolRotate::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    // With Alt on, any mouse button opens the angle dialog; otherwise only the left one counts.
    if (!m_option && event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (!view->scene()->hasSelection()) {
        event->ignore();
        return;
    }
    if (m_option)
        pressWithOption(view, event);
    else if (!m_line_base)
        pressPivot(view, event);
    else if (!m_line_rotate)
        pressBase(view, event);
    event->accept();
    view->updateCursor(*this);
}

void ToolRotate::pressPivot(DocumentView* view, QMouseEvent const* event)
{
    m_scene = view->scene();
    GeoPoint2D point = snappedPoint(view, event->pos(), kNoGridSnaps).first;
    // The line starts with both ends on the pivot; p1 stays there and moves of the mouse pull p2
    // away.
    m_line_base = new QGraphicsLineItem(QLineF(point.toQPointF(), point.toQPointF()));
    m_line_base->setPen(previewPen(Qt::DotLine));
    m_line_base->hide();
    m_scene->addItem(m_line_base);
    HintLine(InfoLevel3) << translated("Click on the pivot point and drag to rotate");
    InfoBox* panel = GetInfoBox();
    for (unsigned field : {kFieldDx, kFieldDy, kFieldLength})
        panel->showValue(field, 0.0, true);
}

void ToolRotate::pressBase(DocumentView* view, QMouseEvent const* event)
{
    // The preview lives in the scene of the first click, so a press in another scene gives up the
    // rotation instead of mixing the two.
    if (view->scene() != m_scene) {
        stop();
        return;
    }
    GeoPoint2D centre = pivot();
    GeoPoint2D point = adjustedClickPos(view, event, centre, 0.0);
    // A base point on the pivot would leave the arm without a direction to measure angles from.
    // The pivot is kept and the next press can choose again.
    if (!(point != centre)) {
        HintLine(InfoLevel2) << translated("The base point cannot be the same as pivot");
        return;
    }
    m_line_rotate = new QGraphicsLineItem;
    m_line_rotate->setPen(previewPen(Qt::DashLine));
    m_scene->addItem(m_line_rotate);
    // Both lines start out equal, so the first drag step is measured from the base angle and a
    // release without a move gives a turn of 0.
    showLine(m_line_base, centre, point);
    showLine(m_line_rotate, centre, point);
    double baseAngle = (point - centre).angle();
    m_angleItem = new GraphicsAngleItem(centre, baseAngle, 0.0, nullptr, m_scene);
    m_angleItem->setPen(QPen(QColor(Qt::gray)));
    m_angleItem->setBrush(QBrush(Qt::gray, Qt::SolidPattern));
    HintLine(InfoLevel3) << QString();
    InfoBox* panel = GetInfoBox();
    panel->showValue(kFieldRotation, 0.0, false);
    panel->showValue(kFieldAngle, baseAngle, false);
    panel->showValue(kFieldDistance, 0.0, true);
}

void ToolRotate::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    // m_scene is null before the first click and also becomes null when its scene is destroyed;
    // either way only snap feedback is left to do.
    if (!m_scene || view->scene() != m_scene) {
        snappedPoint(view, event->pos(), kAllSnaps);
        return;
    }
    if (m_line_rotate) {
        doInteractive(view, event);
    } else if (m_line_base) {
        GeoPoint2D centre = pivot();
        GeoPoint2D point = adjustedClickPos(view, event, centre, 0.0);
        showLine(m_line_base, centre, point);
        GeoPoint2D arm = point - centre;
        InfoBox* panel = GetInfoBox();
        panel->showValue(kFieldDx, arm.x(), true);
        panel->showValue(kFieldDy, arm.y(), true);
        panel->showValue(kFieldLength, arm.module(), true);
    }
    event->accept();
}

void ToolRotate::doInteractive(DocumentView* view, QMouseEvent const* event)
{
    QOR_CHECK_TEXT(
        m_line_base != nullptr && m_line_rotate != nullptr, "m_line_base != __null && m_line_rotate != __null");
    GeoPoint2D centre = pivot();
    GeoPoint2D base = endOf(m_line_base);
    double baseAngle = (base - centre).angle();
    // Has to be read before showLine() below overwrites the end of m_line_rotate with the new
    // position.
    double previousAngle = (endOf(m_line_rotate) - centre).angle();
    GeoPoint2D point = adjustedClickPos(view, event, centre, baseAngle);
    double rotation = (base - centre).angle(point - centre);
    showLine(m_line_rotate, centre, point);
    m_angleItem->setSpanAngle(rotation);
    m_angleItem->update(QRectF());
    if (point != centre) {
        startTransformer(centre);
        // The transformer adds up steps, so it gets only the change since the last move. With the
        // base at 30 degrees and the arm going to 40 and then 55, it receives 10 and 15, which
        // make the 25 shown as rotation.
        m_transformer->addOffset(GeoPoint2D((point - centre).angle() - previousAngle, 0.0), 0, nullptr, nullptr, 0.0);
    }
    InfoBox* panel = GetInfoBox();
    panel->showValue(kFieldRotation, shown(rotation), false);
    panel->showValue(kFieldAngle, shown(rotation + baseAngle), false);
    panel->showValue(kFieldDistance, shown(point.distance(base)), true);
}

void ToolRotate::startTransformer(GeoPoint2D const& pivot)
{
    // Created once per rotation, at the first move that gives the arm a direction; later steps
    // must reach the same object to add up.
    if (m_transformer)
        return;
    m_transformer.reset(new InteractiveTransformer(*m_scene, boost::shared_ptr<Selection>()));
    m_transformer->beginRotation(pivot);
}

void ToolRotate::mouseReleaseEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (m_line_base && m_line_rotate) {
        GeoPoint2D centre = pivot();
        GeoPoint2D base = endOf(m_line_base);
        GeoPoint2D moving = endOf(m_line_rotate);
        // If either arm has no length there is no angle between them, so nothing is pushed. The
        // stop() below still runs, and a retry begins with a new pivot.
        if (!(base != centre) || !(moving != centre)) {
            HintLine(InfoLevel2) << translated("Invalid axis, please retry");
        } else {
            double delta = (moving - centre).angle() - (base - centre).angle();
            // A press and release without a real turn leaves no command behind.
            if (std::fabs(delta) > kZero)
                doRotate(centre, delta);
        }
        stop();
    }
    event->accept();
    view->updateCursor(*this);
}

void ToolRotate::doRotate(GeoPoint2D const& pivot, double angle)
{
    // After a drag the transformer already holds the whole turn, and adding angle again would
    // double it. Only a typed angle arrives here without a transformer and is fed in one piece.
    if (!m_transformer) {
        startTransformer(pivot);
        m_transformer->addOffset(GeoPoint2D(angle, 0.0), 0, nullptr, nullptr, 0.0);
    }
    pushTransformation(*m_transformer, *m_scene);
}

void ToolRotate::pressWithOption(DocumentView* view, QMouseEvent const* event)
{
    m_scene = view->scene();
    // A pivot set by an earlier click is kept; otherwise the pressed point becomes the pivot.
    GeoPoint2D centre = m_line_base ? pivot() : snappedPoint(view, event->pos(), kAllSnaps).first;
    createPivot(m_scene, centre);
    RotationDialog dialog(view);
    if (dialog.exec() == QDialog::Accepted) {
        // Drops a turn already begun by dragging, so that doRotate() starts afresh and applies the
        // typed angle alone.
        m_transformer.reset();
        doRotate(centre, dialog.angle());
    }
    stop();
}

void ToolRotate::stop()
{
    // Items of a scene that went first went with it.
    if (m_scene) {
        delete m_line_base;
        delete m_line_rotate;
        delete m_angleItem;
    }
    // The pointers must be cleared even when nothing was deleted, because the event handlers read
    // them as the current stage.
    m_line_base = nullptr;
    m_line_rotate = nullptr;
    m_angleItem = nullptr;
    m_transformer.reset();
    m_scene = nullptr;
    m_option = false;
    GetInfoBox()->hideValues(kFieldDx | kFieldDy | kFieldLength | kFieldRotation | kFieldAngle | kFieldDistance);
    ToolBase::stop();
}

} // namespace QorSystem
