/*
 * Lets a drag change the grading of one or more points. Activation chooses the subject points,
 * beginTranslation opens a drag, addOffset sums the movement, and end turns the sum into an undo
 * command. The sum is spread over the sizes in proportion to their distance from the medium size,
 * and the dashed preview uses the same shares as the final edit. Subject points keep the piece
 * versions made by earlier edits, so they can still be found after an undo or redo.
 */
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/GradingManipulator.h>

#include "GradeRuns.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GradationData.h>
#include <Shapebase/PatternSelection.h>

#include <QCoreApplication>
#include <QGraphicsPathItem>
#include <QPainterPath>
#include <QPen>

#include <cmath>
#include <cstdlib>

namespace QorSystem {

namespace {
const double kNoMove = 0.0001;

// Matches on any piece version the subject point holds, not just the latest one.
bool samePoint(GradingManipulator::SubjectPoint const& a, PiecePatPtr const& piece, int number)
{
    return a.pieces.contains(piece) && a.number == number;
}

// The selected points of a selection, each once.
QList<GradingManipulator::SubjectPoint> selectedPoints(Selection const* selection)
{
    QList<GradingManipulator::SubjectPoint> points;
    PatternSelection const* pattern = dynamic_cast<PatternSelection const*>(selection);
    if (!pattern)
        return points;
    for (PatternSelection::PickedObject const& object : pattern->objects()) {
        if (object.kind != PatternSelection::PointPicked || !object.point || !object.piece)
            continue;
        // A point listed twice would be edited twice: editDeltas reads the offsets back from the
        // copy it has already changed.
        bool known = false;
        for (GradingManipulator::SubjectPoint const& p : points)
            known = known || samePoint(p, object.piece, object.point->number());
        if (!known)
            points.append(GradingManipulator::SubjectPoint { { object.piece }, object.point->number() });
    }
    return points;
}

} // namespace

GradingManipulator::GradingManipulator() : m_translating(false), m_preview(nullptr) {}

GradingManipulator::~GradingManipulator()
{
    removePreview();
}

bool GradingManipulator::activateSubject(DocumentScene& scene, boost::shared_ptr<Selection> selection)
{
    removePreview();
    // The old subject is dropped before the checks, so a refused activation leaves no points
    // behind.
    m_subject.clear();
    m_translating = false;
    m_total = GeoPoint2D();
    DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(scene.document());
    boost::shared_ptr<PatternSelection> picked = boost::dynamic_pointer_cast<PatternSelection>(selection);
    // At least two sizes are needed, because the medium size keeps a zero offset and a lone size
    // would leave nothing to grade.
    if (!document || document->gradingNest().sizeCount() < 2 || !picked
        || picked->kind() != PatternSelection::PointPicked || !picked->pickedVector() || !picked->piece())
        return false;
    PiecePatPtr piece = picked->piece();
    int number = picked->pickedVector()->number();
    QList<SubjectPoint> selected = selectedPoints(scene.currentSelection().get());
    bool amongSelected = false;
    for (SubjectPoint const& p : selected)
        amongSelected = amongSelected || samePoint(p, piece, number);
    // Picking one of the selected points acts on the whole selection; picking a point outside it
    // acts on that point alone.
    if (amongSelected)
        m_subject = selected;
    else
        m_subject.append(SubjectPoint { { piece }, number });
    m_scene = &scene;
    return true;
}

DocumentPatPtr GradingManipulator::document() const
{
    return m_scene ? boost::dynamic_pointer_cast<DocumentPat>(m_scene->document()) : DocumentPatPtr();
}

DocumentScene* GradingManipulator::scene() const
{
    return m_scene;
}

PiecePatPtr GradingManipulator::currentPiece(SubjectPoint const& point) const
{
    DocumentPatPtr doc = document();
    // Searches from the newest version to the oldest and takes the first one the document holds.
    // After an undo that is an older version, after a redo the newer one again.
    for (int i = point.pieces.size() - 1; doc && i >= 0; --i) {
        if (doc->contains(point.pieces[i].get()))
            return point.pieces[i];
    }
    return PiecePatPtr();
}

CDbPointQOR const* GradingManipulator::currentPoint(SubjectPoint const& point) const
{
    PiecePatPtr piece = currentPiece(point);
    return piece ? piece->group()->vectorByNumber(point.number) : nullptr;
}

std::pair<bool, GeoPoint2D> GradingManipulator::snappedPoint(DocumentView* view, QPoint const& position) const
{
    std::pair<bool, GeoPoint2D> result(false, GeoPoint2D());
    if (!view || view->scene() != m_scene)
        return result;
    GeoPoint2D at(view->mapToScene(position));
    // Dividing by the scale turns the snap zone into scene units, so it keeps its size on screen:
    // a zone of 10 at scale 2 reaches 5 units.
    double best = DocumentView::snapZoneSize() / view->getScale();
    for (SubjectPoint const& p : m_subject) {
        CDbPointQOR const* point = currentPoint(p);
        if (!point)
            continue;
        double distance = point->position().distance(at);
        // The limit shrinks to the best distance so far, which leaves the nearest point. On a tie
        // the later point wins.
        if (distance <= best) {
            best = distance;
            result = std::make_pair(true, point->position());
        }
    }
    return result;
}

bool GradingManipulator::beginTranslation(GeoPoint2D const&)
{
    removePreview();
    m_total = GeoPoint2D();
    m_translating = isActive() && document();
    if (m_translating)
        showPreview();
    return m_translating;
}

void GradingManipulator::addOffset(GeoPoint2D const& offset)
{
    // One infinite or NaN offset would spoil the running sum for the rest of the drag, so it is
    // ignored.
    if (!m_translating || !std::isfinite(offset.x()) || !std::isfinite(offset.y()))
        return;
    m_total += offset;
    showPreview();
}

QUndoCommand* GradingManipulator::end(bool cancel)
{
    removePreview();
    // The drag state is saved and cleared before the early returns, so a cancelled or empty drag
    // leaves nothing for the next one.
    bool wasTranslating = m_translating;
    m_translating = false;
    GeoPoint2D total = m_total;
    m_total = GeoPoint2D();
    DocumentPatPtr doc = document();
    if (cancel || !wasTranslating || !doc || (std::fabs(total.x()) < kNoMove && std::fabs(total.y()) < kNoMove))
        return nullptr;
    std::vector<double> shares = sizeShares(*doc);
    // The lambda holds the shares by reference and must not outlive this call; editDeltas uses it
    // at once. A total of (3, 0) with a share of 1/3 adds (1, 0).
    DeltaEdit spread = [&shares, total](GeoPoint2D const& delta, int size) {
        return delta + total * shares[size_t(size)];
    };
    QorUndoCommand* command =
        new QorUndoCommand(doc, QCoreApplication::translate("GradingManipulator", "Manipulate Grading"));
    if (editDeltas(doc, spread, *command))
        return command;
    delete command;
    return nullptr;
}

// Applies the edit to working copies and records them in the command. Returns false, with the
// command untouched, when a subject point has no piece in the document or no offset changes.
bool GradingManipulator::editDeltas(DocumentPatPtr const& document, DeltaEdit const& edit, QorUndoCommand& command)
{
    if (!document || document != this->document() || !isActive())
        return false;
    GradingNest nest = document->gradingNest();
    size_t sizeCount = size_t(nest.sizeCount());
    int base = nest.indexOf(nest.mediumSize());
    QList<PiecePatPtr> originals;
    QList<PiecePatPtr> copies;
    QList<PiecePatPtr> current;
    for (SubjectPoint const& p : m_subject) {
        PiecePatPtr piece = currentPiece(p);
        if (!piece)
            return false;
        current.append(piece);
        // Points on the same piece share one copy, so their edits end up in a single change
        // instead of replacing each other.
        if (!originals.contains(piece)) {
            originals.append(piece);
            copies.append(piece->workingCopy());
        }
    }
    bool changed = false;
    for (int s = 0; s < m_subject.size(); ++s) {
        SubjectPoint const& p = m_subject[s];
        CDbGroupObject* group = copies[originals.indexOf(current[s])]->group();
        CDbPointQOR* point = group->vectorByNumber(p.number);
        if (!point)
            continue;
        std::vector<GeoPoint2D> before = GradeRuns::deltasOf(*point, int(sizeCount));
        std::vector<GeoPoint2D> after(sizeCount);
        // The medium size is set to zero whatever the edit would return for it.
        for (size_t i = 0; i < sizeCount; ++i)
            after[i] = int(i) == base ? GeoPoint2D() : edit(before[i], int(i));
        if (!GradeRuns::differs(before, after))
            continue;
        GradeRuns::setDeltas(*point, after);
        changed = true;
    }
    if (!changed)
        return false;
    // Runs only after all points are edited, so each copy is brought up to date once, with its
    // final offsets.
    for (int i = 0; i < originals.size(); ++i) {
        CDbGroupObject* group = copies[i]->group();
        group->againObjects(true, group->getGradingData(), true);
        command.addChange(originals[i], copies[i]);
    }
    // Adding the copies lets currentPiece find the points once the command has put them in the
    // document. The earlier versions stay in the list for undo.
    for (int s = 0; s < m_subject.size(); ++s)
        m_subject[s].pieces.append(copies[originals.indexOf(current[s])]);
    return true;
}

// Gives the size furthest from the medium one a share of 1 and the medium one 0. With five sizes
// and the medium at index 1, the furthest distance is 3 and the shares are -1/3, 0, 1/3, 2/3 and
// 1. Sizes on the other side of the medium get negative shares, so they move the opposite way.
std::vector<double> GradingManipulator::sizeShares(DocumentPat const& document)
{
    GradingNest nest = document.gradingNest();
    int count = nest.sizeCount();
    int base = nest.indexOf(nest.mediumSize());
    std::vector<double> shares(size_t(count > 0 ? count : 0), 0.0);
    // Without a medium size in the nest all shares stay zero, and a drag then adds nothing.
    if (base < 0)
        return shares;
    int furthest = 0;
    for (int i = 0; i < count; ++i) {
        // The >= lets the higher index win a tie: with five sizes around index 2, both ends are 2
        // away and the last one becomes the reference.
        if (std::abs(i - base) >= std::abs(furthest))
            furthest = i - base;
    }
    if (furthest == 0)
        return shares;
    for (int i = 0; i < count; ++i)
        shares[size_t(i)] = double(i - base) / double(furthest);
    return shares;
}

void GradingManipulator::showPreview()
{
    DocumentPatPtr doc = document();
    if (!m_scene || !doc)
        return;
    // The item is created once per drag and then only gets new paths. Its pen width of 0 draws a
    // one-pixel line at any zoom.
    if (!m_preview) {
        m_preview = new QGraphicsPathItem;
        QPen pen(DocumentScene::selectionColor(), 0, Qt::DashLine);
        m_preview->setPen(pen);
        m_preview->setZValue(DocumentScene::kTopMostZValue);
        m_scene->addItem(m_preview);
    }
    std::vector<double> shares = sizeShares(*doc);
    QPainterPath path;
    // Each subject point's graded positions in size order, the offset spread over them.
    for (SubjectPoint const& p : m_subject) {
        CDbPointQOR const* point = currentPoint(p);
        if (!point)
            continue;
        for (size_t i = 0; i < shares.size(); ++i) {
            GeoPoint2D at = point->position() + point->delta(t_0_Based(short(i))) + m_total * shares[i];
            if (i == 0)
                path.moveTo(at.toQPointF());
            else
                path.lineTo(at.toQPointF());
        }
    }
    m_preview->setPath(path);
}

void GradingManipulator::removePreview()
{
    // A scene that went first took its items with it.
    if (m_scene)
        delete m_preview;
    // Clearing the pointer makes the next showPreview build a new item.
    m_preview = nullptr;
}

} // namespace QorSystem
