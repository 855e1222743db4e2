/*
 * Turns grading by an angle that comes either from a drag or, with Alt, from a dialog; both routes
 * end in doRotate() and then stop(). The preview items double as the state: no m_lineBase means
 * waiting for the subject and pivot, m_lineBase alone means waiting for the base point, and
 * m_lineRotate as well means dragging. They also store the geometry: p1 of m_lineBase is the pivot
 * and p2 the base point, which later steps read back.
 */
#include "ToolGradeRotate.h"

#include "GraphicsAngleItem.h"
#include "QorToolFactory.h"
#include "ToolValues.h"
#include "Dialog/ui_RotateGrading.h"

#include <QorCore/AssertionError.h>
#include <QorCore/InfoBox.h>
#include <QorCore/Logger.h>
#include <QorCore/QorCursor.h>
#include <QorCore/QorDialog.h>
#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>
#include <Shapebase/DocumentPat.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/GradeRotateCommand.h>
#include <Shapeview/GradingManipulator.h>

#include <QBrush>
#include <QCoreApplication>
#include <QGraphicsLineItem>
#include <QMouseEvent>
#include <QPen>
#include <QUndoStack>

#include <cmath>

namespace QorSystem {

namespace {
const unsigned kFieldTurn = 32;
const unsigned kFieldDirection = 64;
const unsigned kFieldOpening = 128;
// The fields are single bits, and 252 is the sum of 4, 8, 16, 32, 64 and 128, so one call hides
// the three above together with the three bits below them.
const unsigned kAllFields = 252;
// In degrees, and applied after whole turns are taken out.
const double kNoTurn = 1e-12;
// What the hint composer of the instruction level is told before the rotation's instruction.
const int kRotationHintExtra = 3;

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolGradeRotate>("grrotate", QStringLiteral(":/images/tool_grrotate.png"));

QString translated(char const* text)
{
    return QCoreApplication::translate("ToolGradeRotate", text);
}

QPen linePen(Qt::PenStyle style)
{
    // Width 0 makes the pen cosmetic: the line stays one pixel wide at any zoom.
    return QPen(QBrush(Qt::gray, Qt::SolidPattern), 0.0, style, Qt::SquareCap, Qt::BevelJoin);
}

// The turn to give: 45° or 90°, or the typed angle.
class RotateGradingDialog : public QorDialog, public Ui::RotateGrading
{
public:
    explicit RotateGradingDialog(QWidget* parent) : QorDialog(parent) { setupUi(this); }
    ~RotateGradingDialog() override {}
};
} // namespace

ToolGradeRotate::ToolGradeRotate(QString const& iconPath)
    : ToolBase(iconPath), m_lineBase(nullptr), m_lineRotate(nullptr), m_arc(nullptr), m_option(false)
{
}

// Preview items belong to their scene.
ToolGradeRotate::~ToolGradeRotate()
{
    m_manipulator.reset();
}

QString ToolGradeRotate::toolTip() const
{
    return translated("Rotate Grading");
}

void ToolGradeRotate::activeCursor(QCursor& cursor) const
{
    // Alt is tested first, so its cursor shows even when a pivot is already set.
    if (m_option)
        cursor = QorCursor::option();
    else if (m_lineBase)
        cursor = QorCursor::cross();
    else
        cursor = QorCursor::ufo();
}

bool ToolGradeRotate::onKeyChanged(bool pressed, unsigned key)
{
    if (key != unsigned(Qt::Key_Alt))
        return false;
    m_option = pressed;
    return true;
}

void ToolGradeRotate::deleteItems()
{
    // Items of a scene that went first went with it.
    if (m_scene) {
        // Deleting a graphics item also takes it off its scene, and deleting null does nothing, so
        // this works in each phase.
        delete m_lineBase;
        delete m_lineRotate;
        delete m_arc;
    }
    // Cleared even when the scene is gone, because these pointers tell the other methods which
    // phase the tool is in.
    m_lineBase = nullptr;
    m_lineRotate = nullptr;
    m_arc = nullptr;
}

void ToolGradeRotate::stop()
{
    m_manipulator.reset();
    // This must come before m_scene is cleared: deleteItems() frees the items only while m_scene
    // is set.
    deleteItems();
    m_scene = nullptr;
    m_option = false;
    GetInfoBox()->hideValues(kAllFields);
    ToolBase::stop();
}

GeoPoint2D ToolGradeRotate::adjustedClickPos(DocumentView* view, QMouseEvent const* event, GeoPoint2D const& pivot,
                                             double baseAngle) const
{
    if (!(event->modifiers() & Qt::ShiftModifier))
        return snappedPoint(view, event->pos(), pivot, kAllSnaps).first;
    GeoPoint2D s(view->mapToScene(event->pos()));
    // With Shift the turn from baseAngle is rounded, not the direction itself. For a base at 30
    // and the mouse at 72 the turn is 42; if that rounds to 45, the point moves 3 degrees about
    // the pivot to 75, at the same distance.
    double turn = (s - pivot).angle() - baseAngle;
    return s.rotated(DocumentView::roundAngle(turn) - turn, pivot);
}

bool ToolGradeRotate::activate(DocumentView* view, QMouseEvent const* event)
{
    m_manipulator.reset(new GradingManipulator);
    if (m_manipulator->activateSubject(*view->scene(), view->pick(event->pos())))
        return true;
    // A manipulator without a subject is dropped, so the tool stays in its first phase.
    m_manipulator.reset();
    return false;
}

void ToolGradeRotate::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (m_option) {
        pressWithOption(view, event);
    } else if (event->button() != Qt::LeftButton) {
        return;
    } else if (!m_lineBase) {
        pressPivot(view, event);
    } else if (!m_lineRotate) {
        // The pivot and the subject belong to m_scene, so a press in a view of another scene
        // cancels instead of mixing coordinates.
        if (view->scene() != m_scene)
            stop();
        else
            pressBase(view, event);
    }
    event->accept();
    view->updateCursor(*this);
}

