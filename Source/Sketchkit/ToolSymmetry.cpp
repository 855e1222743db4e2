/*
 * Mirrors the scene's selection about an axis that is either drawn with the mouse or entered in a
 * dialog. The axis can be dragged in one stroke, or set by a first click and then a second press;
 * m_clicks and m_clicked tell these apart. While the end is being placed, a transformer follows
 * the axis line by relative offsets, and the left release pushes the transformation. A press with
 * Alt goes through the dialog instead. Both ways finish in doSymmetry and then stop, which clears
 * the state they share.
 */
#include "ToolSymmetry.h"

#include "Dialog/SymmetryDialog.h"
#include "GridStep.h"
#include "QorToolFactory.h"
#include "ToolValues.h"
#include "TransformerCommand.h"

#include <QorCore/AssertionError.h>
#include <QorCore/InfoBox.h>
#include <QorCore/Logger.h>
#include <QorCore/QorCursor.h>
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
// Every snap kind but the grid rounding.
const unsigned kNoGridSnaps = ~ToolBase::kGridSnapBit;
// The two fields are separate bits, so stop can hide both with one mask: 64 | 128 = 192.
const unsigned kFieldAngle = 64;
const unsigned kFieldDistance = 128;
// Distances below this are shown as 0, and an axis whose ends differ by no more than this in both
// x and y is refused.
const double kZero = 1e-12;

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolSymmetry>("symmetry", QStringLiteral(":/images/tool_symmetry.png"));

QString translated(char const* text)
{
    return QCoreApplication::translate("ToolSymmetry", text);
}
} // namespace

ToolSymmetry::ToolSymmetry(QString const& iconPath)
    : ToolBase(iconPath), m_line(nullptr), m_clicks(0), m_clicked(false), m_option(false)
{
}

// The axis line belongs to the scene.
ToolSymmetry::~ToolSymmetry()
{
    m_transformer.reset();
}

QString ToolSymmetry::toolTip() const
{
    return translated("Symmetry");
}

void ToolSymmetry::activeCursor(QCursor& cursor) const
{
    if (m_line)
        cursor = QorCursor::cross();
    else if (m_option)
        cursor = QorCursor::option();
    else
        cursor = QorCursor::ufo();
}

bool ToolSymmetry::onKeyChanged(bool pressed, unsigned key)
{
    if (key != unsigned(Qt::Key_Alt))
        return false;
    m_option = pressed;
    return true;
}

void ToolSymmetry::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    // With Alt held, any button opens the dialog.
    if (!m_option && event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Tested before the click is counted, so a press without a selection leaves m_clicks alone.
    if (!view->scene()->hasSelection()) {
        event->ignore();
        return;
    }
    if (m_option) {
        pressWithOption(view, event);
    } else if (++m_clicks == 1) {
        pressFirstPoint(view, event);
    } else if (view->scene() != m_scene) {
        // A second press in another scene cannot finish this axis, so the whole operation is
        // dropped.
        stop();
    } else {
        doInteractive(view, event);
    }
    event->accept();
    view->updateCursor(*this);
}

