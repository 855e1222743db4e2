/*
 * Rolls one piece along another on screen, then lets the user adjust the two line lengths and keep
 * the position reached. The first press stores line A, the second stores line B and starts the
 * walk, which animates piece B's item and a red dot through equally long steps. When the animation
 * ends, onWalkingFinished opens the dialog and builds at most one command per piece, by size if
 * the walk is graded. m_walker shows whether piece B's item is still displaced, and stop() uses it
 * to put the item back on every early exit.
 */
#include "ToolPieceWalking.h"

#include "Dialog/PieceWalkingDialog.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorCore/AssertionError.h>
#include <QorCore/QorCursor.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/GradingNest.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>

#include <QBrush>
#include <QGraphicsEllipseItem>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QPen>
#include <QPropertyAnimation>
#include <QSettings>
#include <QUndoStack>

#include <boost/assign/list_of.hpp>

#include <cmath>

namespace QorSystem {

namespace {
// Spacing of the points on both paths. It also turns a number of steps into a length when the
// duration is worked out, so the two uses must stay together.
const double kStep = 0.1;
// The walk advances 5 cm a second.
const double kCentimetresPerSecond = 5.0;
// A length change no larger than this counts as none, so rounding noise from the dialog does not
// create an undo step.
const double kTiny = 1e-12;

[[maybe_unused]] const bool registered = Registration::constructor0<ToolPieceWalking>(
    "pwalking", QStringLiteral(":/images/tool_piecewalking.png"));

// A bold label of 14 pixels in the snap colour, centred on the item, at every zoom that size.
QGraphicsItem* createIdItem(QString const& text, QGraphicsItem* item, QWidget* widget)
{
    QGraphicsSimpleTextItem* label = new QGraphicsSimpleTextItem(text);
    QFont font = widget->font();
    font.setPixelSize(14);
    font.setWeight(75);
    label->setFont(font);
    QRectF bounds = item->boundingRect();
    label->setPos(bounds.left() + bounds.width() * 0.5, bounds.top() + bounds.height() * 0.5);
    QColor colour = QSettings().value(QStringLiteral("view/snape_color"), QColor(QStringLiteral("deepskyblue"))).value<QColor>();
    label->setBrush(QBrush(colour, Qt::SolidPattern));
    label->setFlag(QGraphicsItem::ItemIgnoresTransformations);
    return label;
}

SegmentLengthCommand::DigitizedPath mergeSegments(QListEx<SegmentLengthCommand::DigitizedPath> const& parts)
{
    SegmentLengthCommand::DigitizedPath merged;
    // The parts are joined in their given order and no point is dropped where two of them meet.
    for (SegmentLengthCommand::DigitizedPath const& part : parts)
        merged.append(part);
    return merged;
}

// Cuts the longer path to the shorter one's steps, its last step as long as the shorter's.
// False when they cannot walk together: a path of one step or none beside a different one,
// or no step at all.
bool bringToOneLength(SegmentLengthCommand::DigitizedPath& pathA, SegmentLengthCommand::DigitizedPath& pathB)
{
    if (pathA.size() == pathB.size())
        return !pathA.isEmpty();
    if (pathA.size() <= 1 || pathB.size() <= 1)
        return false;
    // The longer and shorter path are settled before anything is erased, since the sizes compared
    // here change with the next step. Both have at least two steps, which makes index n - 2 valid.
    SegmentLengthCommand::DigitizedPath& longer = pathA.size() > pathB.size() ? pathA : pathB;
    SegmentLengthCommand::DigitizedPath const& shorter = pathA.size() > pathB.size() ? pathB : pathA;
    int n = shorter.size();
    longer.erase(longer.begin() + n, longer.end());
    // Take a shorter path at x = 0, 0.1, 0.15 and a longer one at 0, 0.1, 0.2, 0.3, both along X.
    // The longer is cut to three steps, the last stretch is 0.05, and its end moves from 0.2 to
    // 0.1 + 0.05 = 0.15.
    double last = shorter[n - 2].first.distance(shorter[n - 1].first);
    GeoPoint2D const& before = longer[n - 2].first;
    GeoPoint2D const& direction = longer[n - 1].second;
    longer[n - 1].first = GeoPoint2D(before.x() + last * direction.x(), before.y() + last * direction.y());
    return true;
}

// Shifts the targets of the rows before the base by the base row's change, then changes every
// row that differs; true when one did.
bool adjustSizes(SegmentLengthCommand::ModifyFunction const& modify, SegmentLengthCommand::Param param,
                 QListEx<double>& current, QListEx<double> target, int base)
{
    // The function is empty for a locked line, because onWalkingFinished then passes no place to
    // store one. Its lengths stay as they are.
    if (!modify)
        return false;
    // With current lengths 10, 12, 14, targets 10, 13, 14 and base 1, the delta is 1 and the first
    // target becomes 9. The changes then start out as -1, 1 and 0. A base of -1, for a size that
    // was not found, skips the shift.
    if (base >= 0 && base < target.size() && base < current.size()) {
        double delta = target[base] - current[base];
        for (int i = 0; i < base; ++i)
            target[i] -= delta;
    }
    bool changed = false;
    for (int i = 0; i < target.size() && i < current.size(); ++i) {
        // The difference is taken anew in each round because modify is handed the current lengths
        // too. param is a copy, so the caller's lengthChange is not affected.
        param.lengthChange = target[i] - current[i];
        if (std::fabs(param.lengthChange) > kTiny) {
            modify(param, i, current);
            changed = true;
        }
    }
    return changed;
}
} // namespace

// Makes a graphics item usable by QPropertyAnimation, which needs a QObject with properties. With
// owned set, the wrapper deletes the item when it goes; otherwise the item outlives it.
ItemWithProperty::ItemWithProperty(QGraphicsItem* item, bool owned) : QObject(nullptr), m_owned(owned), m_item(item) {}

ItemWithProperty::~ItemWithProperty()
{
    if (m_owned)
        delete m_item;
}

QLineF ItemWithProperty::offset() const
{
    // Packs two points into one line, p1 for the position and p2 for the rotation origin, so that
    // a single animation moves both in step.
    return QLineF(m_item->pos(), m_item->transformOriginPoint());
}

void ItemWithProperty::setOffset(QLineF const& line)
{
    m_item->setPos(line.p1());
    m_item->setTransformOriginPoint(line.p2());
}

QPointF ItemWithProperty::pos() const
{
    return m_item->pos();
}

void ItemWithProperty::setPos(QPointF const& pos)
{
    m_item->setPos(pos);
}

double ItemWithProperty::rotation() const
{
    return m_item->rotation();
}

void ItemWithProperty::setRotation(double degrees)
{
    m_item->setRotation(degrees);
}

bool ItemWithProperty::isVisible() const
{
    return m_item->isVisible();
}

void ItemWithProperty::setVisible(bool visible)
{
    m_item->setVisible(visible);
}

void ItemWithProperty::reset()
{
    m_item->setRotation(0.0);
    m_item->setTransformOriginPoint(QPointF(0.0, 0.0));
    m_item->setPos(QPointF(0.0, 0.0));
}

ToolPieceWalking::ToolPieceWalking(QString const& iconPath)
    : ToolBase(iconPath), m_view(nullptr), m_animations(new QParallelAnimationGroup(this)), m_savedDecoration(false),
      m_decorationSaved(false), m_graded(false), m_altHeld(false), m_lengthA(0.0), m_lengthB(0.0),
      m_locked{false, false}, m_labelA(nullptr), m_labelB(nullptr), m_running(false), m_finalAngle(0.0), m_placed(false)
{
    // An animation stopped part-way does not emit finished, so stop() can break off a walk without
    // bringing up the dialog.
    connect(m_animations, &QAbstractAnimation::finished, this, &ToolPieceWalking::onWalkingFinished);
}

ToolPieceWalking::~ToolPieceWalking()
{
    // Halted before the wrappers are released, because the animations write to them.
    m_animations->stop();
    m_selectionA.reset();
    m_selectionB.reset();
    m_walker.reset();
    m_marker.reset();
}

QString ToolPieceWalking::toolTip() const
{
    return tr("Walking Piece");
}

std::vector<Qt::Key> ToolPieceWalking::shortcut() const
{
    return boost::assign::list_of(Qt::Key_W);
}

bool ToolPieceWalking::running() const
{
    return m_running;
}

void ToolPieceWalking::activeCursor(QCursor& cursor) const
{
    if (!m_selectionA)
        cursor = QorCursor::ufo();
    else
        cursor = m_altHeld ? QorCursor::option() : QorCursor::cross();
}

void ToolPieceWalking::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), kAllSnaps);
}

