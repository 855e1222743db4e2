/*
 * Turns presses, moves and key changes into one straight line and pushes an undoable command that
 * adds points where it crosses the selected piece. The state runs from no line, through a line
 * whose direction is still open, to a fixed direction whose line follows the pointer; m_line and
 * m_directionFixed tell these apart. Releasing the button in the last state adds the points, and
 * stop() returns to the first. In option mode a dialog supplies the line instead, and a single
 * press completes the work.
 */
#include "ToolAddPoints.h"

#include "Dialog/ui_AddIntersectionPoints.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorCore/Logger.h>
#include <QorCore/QorCursor.h>
#include <QorCore/QorDialog.h>
#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>
#include <Shapebase/PatternSelection.h>
#include <Shapeview/AddPointAtIntersectCommand.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>

#include <QCoreApplication>
#include <QGraphicsLineItem>
#include <QMouseEvent>
#include <QUndoStack>

#include <cmath>

namespace QorSystem {

namespace {
// Compared per coordinate, so points count as the same only when both x and y differ by less than
// this.
const double kSamePoint = 0.0001;

// "Add Points at Intersection": a distance from the clicked point, across or down.
class AddIntersectionPointsDialog : public QorDialog, private Ui::AddIntersectionPoints
{
    Q_OBJECT
public:
    explicit AddIntersectionPointsDialog(QWidget* parent) : QorDialog(parent)
    {
        setupUi(this);
        loadPreviousState();
        editDistance->setText(QorLocale().formatLength(0.0, QorLocale::Options(QorLocale::WithSymbol)));
        editDistance->setValidator(new LengthValidator(this));
        editDistance->setFocus(Qt::OtherFocusReason);
        // The initial zero is selected, so typing replaces it.
        editDistance->selectAll();
    }

    // "Horizontally" moves the point across and draws the vertical line through it;
    // "Vertically" moves it down and draws the horizontal line.
    GeoLine2D line(GeoPoint2D const& at) const
    {
        double d = QorLocale().parseLength(editDistance->text()).value;
        if (radioHorizontal->isChecked())
            return GeoLine2D(90.0, GeoPoint2D(at.x() + d, at.y()));
        return GeoLine2D(0.0, GeoPoint2D(at.x(), at.y() + d));
    }
};

bool samePoint(GeoPoint2D const& a, GeoPoint2D const& b)
{
    return std::fabs(a.x() - b.x()) < kSamePoint && std::fabs(a.y() - b.y()) < kSamePoint;
}

GeoPoint2D p1Of(QGraphicsLineItem const* item)
{
    return GeoPoint2D(item->line().p1());
}

GeoPoint2D p2Of(QGraphicsLineItem const* item)
{
    return GeoPoint2D(item->line().p2());
}

// The initialiser does the work by registering the tool at load time; nothing reads the constant.
[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolAddPoints>("ipoint", QStringLiteral(":/images/tool_addpoints.png"));
} // namespace

ToolAddPoints::ToolAddPoints(QString const& iconPath)
    : ToolBase(iconPath)
    , m_scene(nullptr)
    , m_line(nullptr)
    , m_directionFixed(false)
    , m_angle(0.0)
    , m_measuredAngle(0.0)
    , m_through(0.0, 0.0)
    , m_shiftHeld(false)
    , m_optionMode(false)
{
}

QString ToolAddPoints::toolTip() const
{
    return QCoreApplication::translate("ToolAddPoints", "Intersection Points");
}

void ToolAddPoints::stop()
{
    // Deleting the item also takes it out of its scene. The null pointer then marks that no line
    // is in progress.
    delete m_line;
    m_line = nullptr;
    m_scene = nullptr;
    m_directionFixed = false;
    m_optionMode = false;
    ToolBase::stop();
}

void ToolAddPoints::activeCursor(QCursor& cursor) const
{
    if (m_optionMode)
        cursor = QorCursor::option();
    else if (m_line)
        cursor = QorCursor::cross();
    else
        cursor = QorCursor::ufo();
}

QListEx<PiecePatPtr> ToolAddPoints::selectedPieces(DocumentView const* view) const
{
    QListEx<PiecePatPtr> pieces;
    // The document comes from m_scene, so callers must set that first; without it the result is
    // empty.
    DocumentPatPtr doc = m_scene ? boost::dynamic_pointer_cast<DocumentPat>(m_scene->document()) : DocumentPatPtr();
    if (!doc)
        return pieces;
    for (boost::shared_ptr<AbstractPiece> const& piece :
         PatternSelection::selectedObjects(*doc, view->filter())->pieces())
        pieces.append(boost::dynamic_pointer_cast<PiecePat>(piece));
    return pieces;
}

void ToolAddPoints::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A line begun in another scene is dropped, and this press then counts as a new start.
    if (m_line && view->scene() != m_scene)
        stop();
    m_scene = view->scene();
    QListEx<PiecePatPtr> pieces = selectedPieces(view);
    if (pieces.size() != 1) {
        // Several pieces give a hint; an empty selection is ignored silently.
        if (pieces.size() > 1)
            HintLine(InfoLevel2) << QCoreApplication::translate("ToolAddPoints", "Please select only one piece");
        m_scene = nullptr;
        return;
    }
    // Recorded before fixDirection() reads it; later changes arrive through onKeyChanged().
    m_shiftHeld = event->modifiers() & Qt::ShiftModifier;
    if (!m_line) {
        GeoPoint2D start = snappedPoint(view, event->pos(), kAllSnaps).first;
        if (m_optionMode) {
            askDistance(view, start, pieces.first());
            event->accept();
            return;
        }
        startDirection(view, start);
    } else {
        fixDirection();
    }
    view->updateCursor(*this);
    event->accept();
}

void ToolAddPoints::startDirection(DocumentView* view, GeoPoint2D const& start)
{
    m_line = new QGraphicsLineItem(QLineF(start.toQPointF(), start.toQPointF()));
    m_line->setPen(QPen(QBrush(Qt::blue), 0.0));
    m_line->setZValue(DocumentScene::kTopMostZValue);
    m_line->hide();
    view->scene()->addItem(m_line);
}

// A press at the start itself gives no direction: the tool keeps waiting for its end.
void ToolAddPoints::fixDirection()
{
    GeoPoint2D a = p1Of(m_line);
    GeoPoint2D b = p2Of(m_line);
    if (samePoint(a, b)) {
        m_line->hide();
        return;
    }
    m_line->show();
    m_directionFixed = true;
    // The measured angle is kept beside the used one so that letting go of Shift can restore it.
    m_measuredAngle = (b - a).angle();
    m_angle = m_shiftHeld ? constrained(m_measuredAngle) : m_measuredAngle;
    m_through = b;
    m_bounds = m_scene->patternExtent();
    double width = m_bounds.width();
    double height = m_bounds.height();
    // Enlarges the extent in proportion to its size so the chord can reach past the pattern. A
    // zero or negative size adds nothing.
    m_bounds.expand(width > 0.0 ? width / 2.0 : 0.0, height > 0.0 ? height / 2.0 : 0.0);
    showChord(GeoLine2D(a, b));
}

// Horizontal when the angle lies nearer the x axis, else vertical.
double ToolAddPoints::constrained(double angle) const
{
    double radians = angle * kDegToRad;
    // 30 degrees gives 0, as 0.87 exceeds 0.5; 60 degrees gives 90. Absolute values make opposite
    // directions equal.
    return std::fabs(std::cos(radians)) > std::fabs(std::sin(radians)) ? 0.0 : 90.0;
}

void ToolAddPoints::showChord(GeoLine2D const& line)
{
    GeoPoint2D p1;
    GeoPoint2D p2;
    // A line that misses the bounds or only touches a corner has no chord to show. Only the
    // display is affected: m_angle and m_through still define the line used on release.
    if (!m_bounds.intersect(line, p1, p2) || samePoint(p1, p2)) {
        m_line->hide();
        return;
    }
    m_line->setLine(QLineF(p1.toQPointF(), p2.toQPointF()));
    m_line->show();
}

void ToolAddPoints::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    if (!m_line || view->scene() != m_scene) {
        snappedPoint(view, event->pos(), kAllSnaps);
        return;
    }
    if (m_directionFixed) {
        // Once the direction is fixed, the pointer moves the line without turning it.
        m_through = snappedPoint(view, event->pos(), kAllSnaps).first;
        showChord(GeoLine2D(m_angle, m_through));
        return;
    }
    GeoPoint2D a = p1Of(m_line);
    GeoPoint2D b = snappedPoint(view, event->pos(), a, kAllSnaps).first;
    if (event->modifiers() & Qt::ShiftModifier) {
        double alpha = (b - a).angle();
        // Turns the end about the start by the rounding difference, which keeps the length: were
        // 43 degrees rounded to 45, the turn would be 2.
        b = b.rotated(DocumentView::roundAngle(alpha) - alpha, a);
    }
    m_line->setLine(QLineF(a.toQPointF(), b.toQPointF()));
}

