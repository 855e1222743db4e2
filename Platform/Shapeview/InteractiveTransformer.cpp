/*
 * Moves, rotates or mirrors the selected pieces, points and curves during a drag. A begin call
 * sets the transform and its origin, sorts the selection into one move per piece and builds a
 * dashed preview. Offsets then add up in a single total, which is the shift for a translation, the
 * angle in its x for a rotation, and the direction of the axis for a symmetry. The end call
 * applies that total to working copies and returns them in an undo command, leaving the pieces in
 * the document as they are.
 */
#include <Shapeview/DocumentScene.h>
#include <Shapeview/InteractiveTransformer.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorGeo/GeoLine2D.h>
#include <Shapebase/PatternSelection.h>

#include <QCoreApplication>
#include <QGraphicsPathItem>
#include <QPainterPath>
#include <QPen>

#include <cmath>

namespace QorSystem {

namespace {
const double kNoMove = 1e-12;
// Half the size of the cross that stands for a free point in the preview, in centimetres.
const double kCrossHalf = 0.15;
const double kFullTurn = 360.0;

QString commandText(InteractiveTransformer::Transform transform)
{
    if (transform == InteractiveTransformer::Rotation)
        return QCoreApplication::translate("InteractiveTransformer", "Rotate");
    if (transform == InteractiveTransformer::Symmetry)
        return QCoreApplication::translate("InteractiveTransformer", "Symmetry");
    return QCoreApplication::translate("InteractiveTransformer", "Move");
}
} // namespace

InteractiveTransformer::InteractiveTransformer(DocumentScene& scene, boost::shared_ptr<Selection> const& selection)
    : m_scene(&scene), m_selection(selection), m_transform(NoTransform), m_preview(nullptr)
{
}

InteractiveTransformer::~InteractiveTransformer()
{
    removePreview();
}

void InteractiveTransformer::beginTranslation()
{
    begin(Translation, GeoPoint2D());
}

void InteractiveTransformer::beginRotation(GeoPoint2D const& pivot)
{
    begin(Rotation, pivot);
}

void InteractiveTransformer::beginSymmetry(GeoPoint2D const& axisPoint)
{
    begin(Symmetry, axisPoint);
}

// The order matters: the preview is built from the collected moves and is drawn at once with the
// new transform, origin and zero total.
void InteractiveTransformer::begin(Transform transform, GeoPoint2D const& origin)
{
    removePreview();
    m_transform = transform;
    m_origin = origin;
    m_total = GeoPoint2D();
    collectMoves();
    showPreview();
}

void InteractiveTransformer::addOffset(GeoPoint2D const& offset, int, GeoPoint2D const*, int*, double)
{
    // An offset that arrives before a begin call or after end is ignored, as is one that is not
    // finite and would spoil the total.
    if (m_transform == NoTransform || !std::isfinite(offset.x()) || !std::isfinite(offset.y()))
        return;
    m_total += offset;
    updatePreview();
}

bool InteractiveTransformer::changesAnything() const
{
    switch (m_transform) {
    case Translation:
    case Symmetry:
        // For a symmetry a zero total means that the axis has no direction yet, so there is
        // nothing to mirror in.
        return std::fabs(m_total.x()) > kNoMove || std::fabs(m_total.y()) > kNoMove;
    case Rotation: {
        // The remainder folds the angle into -180..180: 720 becomes 0 and counts as no change,
        // while 359 becomes -1 and does count.
        double turn = std::remainder(m_total.x(), kFullTurn);
        return std::fabs(turn) > kNoMove;
    }
    case NoTransform:
        break;
    }
    return false;
}

GeoPoint2D InteractiveTransformer::transformed(GeoPoint2D const& position) const
{
    switch (m_transform) {
    case Translation:
        return position + m_total;
    case Rotation:
        return position.rotated(m_total.x(), m_origin);
    case Symmetry:
        // Until the drag gives the axis a direction, the position is returned as it is, because a
        // line through two equal points is undefined.
        if (changesAnything())
            return GeoLine2D(m_origin, m_origin + m_total).mirror(position);
        break;
    case NoTransform:
        break;
    }
    return position;
}

// Takes the transform as an argument because end() has already reset m_transform by then; the
// origin and the total are still read from the members.
void InteractiveTransformer::apply(Transform transform, PieceMove const& move, CDbGroupObject& group) const
{
    GeoPoint2D axisEnd = m_origin + m_total;
    // A whole piece is transformed through its group in one step. Its single points and curves are
    // then left alone, or they would move twice.
    if (move.whole) {
        if (transform == Translation)
            group.translationTotal(&m_total, false, 0);
        else if (transform == Rotation)
            group.rotate(m_total.x(), m_origin);
        else
            group.applyTransform(false, TransformSymmetry, m_origin, axisEnd, 0, nullptr, nullptr, 0.0);
        return;
    }
    for (int number : move.points) {
        CDbPointQOR* p = group.vectorByNumber(number);
        if (!p)
            continue;
        if (transform == Translation)
            p->translate(m_total);
        else if (transform == Rotation)
            p->rotate(m_total.x(), m_origin);
        else
            p->mirror(m_origin, axisEnd);
    }
    // The indices were taken from the original piece and are used on its copy, which relies on
    // both listing their curves in the same order. A curve that was not found has index -1 and is
    // skipped.
    QList<CurveObject*> curves = group.curves();
    for (int index : move.curves) {
        if (index < 0 || index >= curves.size())
            continue;
        if (transform == Translation)
            curves[index]->translate(m_total);
        else if (transform == Rotation)
            curves[index]->rotate(m_total.x(), m_origin);
        else
            curves[index]->mirror(m_origin, axisEnd);
    }
    // Comes last, so that the group is updated from points and curves that have all been moved.
    group.againObjects(true, group.getGradingData(), true);
}

QorUndoCommand* InteractiveTransformer::end(int, double)
{
    removePreview();
    // Must be read before m_transform is reset, since it answers false without a transform.
    bool changes = changesAnything();
    Transform transform = m_transform;
    // After this a second end() returns null and further offsets have no effect until the next
    // begin call.
    m_transform = NoTransform;
    DocumentPatPtr document = m_scene ? boost::dynamic_pointer_cast<DocumentPat>(m_scene->document()) : DocumentPatPtr();
    if (!document || !changes)
        return nullptr;

    QorUndoCommand* command = nullptr;
    for (PieceMove const& move : m_moves) {
        // A piece that has left the document since the begin call is skipped.
        if (!document->contains(move.piece.get()))
            continue;
        PiecePatPtr copy = move.piece->workingCopy();
        apply(transform, move, *copy->group());
        // The command is created with the first piece that is still present, so the result is null
        // rather than an empty command.
        if (!command)
            command = new QorUndoCommand(document, commandText(transform));
        command->addChange(move.piece, copy);
    }
    return command;
}

void InteractiveTransformer::collectMoves()
{
    m_moves.clear();
    // The selection given at construction comes first; the scene's current one is used only when
    // that is missing or empty.
    boost::shared_ptr<Selection> source = m_selection;
    if ((!source || source->isEmpty()) && m_scene)
        source = m_scene->currentSelection();
    if (!source || source->isEmpty())
        return;

    // Finds or adds the move of a piece, so several picks on one piece end in one change. The
    // reference may become invalid when the next move is appended, so it must not be kept across
    // calls.
    auto moveOf = [this](PiecePatPtr const& piece) -> PieceMove& {
        for (PieceMove& move : m_moves) {
            if (move.piece == piece)
                return move;
        }
        m_moves.append(PieceMove());
        m_moves.last().piece = piece;
        return m_moves.last();
    };
    boost::shared_ptr<PatternSelection> pattern = boost::dynamic_pointer_cast<PatternSelection>(source);
    // A selection of another kind has no picked points or lines, so its pieces are moved as a
    // whole.
    if (!pattern) {
        for (boost::shared_ptr<AbstractPiece> const& piece : source->pieces()) {
            if (PiecePatPtr p = boost::dynamic_pointer_cast<PiecePat>(piece))
                moveOf(p).whole = true;
        }
        return;
    }
    for (PatternSelection::PickedObject const& object : pattern->objects()) {
        if (!object.piece)
            continue;
        PieceMove& move = moveOf(object.piece);
        CDbGroupObject const& group = *object.piece->group();
        if (object.kind == PatternSelection::PiecePicked) {
            move.whole = true;
        } else if (object.kind == PatternSelection::PointPicked && object.point) {
            move.points.insert(object.point->number());
        } else if (object.kind == PatternSelection::LinePicked && object.line) {
            // The numbers go into a set: a corner shared by two picked lines is moved once, not
            // twice.
            for (CDbPointQOR const* p : object.line->points())
                move.points.insert(p->number());
            // Curves are noted by index because the edit is made on a copy of the piece, where a
            // pointer to the original's curve would be of no use.
            if (CurveObject* curve = object.line->getCurve())
                move.curves.insert(group.curves().indexOf(curve));
        } else if (object.kind == PatternSelection::ContourPicked && object.contour) {
            for (CDbPointQOR const* p : object.contour->points())
                move.points.insert(p->number());
            for (CurveObject* curve : object.contour->curves())
                move.curves.insert(group.curves().indexOf(curve));
        }
    }
}

void InteractiveTransformer::showPreview()
{
    m_previewLines.clear();
    for (PieceMove const& move : m_moves) {
        CDbGroupObject* group = move.piece->group();
        auto isMoved = [&move](CDbPointQOR const* p) { return move.whole || move.points.count(p->number()) != 0; };
        // Keeps a line if at least one of its points moves. The others are stored as fixed, so the
        // preview shows how the line stretches between them.
        auto addLine = [this, &isMoved](std::vector<CDbPointQOR*> const& points, bool closed) {
            PreviewLine line;
            line.closed = closed;
            bool any = false;
            for (CDbPointQOR const* p : points) {
                line.points.append(p->position().toQPointF());
                line.moved.append(isMoved(p));
                any = any || line.moved.last();
            }
            if (any && line.points.size() > 1)
                m_previewLines.append(line);
        };
        for (GabaritObject* contour : group->gabarits())
            addLine(contour->points(), true);
        for (LineObject* line : group->lines())
            addLine(line->points(), false);
        for (CDbPointQOR* point : group->pointsOffLines()) {
            if (!isMoved(point))
                continue;
            QPointF at = point->position().toQPointF();
            // A free point has no line to show it, so two diagonals through it form a cross. Both
            // ends of each are marked as moved, and the cross follows the drag.
            for (QPointF const& half : { QPointF(kCrossHalf, kCrossHalf), QPointF(kCrossHalf, -kCrossHalf) }) {
                PreviewLine cross;
                cross.points << at - half << at + half;
                cross.moved << true << true;
                m_previewLines.append(cross);
            }
        }
    }
    // With no scene or nothing to move no item is created, and updatePreview then returns at once.
    if (!m_scene || m_previewLines.isEmpty())
        return;
    m_preview = new QGraphicsPathItem;
    m_preview->setPen(QPen(DocumentScene::selectionColor(), 0, Qt::DashLine));
    m_preview->setZValue(DocumentScene::kTopMostZValue);
    m_scene->addItem(m_preview);
    updatePreview();
}

void InteractiveTransformer::updatePreview()
{
    if (!m_preview)
        return;
    QPainterPath path;
    for (PreviewLine const& line : m_previewLines) {
        for (int i = 0; i < line.points.size(); ++i) {
            // Positions are computed from those stored at the begin call and the whole total, not
            // from the last preview, so rounding errors do not build up over a long drag.
            QPointF p = line.moved[i] ? transformed(GeoPoint2D(line.points[i])).toQPointF() : line.points[i];
            if (i == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
        // Joins the last point of a contour to its first.
        if (line.closed)
            path.closeSubpath();
    }
    m_preview->setPath(path);
}

void InteractiveTransformer::removePreview()
{
    // A scene that went first took its items with it.
    if (m_scene)
        delete m_preview;
    // Without an item, updatePreview does nothing until a begin call builds a new one.
    m_preview = nullptr;
}

} // namespace QorSystem