bool ToolPieceWalking::onKeyChanged(bool pressed, unsigned key)
{
    if (key == unsigned(Qt::Key_Space)) {
        // Jumping to the end applies the last key values and finishes the group, so Space leads to
        // the dialog just as a full walk does. The result stays false, so the key is not reported
        // as handled.
        if (pressed && m_animations->state() == QAbstractAnimation::Running)
            m_animations->setCurrentTime(m_animations->totalDuration());
        return false;
    }
    if (key == unsigned(Qt::Key_Alt)) {
        m_altHeld = pressed;
        return true;
    }
    return false;
}

void ToolPieceWalking::deleteLabels()
{
    delete m_labelA;
    // Cleared because onWalkingFinished removes the labels and then calls stop(), which comes here
    // again.
    m_labelA = nullptr;
    delete m_labelB;
    m_labelB = nullptr;
}

void ToolPieceWalking::stop()
{
    // Comes first so that no animation step touches the items while they are being put back.
    m_animations->stop();
    m_running = false;
    if (m_view) {
        if (DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(m_view->document()))
            emit document->modified(true);
        // Restored only if startWalk got far enough to save the setting; otherwise the view would
        // receive a value that was never read from it.
        if (m_decorationSaved)
            m_view->setDecorationEnabled(m_savedDecoration);
    }
    m_decorationSaved = false;
    m_selectionA.reset();
    m_selectionB.reset();
    m_view = nullptr;
    // A wrapper still held here means that the walk was not completed, so the item returns to its
    // place. onWalkingFinished releases it beforehand, which protects an accepted position from
    // this reset.
    if (m_walker) {
        m_walker->reset();
        m_walker.reset();
    }
    m_marker.reset();
    m_lengthA = 0.0;
    m_lengthB = 0.0;
    m_graded = false;
    m_locked[0] = false;
    m_locked[1] = false;
    m_dataA.reset();
    m_dataB.reset();
    m_modifyA.clear();
    m_modifyB.clear();
    deleteLabels();
    m_altHeld = false;
    ToolBase::stop();
}