void ToolAddPoints::mouseReleaseEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The release after the first press finds no fixed direction and leaves the line alone. The
    // selection is read again here, since it may have changed since the press; unless it is
    // exactly one piece, the line ends without adding points.
    if (m_line && m_directionFixed) {
        QListEx<PiecePatPtr> pieces = selectedPieces(view);
        if (pieces.size() == 1)
            addPoints(view, pieces.first(), GeoLine2D(m_angle, m_through));
        stop();
        view->updateCursor(*this);
    }
    event->accept();
}

bool ToolAddPoints::onKeyChanged(bool pressed, unsigned key)
{
    if (key == unsigned(Qt::Key_Alt)) {
        // Alt cannot switch modes while a line is in progress.
        if (m_line)
            return false;
        m_optionMode = pressed;
        return true;
    }
    if (key == unsigned(Qt::Key_Shift)) {
        m_shiftHeld = pressed;
        // Before the direction is fixed, only the flag changes. Afterwards the line swings at once
        // about m_through, without waiting for a pointer move.
        if (m_line && m_directionFixed) {
            m_angle = pressed ? constrained(m_measuredAngle) : m_measuredAngle;
            showChord(GeoLine2D(m_angle, m_through));
        }
    }
    return false;
}

void ToolAddPoints::askDistance(DocumentView* view, GeoPoint2D const& at, PiecePatPtr const& piece)
{
    {
        // The inner block destroys the dialog before the tool is reset and the cursor updated.
        AddIntersectionPointsDialog dialog(view);
        if (dialog.exec() == QDialog::Accepted)
            addPoints(view, piece, dialog.line(at));
    }
    stop();
    view->updateCursor(*this);
}

void ToolAddPoints::addPoints(DocumentView const* view, PiecePatPtr const& piece, GeoLine2D const& line)
{
    DocumentPatPtr doc = boost::dynamic_pointer_cast<DocumentPat>(view->document());
    AddPointAtIntersectCommand* command = AddPointAtIntersectCommand::create(doc, piece, line, pickTolerance(view));
    // No command means nothing to undo. Otherwise push() runs it and the undo stack takes
    // ownership.
    if (command)
        doc->undoStack()->push(command);
}

} // namespace QorSystem

#include "ToolAddPoints.moc"