void ToolSymmetry::pressFirstPoint(DocumentView* view, QMouseEvent const* event)
{
    if (!m_line) {
        m_scene = view->scene();
        m_line = new QGraphicsLineItem;
        // Pen width 0 is cosmetic in Qt: the line stays one pixel wide at any zoom.
        m_line->setPen(QPen(QBrush(Qt::gray, Qt::SolidPattern), 0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
        m_scene->addItem(m_line);
    }
    QPointF first = snappedPoint(view, event->pos(), kNoGridSnaps).first.toQPointF();
    m_line->setLine(QLineF(first, first));
    m_line->hide();
    // Stays false until the button is released, which is how a move recognises a drag.
    m_clicked = false;
    GetInfoBox()->showValue(kFieldAngle, 0.0, false);
    GetInfoBox()->showValue(kFieldDistance, 0.0, true);
}

void ToolSymmetry::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    if (!m_line || view->scene() != m_scene) {
        snappedPoint(view, event->pos(), kAllSnaps);
        return;
    }
    // A move before the first release is a drag, so it jumps straight to the second stage. After a
    // plain click (m_clicks 1, m_clicked true) moves only stretch the line, and the preview waits
    // for the second press.
    if (m_clicks > 1 || (m_clicks == 1 && !m_clicked)) {
        m_clicks = 2;
        doInteractive(view, event);
    } else if (m_clicks == 1) {
        GeoPoint2D first(m_line->line().p1());
        GeoPoint2D end = snappedPoint(view, event->pos(), kNoGridSnaps).first;
        m_line->setLine(QLineF(first.toQPointF(), end.toQPointF()));
        m_line->setVisible(end != first);
        GetInfoBox()->showValue(kFieldAngle, (end - first).angle(), false);
        GetInfoBox()->showValue(kFieldDistance, (end - first).opening(), true);
    } else {
        return;
    }
    event->accept();
}

GeoPoint2D ToolSymmetry::axisEnd(DocumentView* view, QMouseEvent const* event, GeoPoint2D const& first) const
{
    if (event->modifiers() & Qt::ShiftModifier) {
        GeoPoint2D end(view->mapToScene(event->pos()));
        double angle = (end - first).angle();
        // Shift skips snapping and turns the raw point about the first one, keeping its distance.
        // If roundAngle takes 50 to 45, the point is rotated by -5.
        return end.rotated(DocumentView::roundAngle(angle) - angle, first);
    }
    GeoPoint2D end = snappedPoint(view, event->pos(), kNoGridSnaps).first;
    if (!DocumentView::snapToGrid() || !(m_reference.length() > 0.0))
        return end;
    return GridStep::onArmCircle(m_reference, end, GridStep::step());
}

void ToolSymmetry::doInteractive(DocumentView* view, QMouseEvent const* event)
{
    QOR_CHECK_TEXT(m_line != nullptr, "m_line != __null");
    GeoPoint2D first(m_line->line().p1());
    GeoPoint2D previous(m_line->line().p2());
    // During a drag the line starts with no length and counts as null, so the reference is taken
    // again until the line has one. With two clicks it is the axis as it stood at the second
    // press.
    if (m_reference.isNull())
        m_reference = m_line->line();
    GeoPoint2D end = axisEnd(view, event, first);
    // Measured from the reference's end, not from the first point, so it shows how far the end has
    // moved.
    double distance = end.distance(GeoPoint2D(m_reference.p2()));
    if (distance < kZero)
        distance = 0.0;
    m_line->setLine(QLineF(first.toQPointF(), end.toQPointF()));
    if (!(end != first)) {
        m_line->hide();
        return;
    }
    m_line->show();
    // Has an effect only when no transformer exists. With first (0,0), previous (10,0) and end
    // (10,5), a new one starts with (10,0) and the next line adds (0,5), which together make end -
    // first.
    startTransformer(first, previous - first);
    m_transformer->addOffset(end - previous, 0, nullptr, nullptr, 0.0);
    GetInfoBox()->showValue(kFieldAngle, (end - first).angle(), false);
    GetInfoBox()->showValue(kFieldDistance, distance, true);
}

void ToolSymmetry::startTransformer(GeoPoint2D const& first, GeoPoint2D const& direction)
{
    if (m_transformer)
        return;
    m_transformer.reset(new InteractiveTransformer(*m_scene, boost::shared_ptr<Selection>()));
    m_transformer->beginSymmetry(first);
    m_transformer->addOffset(direction, 0, nullptr, nullptr, 0.0);
}

void ToolSymmetry::mouseReleaseEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (!m_line || m_clicks <= 1) {
        m_clicked = true;
    } else {
        QLineF axis = m_line->line();
        // Both differences must vanish: an axis from (0,0) to (0,50) has equal x but is valid.
        if (std::fabs(axis.x1() - axis.x2()) <= kZero && std::fabs(axis.y1() - axis.y2()) <= kZero) {
            HintLine(InfoLevel2) << translated("Invalid axis, please retry");
            // Keeps the first point, so the next press counts as the second again.
            m_clicks = 1;
            // The retry starts a new mirroring from the axis it then finds; the one so far
            // would miss the preview's moves.
            m_transformer.reset();
        } else {
            doSymmetry(GeoLine2D(GeoPoint2D(axis.p1()), GeoPoint2D(axis.p2())));
            stop();
        }
        m_clicked = true;
    }
    event->accept();
    view->updateCursor(*this);
}

void ToolSymmetry::doSymmetry(GeoLine2D const& axis)
{
    // After a preview the existing transformer is pushed as it stands; without one, it is built
    // here from the axis.
    if (!m_transformer) {
        std::pair<GeoPoint2D, GeoPoint2D> anchors = axis.anchors();
        startTransformer(anchors.first, anchors.second - anchors.first);
    }
    pushTransformation(*m_transformer, *m_scene);
}

void ToolSymmetry::pressWithOption(DocumentView* view, QMouseEvent const* event)
{
    m_scene = view->scene();
    GeoPoint2D first;
    GeoPoint2D second;
    // An axis already begun is offered for editing; otherwise the dialog starts with one along
    // xAxis() through the snapped point.
    if (m_line) {
        first = GeoPoint2D(m_line->line().p1());
        second = GeoPoint2D(m_line->line().p2());
    } else {
        first = snappedPoint(view, event->pos(), kAllSnaps).first;
        second = first + GeoPoint2D::xAxis();
    }
    createPivot(m_scene, first);
    SymmetryDialog dialog(first, second, view);
    if (dialog.exec() == QDialog::Accepted) {
        // Without this, doSymmetry would push the previewed mirroring and ignore the dialog's
        // axis.
        m_transformer.reset();
        doSymmetry(dialog.axis());
    }
    stop();
}

void ToolSymmetry::stop()
{
    // The line must be dealt with before m_scene is cleared, because the test below decides
    // whether it may still be deleted.
    m_clicks = 0;
    // An item of a scene that went first went with it.
    if (m_scene)
        delete m_line;
    m_line = nullptr;
    m_transformer.reset();
    m_reference = QLineF();
    m_scene = nullptr;
    // The dialog may have swallowed the release of Alt, so the flag is not left to the key events.
    m_option = false;
    GetInfoBox()->hideValues(kFieldAngle | kFieldDistance);
    ToolBase::stop();
}

} // namespace QorSystem