void ToolPieceWalking::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_view && m_view->scene() != view->scene())
        stop();
    PatternSelectionPtr selection = boost::dynamic_pointer_cast<PatternSelection>(view->pick(event->pos()));
    if (!selection)
        return;
    // isValidClick also fills m_lengthB and m_locked[1], which are needed once the walk is over.
    // The second line must lie on a different piece, because B moves while A stands still.
    if (!m_selectionA) {
        chooseA(view, event->pos(), selection);
    } else if (SegmentLengthCommand::isValidClick(selection, &m_lengthB, &m_locked[1])
               && selection->piece() != m_selectionA->piece()) {
        startWalk(view, selection);
    }
    event->accept();
    view->updateCursor(*this);
}

void ToolPieceWalking::chooseA(DocumentView* view, QPoint const& pos, PatternSelectionPtr const& selection)
{
    // Stored even if the click proves unusable, since stop() and the scene comparison in
    // mousePressEvent depend on it. m_selectionA then stays empty and the next press is again a
    // first one.
    m_view = view;
    if (DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(view->document()))
        emit document->changed(StateGeometry);
    if (!SegmentLengthCommand::isValidClick(selection, &m_lengthA, &m_locked[0]))
        return;
    m_selectionA = selection;
    createPivot(view->scene(), snappedPoint(view, pos, kAllSnaps).first);
    if (QGraphicsItem* item = view->scene()->pieceItem(selection->piece())) {
        m_labelA = createIdItem(tr("A"), item, view);
        view->scene()->addItem(m_labelA);
    }
}