void ToolGradeRotate::pressPivot(DocumentView* view, QMouseEvent const* event)
{
    // Nothing is created before the subject is accepted, so a failed pick leaves no items behind.
    if (!activate(view, event))
        return;
    m_scene = view->scene();
    m_lineBase = new QGraphicsLineItem;
    m_lineBase->setPen(linePen(Qt::DotLine));
    m_scene->addItem(m_lineBase);
    QPointF pivot = snappedPoint(view, event->pos(), kAllSnaps).first.toQPointF();
    // The line has no length yet; it stores the pivot in p1 and stays hidden until the mouse moves
    // away.
    m_lineBase->setLine(QLineF(pivot, pivot));
    m_lineBase->hide();
    if (TextLineComposer<wchar_t>* hint = GetInlineHelp(InfoLevel3))
        hint->setExtra(kRotationHintExtra);
    HintLine(InfoLevel3) << translated("Click on the pivot point and drag to rotate");
    GetInfoBox()->showValue(kFieldDx, 0.0, true);
    GetInfoBox()->showValue(kFieldDy, 0.0, true);
    GetInfoBox()->showValue(kFieldLength, 0.0, true);
}

void ToolGradeRotate::pressBase(DocumentView* view, QMouseEvent const* event)
{
    GeoPoint2D pivot(m_lineBase->line().p1());
    GeoPoint2D base = adjustedClickPos(view, event, pivot, 0.0);
    // Equal points give no direction to turn from. Returning with m_lineRotate still null lets the
    // next press try again.
    if (!(base != pivot)) {
        HintLine(InfoLevel2) << translated("The base point cannot be the same as pivot");
        return;
    }
    m_lineRotate = new QGraphicsLineItem;
    m_lineRotate->setPen(linePen(Qt::DashLine));
    m_scene->addItem(m_lineRotate);
    QLineF line(pivot.toQPointF(), base.toQPointF());
    m_lineBase->setLine(line);
    // Both lines start out equal; the drag then turns this one and leaves m_lineBase as the
    // reference.
    m_lineRotate->setLine(line);
    m_lineBase->show();
    m_lineRotate->show();
    double direction = (base - pivot).angle();
    m_arc = new GraphicsAngleItem(pivot, direction, 0.0, nullptr, m_scene);
    m_arc->setPen(QPen(QColor(Qt::gray)));
    m_arc->setBrush(QBrush(Qt::gray, Qt::SolidPattern));
    HintLine(InfoLevel3) << QString();
    GetInfoBox()->showValue(kFieldTurn, 0.0, false);
    GetInfoBox()->showValue(kFieldDirection, direction, false);
    GetInfoBox()->showValue(kFieldOpening, 0.0, true);
}

void ToolGradeRotate::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    // The scene is compared first because m_scene reads null once its scene is destroyed, and the
    // line went with it.
    if (view->scene() != m_scene || !m_lineBase) {
        snappedPoint(view, event->pos(), kAllSnaps);
        return;
    }
    if (m_lineRotate) {
        doInteractive(view, event);
    } else {
        GeoPoint2D pivot(m_lineBase->line().p1());
        GeoPoint2D at = adjustedClickPos(view, event, pivot, 0.0);
        m_lineBase->setLine(QLineF(pivot.toQPointF(), at.toQPointF()));
        // Hidden while the mouse is on the pivot, where the line has no length.
        m_lineBase->setVisible(at != pivot);
        GeoPoint2D d = at - pivot;
        GetInfoBox()->showValue(kFieldDx, d.x(), true);
        GetInfoBox()->showValue(kFieldDy, d.y(), true);
        GetInfoBox()->showValue(kFieldLength, d.module(), true);
    }
    event->accept();
}