void ToolPieceWalking::startWalk(DocumentView* view, PatternSelectionPtr const& selection)
{
    DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(view->document());
    m_selectionB = selection;
    m_running = true;
    // A graded walk needs sizes to walk in.
    m_graded = m_altHeld && document && !document->gradingNest().isEmpty();
    QGraphicsItem* itemB = view->scene()->pieceItem(selection->piece());
    if (!itemB)
        return;
    // Read before it is switched off for the walk, so that stop() can restore what the user had.
    m_savedDecoration = view->decorationEnabled();
    m_decorationSaved = true;
    view->setDecorationEnabled(false);
    m_labelB = createIdItem(tr("B"), itemB, view);
    // As a child of the moving item the label travels with piece B. A's label is placed in the
    // scene directly, since its piece does not move.
    m_labelB->setParentItem(itemB);
    // Both lines are cut with the same spacing, so equal indices lie equally far along each. At
    // 0.1 a step, index 20 is about 2 cm from the start on both, and this is what lets walk() pair
    // the points.
    Path pathA = mergeSegments(SegmentLengthCommand::digitizePath(m_selectionA, kStep, true));
    Path pathB = mergeSegments(SegmentLengthCommand::digitizePath(m_selectionB, kStep, true));
    if (!bringToOneLength(pathA, pathB)) {
        // Too late for a plain return: the decoration is off and the labels exist, and stop()
        // undoes both.
        stop();
        return;
    }
    walk(pathA, pathB);
    if (document)
        emit document->modified(true);
}

void ToolPieceWalking::walk(Path const& pathA, Path const& pathB)
{
    deletePivot();
    DocumentScene* scene = m_view->scene();
    // Not owned: the piece item belongs to the scene and must survive the walk.
    m_walker.reset(new ItemWithProperty(scene->pieceItem(m_selectionB->piece()), false));
    // The rectangle is centred on the dot's own origin, so its position is the contact point
    // itself. Ignoring transformations keeps it four pixels wide at any zoom.
    QGraphicsEllipseItem* dot = new QGraphicsEllipseItem(-2, -2, 4, 4);
    dot->setBrush(QBrush(Qt::red, Qt::SolidPattern));
    dot->setPen(QPen(Qt::red));
    dot->setFlag(QGraphicsItem::ItemIgnoresTransformations);
    scene->addItem(dot);
    m_marker.reset(new ItemWithProperty(dot, true));

    // The group is reused for each walk. clear() deletes the animations of the last one and
    // addAnimation takes over the new ones, so they are not freed by hand.
    m_animations->clear();
    QPropertyAnimation* offset = new QPropertyAnimation(m_walker.get(), "offset");
    QPropertyAnimation* rotation = new QPropertyAnimation(m_walker.get(), "rotation");
    QPropertyAnimation* pos = new QPropertyAnimation(m_marker.get(), "pos");
    m_animations->addAnimation(offset);
    m_animations->addAnimation(rotation);
    m_animations->addAnimation(pos);
    // All zeros is the untransformed item, so piece B glides from its own place to the first
    // contact point during the first step.
    offset->setStartValue(QLineF(0, 0, 0, 0));
    rotation->setStartValue(0.0);
    pos->setStartValue(pathA[0].first.toQPointF());

    int n = pathA.size();
    double t = 0.0;
    double previousAngle = 0.0;
    for (int i = 0; i < n; ++i) {
        t += 1.0 / n;
        // Four steps give keys at 0.25, 0.5, 0.75 and 1. The last is set to exactly 1 because
        // adding 1 / n repeatedly may miss it, and a key above 1 would be rejected.
        double at = i == n - 1 ? 1.0 : t;
        GeoPoint2D const& a = pathA[i].first;
        GeoPoint2D const& b = pathB[i].first;
        // For a = (5, 3) and b = (2, 1) the position is (3, 2) and the origin (2, 1). Turning
        // about b leaves b where it is, and the shift then carries it onto a.
        offset->setKeyValueAt(at, QLineF(QPointF(a.x() - b.x(), a.y() - b.y()), b.toQPointF()));
        double angle = pathB[i].second.angle(pathA[i].second);
        // Keeps the piece from spinning the long way round. After 170 degrees an angle of -175
        // differs by 345, so it becomes 185 and the piece turns 15 degrees further.
        if (std::fabs(angle - previousAngle) >= 180.0)
            angle += angle > previousAngle ? -360.0 : 360.0;
        previousAngle = angle;
        rotation->setKeyValueAt(at, angle);
        pos->setKeyValueAt(at, a.toQPointF());
    }
    // In milliseconds: 100 steps of 0.1 cm are 10 cm, which take 2 seconds. The three animations
    // share the duration so that their keys fall at the same moments.
    int duration = int(n * 1000.0 * kStep / kCentimetresPerSecond);
    offset->setDuration(duration);
    rotation->setDuration(duration);
    pos->setDuration(duration);
    // The group is a member used again for later walks, so it must not delete itself on stopping.
    m_animations->start(QAbstractAnimation::KeepWhenStopped);
}

void ToolPieceWalking::onWalkingFinished()
{
    if (!m_view || !m_marker) {
        stop();
        return;
    }
    // The position is read from the dot, so the pivot has to be made before the dot is deleted.
    createPivot(m_view->scene(), GeoPoint2D(m_marker->pos()));
    m_marker.reset();
    DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(m_view->document());
    if (m_graded) {
        // Fills m_lengthsA with the lengths to be edited and returns the data gradedCommands later
        // builds from. For a locked line no modify function is requested.
        m_dataA = SegmentLengthCommand::prepareForGradingMode(document, m_selectionA, m_lengthsA,
                                                              m_locked[0] ? nullptr : &m_modifyA);
        m_dataB = SegmentLengthCommand::prepareForGradingMode(document, m_selectionB, m_lengthsB,
                                                              m_locked[1] ? nullptr : &m_modifyB);
    } else {
        // One entry per line gives the dialog the same list form as a graded walk.
        m_lengthsA = QListEx<double>() << m_lengthA;
        m_lengthsB = QListEx<double>() << m_lengthB;
    }
    PieceWalkingDialog dialog(document->gradingNest(), m_lengthsA, m_lengthsB, m_locked, m_view);
    if (dialog.exec() != QDialog::Accepted) {
        // m_walker is still held on cancel, so this moves piece B back to where it started.
        stop();
        return;
    }
    m_placed = false;
    // Recorded before the commands are built, because place() reads both values and the wrapper is
    // released soon after.
    m_finalOffset = m_walker->offset();
    m_finalAngle = m_walker->rotation();
    QList<QUndoCommand*> commands = m_graded ? gradedCommands(document, dialog) : plainCommands(document, dialog);
    // The item stays where the walk took it only when a command puts piece B there.
    bool placed = m_placed;
    if (!placed)
        m_walker->reset();
    m_walker.reset();
    // Deleting an item deletes its children, so B's label is removed while its piece item is still
    // known to exist, before a command runs.
    deleteLabels();
    QUndoStack* stack = document->undoStack();
    if (commands.size() == 1) {
        stack->push(commands.first());
    } else if (commands.size() == 2) {
        // Two commands, one per piece, are wrapped in a macro so that a single undo takes both
        // back. An empty list pushes nothing.
        stack->beginMacro(commands.first()->text());
        stack->push(commands[0]);
        stack->push(commands[1]);
        stack->endMacro();
    }
    stop();
}