void ToolGradeRotate::doInteractive(DocumentView* view, QMouseEvent const* event)
{
    QOR_CHECK_TEXT(
        m_lineBase != nullptr && m_lineRotate != nullptr, "m_line_base != __null && m_line_rotate != __null");
    GeoPoint2D pivot(m_lineBase->line().p1());
    GeoPoint2D base(m_lineBase->line().p2());
    double baseAngle = (base - pivot).angle();
    GeoPoint2D at = adjustedClickPos(view, event, pivot, baseAngle);
    double turn = (base - pivot).angle(at - pivot);
    // Turning the base point keeps the line at its original length, however far away the mouse is.
    // With a base 100 from the pivot at 20 degrees and the mouse 250 away at 50, the turn is 30
    // and the line ends 100 from the pivot.
    GeoPoint2D turned = base.rotated(turn, pivot);
    m_lineRotate->setLine(QLineF(pivot.toQPointF(), turned.toQPointF()));
    m_lineRotate->setVisible(turned != pivot);
    m_arc->setSpanAngle(turn);
    m_arc->update();
    GetInfoBox()->showValue(kFieldTurn, turn, false);
    GetInfoBox()->showValue(kFieldDirection, baseAngle + turn, false);
    // The vector is already relative to the pivot, so it is turned about the origin.
    GetInfoBox()->showValue(kFieldOpening, (base - pivot).rotated(turn, GeoPoint2D::origin()).opening(), true);
}

void ToolGradeRotate::mouseReleaseEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The release of the first click arrives with m_lineRotate still null and passes by, which
    // keeps the pivot for the next press.
    if (m_lineBase && m_lineRotate) {
        GeoPoint2D pivot(m_lineBase->line().p1());
        GeoPoint2D base(m_lineBase->line().p2());
        GeoPoint2D turned(m_lineRotate->line().p2());
        if (!(base != pivot) || !(turned != pivot)) {
            HintLine(InfoLevel2) << translated("Invalid axis, please retry");
        } else {
            double turn = (turned - pivot).angle() - (base - pivot).angle();
            // The remainder discards whole turns: a difference of 360 gives 0 and no command,
            // while 340 gives -20 and goes on. doRotate() receives the plain difference, the same
            // rotation.
            if (std::fabs(std::remainder(turn, 360.0)) > kNoTurn)
                doRotate(pivot, turn);
        }
        // Every outcome ends the operation, and only here, since stop() deletes the lines the
        // points were read from.
        stop();
    }
    event->accept();
    view->updateCursor(*this);
}

// The pivot is not passed on: the command is built from the subject and the angle alone.
void ToolGradeRotate::doRotate(GeoPoint2D const&, double angle)
{
    if (!m_manipulator || !m_scene)
        return;
    DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(m_scene->document());
    if (QUndoCommand* command = GradeRotateCommand::create(document, m_manipulator, angle))
        document->undoStack()->push(command);
}

void ToolGradeRotate::pressWithOption(DocumentView* view, QMouseEvent const* event)
{
    GeoPoint2D pivot;
    // Alt works in either of two phases. With no pivot this click picks the subject and the pivot
    // together; after a plain first click the subject and the pivot already set are kept, and this
    // click only opens the dialog.
    if (!m_lineBase) {
        if (!activate(view, event))
            return;
        m_scene = view->scene();
        pivot = snappedPoint(view, event->pos(), kAllSnaps).first;
    } else if (view->scene() != m_scene) {
        // The subject lives in another view's document.
        stop();
        return;
    } else {
        pivot = GeoPoint2D(m_lineBase->line().p1());
    }
    createPivot(m_scene, pivot);
    RotateGradingDialog dialog(view);
    dialog.editAngle->setText(QorLocale().formatAngle(0.0, QorLocale::WithSymbol));
    // The line edit does not take ownership of a validator, so the dialog is given as its parent.
    dialog.editAngle->setValidator(new AngleValidator(&dialog));
    dialog.editAngle->selectAll();
    dialog.editAngle->setFocus(Qt::OtherFocusReason);
    if (dialog.exec() == QDialog::Accepted) {
        double angle = 0.0;
        // The typed angle is read only when neither fixed choice is checked.
        if (dialog.check45->isChecked())
            angle = 45.0;
        else if (dialog.check90->isChecked())
            angle = 90.0;
        else
            angle = QorLocale().parseAngle(dialog.editAngle->text()).value;
        doRotate(pivot, angle);
    }
    // Runs after a cancelled dialog too, and after doRotate(), which needs the manipulator that
    // stop() drops.
    stop();
}

} // namespace QorSystem