QList<QUndoCommand*> ToolPieceWalking::plainCommands(DocumentPatPtr const& document, PieceWalkingDialog const& dialog)
{
    QListEx<double> newA = dialog.adjustedLengthA();
    QListEx<double> newB = dialog.adjustedLengthB();
    QOR_CHECK_TEXT(newA.size() == 1 && newB.size() == 1, "newLengthA.size() == 1 && newLengthB.size() == 1");
    QList<QUndoCommand*> commands;
    if (newA.size() != 1 || newB.size() != 1)
        return commands;
    bool keep = dialog.keepPiecePosition();
    SegmentLengthCommand::Param param = dialog.param();
    // The command wants the difference, not the new length: 20 changed to 20.5 gives 0.5. The same
    // param is used for B with its own difference.
    param.lengthChange = newA[0] - m_lengthA;
    if (std::fabs(param.lengthChange) > kTiny && !m_locked[0])
        if (SegmentLengthCommand* command = SegmentLengthCommand::create(document, m_selectionA, param, false))
            commands << command;
    param.lengthChange = newB[0] - m_lengthB;
    // Moving piece B needs a command even when its length is unchanged, so !keep is enough here. A
    // locked B gets none, m_placed stays false and the item returns to its start.
    if (!m_locked[1] && (std::fabs(param.lengthChange) > kTiny || !keep)) {
        if (SegmentLengthCommand* command = SegmentLengthCommand::create(document, m_selectionB, param, !keep)) {
            // The transform is applied to the command's own piece before the command is pushed,
            // since pushing already executes it.
            if (!keep)
                m_placed = place(command);
            commands << command;
        }
    }
    return commands;
}

QList<QUndoCommand*> ToolPieceWalking::gradedCommands(DocumentPatPtr const& document, PieceWalkingDialog const& dialog)
{
    QListEx<double> newA = dialog.adjustedLengthA();
    QListEx<double> newB = dialog.adjustedLengthB();
    QOR_CHECK_TEXT(newA.size() == m_lengthsA.size() && newB.size() == m_lengthsB.size(),
        "newLengthA.size() == lengthA.size() && newLengthB.size() == lengthB.size()");
    GradingNest nest = document->gradingNest();
    // Row of the medium size, from which adjustSizes takes its shift. It is -1 if that size is not
    // in the list.
    int base = nest.sizeNumberList().indexOf(nest.mediumSize());
    SegmentLengthCommand::Param param = dialog.param();
    // The lengths are adjusted before the commands are created, because create takes only the
    // prepared data and no lengths.
    bool changedA = adjustSizes(m_modifyA, param, m_lengthsA, newA, base);
    bool changedB = adjustSizes(m_modifyB, param, m_lengthsB, newB, base);
    QList<QUndoCommand*> commands;
    if (changedA)
        if (SegmentLengthCommand* command = SegmentLengthCommand::create(m_dataA, false))
            commands << command;
    bool keep = dialog.keepPiecePosition();
    // As in plainCommands, a new position alone is reason enough for a command on piece B.
    if (changedB || !keep) {
        if (SegmentLengthCommand* command = SegmentLengthCommand::create(m_dataB, !keep)) {
            if (!keep)
                m_placed = place(command);
            commands << command;
        }
    }
    return commands;
}

bool ToolPieceWalking::place(QorUndoCommand* command) const
{
    PiecePatPtr piece = command->modifiedPiece();
    // The false result keeps m_placed unset, and the caller then puts the item back.
    if (!piece)
        return false;
    CDbGroupObject* group = piece->group();
    // Turns about the contact point first and shifts afterwards, the same order in which the
    // graphics item combines rotation and position. Shifting first would move the contact point
    // away from the centre of the turn. The angle travels in the x of a point.
    group->applyTransform(true, TransformRotation, GeoPoint2D(m_finalOffset.p2()),
                          GeoPoint2D(m_finalAngle, 0.0), 0, nullptr, nullptr, 0.0);
    group->applyTransform(true, TransformTranslation, GeoPoint2D(0.0, 0.0),
                          GeoPoint2D(m_finalOffset.p1()), 0, nullptr, nullptr, 0.0);
    return true;
}

} // namespace QorSystem
