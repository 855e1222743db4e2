/*
 * Finds what lies under a click or inside a zone of a pattern document, and reads or changes the
 * selection flags of what it found. The pick functions build a list of picked objects, and the
 * accessors, snapping and click handling work from the first entry of that list. The flags live in
 * the document's points, lines, contours and groups, not here, so two selections over the same
 * objects see each other's changes. Methods that change flags report whether anything changed.
 * Preparing a cut is separate: it sets the flags of one piece from a lasso and derives runs of
 * contour points from them.
 */
#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorGeo/GeoSegment2D.h>
#include <Shapebase/PatternSelection.h>
#include <Shapebase/ViewFilter.h>

namespace QorSystem {

namespace {

typedef PatternSelection::PickedObject Picked;

// The segment of a picked contour edge or the nearest segment of a picked line.
bool pickedSegment(Picked const& object, GeoPoint2D const& at, GeoSegment2D* segment)
{
    std::vector<GeoPoint2D> points;
    if (object.kind == PatternSelection::ContourPicked && object.contour && object.edge >= 0) {
        // An edge is named by the index of its start point, and the last edge closes the ring: in
        // a ring of four points, edge 3 runs from point 3 to point 0.
        std::vector<CDbPointQOR*> const& ring = object.contour->points();
        if (ring.size() < 2)
            return false;
        *segment = GeoSegment2D(ring[size_t(object.edge)]->position(),
                                ring[(size_t(object.edge) + 1) % ring.size()]->position());
        return true;
    }
    if (object.kind == PatternSelection::LinePicked && object.line) {
        points = object.line->positions();
        double best = kInfinity;
        for (size_t i = 1; i < points.size(); ++i) {
            GeoSegment2D candidate(points[i - 1], points[i]);
            double d = candidate.distance(at);
            if (d < best) {
                best = d;
                *segment = candidate;
            }
        }
        // With fewer than two positions no candidate was measured, so best is still infinite and
        // the segment was not written.
        return best < kInfinity;
    }
    return false;
}

// Snap kind 0x1, "onto a point": a picked point snaps onto itself; a points-only mask (0x1
// without the segment bit 0x2, as the tools that work on what lies under a click pass) also
// snaps a picked contour edge or line onto its point under the pick. False when neither holds.
bool snapOntoPoint(Picked const& object, GeoPoint2D const& at, unsigned mask, std::pair<GeoPoint2D, unsigned>* snapped)
{
    if (!(mask & PatternSelection::kSnapPoint))
        return false;
    if (object.kind == PatternSelection::PointPicked) {
        *snapped = std::make_pair(object.point->position(), PatternSelection::kSnapPoint);
        return true;
    }
    GeoSegment2D segment;
    // With both bits set (0x3) an edge or line is declined here, and snapping() then reports it as
    // a segment snap instead.
    if ((mask & PatternSelection::kSnapSegment) || !pickedSegment(object, at, &segment))
        return false;
    *snapped = std::make_pair(segment.closestPoint(at), PatternSelection::kSnapPoint);
    return true;
}

} // namespace

PatternSelection::PatternSelection(DocumentPatPtr const& document, GeoPoint2D const& at)
    : m_document(document), m_position(at)
{
}

// Tries points first, then contour edges and lines, then piece interiors, and stops at the first
// stage that finds something. The result holds at most one object and is never a null pointer; a
// miss gives an empty selection that still remembers the position.
boost::shared_ptr<PatternSelection> PatternSelection::pickAt(DocumentPatPtr const& document, GeoPoint2D const& at,
                                                             double tolerance)
{
    boost::shared_ptr<PatternSelection> selection(new PatternSelection(document, at));
    if (!document)
        return selection;
    QListEx<PiecePatPtr> pieces = document->pieces(255);

    // Later pieces lie on top: on equal distances they win.
    Picked best;
    double bestDistance = kInfinity;
    for (PiecePatPtr const& piece : pieces) {
        for (CDbPointQOR* point : piece->group()->vectors()) {
            double d = point->position().distance(at);
            if (d <= tolerance && d <= bestDistance) {
                bestDistance = d;
                // Starting from a fresh object drops the fields of the previous candidate, so no
                // pointer of another kind stays behind.
                best = Picked();
                best.piece = piece;
                best.kind = PointPicked;
                best.point = point;
            }
        }
    }
    // A point within the tolerance beats an edge even if the edge is nearer: with tolerance 5, a
    // point at distance 4 wins over an edge at distance 0. If no point was found, bestDistance is
    // still infinite here, so edges and lines start afresh.
    if (best.kind == NothingPicked) {
        for (PiecePatPtr const& piece : pieces) {
            for (GabaritObject* contour : piece->group()->gabarits()) {
                std::vector<GeoPoint2D> ring = contour->polygon();
                // The index wraps to include the closing edge, and a ring of a single point is
                // skipped because it has no edge.
                for (size_t i = 0; i < ring.size() && ring.size() > 1; ++i) {
                    double d = GeoSegment2D(ring[i], ring[(i + 1) % ring.size()]).distance(at);
                    if (d <= tolerance && d <= bestDistance) {
                        bestDistance = d;
                        best = Picked();
                        best.piece = piece;
                        best.kind = ContourPicked;
                        best.contour = contour;
                        best.edge = int(i);
                    }
                }
            }
            for (LineObject* line : piece->group()->lines()) {
                double d = line->distance(at);
                // Lines compete with contour edges for the same bestDistance. On a tie the line
                // wins within a piece, because it is tested later.
                if (d <= tolerance && d <= bestDistance) {
                    bestDistance = d;
                    best = Picked();
                    best.piece = piece;
                    best.kind = LinePicked;
                    best.line = line;
                }
            }
        }
    }
    if (best.kind == NothingPicked) {
        // Plan pieces are picked by their points and edges only: a click inside one falls
        // on the plan itself (where the pointer tool's lasso starts).
        for (PiecePatPtr const& piece : pieces) {
            GabaritObject* contour = piece->group()->getFirstGabarit();
            if (piece->styleKind() == PiecePat::kPlanStyle)
                continue;
            // The loop goes on after a hit, so of overlapping pieces the last one, which lies on
            // top, is kept.
            if (contour && contour->isInPolygon(&at)) {
                best = Picked();
                best.piece = piece;
                best.kind = PiecePicked;
            }
        }
    }
    if (best.kind != NothingPicked)
        selection->addObject(best);
    return selection;
}

// Collects everything the zone encloses, piece by piece: points, then lines, then contours, then
// the piece itself. Since accessors such as kind() look at the first entry, a fully enclosed piece
// still answers there as its first point.
boost::shared_ptr<PatternSelection> PatternSelection::pickZone(DocumentPatPtr const& document, QPolygonF const& zone,
                                                               double tolerance)
{
    // There is no click here, so the centre of the zone's bounding box serves as the position for
    // later snapping.
    boost::shared_ptr<PatternSelection> selection(new PatternSelection(document, GeoPoint2D(zone.boundingRect().center())));
    if (!document || zone.isEmpty())
        return selection;
    auto inside = [&zone, tolerance](GeoPoint2D const& p) {
        if (zone.containsPoint(p.toQPointF(), Qt::OddEvenFill))
            return true;
        // Points just outside still count if they are within the tolerance of a zone edge; the
        // modulo adds the edge from the last corner back to the first.
        for (int i = 0; i < zone.size(); ++i) {
            GeoSegment2D edge { GeoPoint2D(zone[i]), GeoPoint2D(zone[(i + 1) % zone.size()]) };
            if (edge.distance(p) <= tolerance)
                return true;
        }
        return false;
    };
    for (PiecePatPtr const& piece : document->pieces(255)) {
        CDbGroupObject* group = piece->group();
        // Only the points decide whether the piece is whole; a line or contour that sticks out
        // does not clear this.
        bool whole = true;
        for (CDbPointQOR* point : group->vectors()) {
            if (!inside(point->position())) {
                whole = false;
                continue;
            }
            Picked object;
            object.piece = piece;
            object.kind = PointPicked;
            object.point = point;
            selection->addObject(object);
        }
        for (LineObject* line : group->lines()) {
            bool all = true;
            for (GeoPoint2D const& p : line->positions())
                all = all && inside(p);
            if (all) {
                Picked object;
                object.piece = piece;
                object.kind = LinePicked;
                object.line = line;
                selection->addObject(object);
            }
        }
        for (GabaritObject* contour : group->gabarits()) {
            // An empty contour starts as not enclosed, since the loop below would find no point to
            // refuse it.
            bool all = contour->pointCount() > 0;
            for (GeoPoint2D const& p : contour->polygon())
                all = all && inside(p);
            if (all) {
                Picked object;
                object.piece = piece;
                object.kind = ContourPicked;
                object.contour = contour;
                selection->addObject(object);
            }
        }
        // Without this check a piece that has no points would count as whole, because nothing
        // could clear the flag.
        if (whole && group->firstVector()) {
            Picked object;
            object.piece = piece;
            object.kind = PiecePicked;
            selection->addObject(object);
        }
    }
    return selection;
}

// Rebuilds a selection from the flags stored in the document. The view filter has no influence on
// the result, and the selection carries neither a document nor a meaningful pick position.
boost::shared_ptr<PatternSelection> PatternSelection::selectedObjects(DocumentPat const& document, ViewFilter const&)
{
    DocumentPatPtr none;
    boost::shared_ptr<PatternSelection> selection(new PatternSelection(none, GeoPoint2D()));
    for (PiecePatPtr const& piece : document.pieces(255)) {
        CDbGroupObject* group = piece->group();
        Picked object;
        object.piece = piece;
        // A selected group is listed as one piece, and its points, lines and contours are not
        // listed besides it.
        if (group->isSelected()) {
            object.kind = PiecePicked;
            selection->addObject(object);
            continue;
        }
        for (CDbPointQOR* point : group->vectors()) {
            if (point->isSelected()) {
                Picked p = object;
                p.kind = PointPicked;
                p.point = point;
                selection->addObject(p);
            }
        }
        for (LineObject* line : group->lines()) {
            if (line->isSelected()) {
                Picked l = object;
                l.kind = LinePicked;
                l.line = line;
                selection->addObject(l);
            }
        }
        for (GabaritObject* contour : group->gabarits()) {
            if (contour->isSelected()) {
                Picked c = object;
                c.kind = ContourPicked;
                c.contour = contour;
                selection->addObject(c);
            }
        }
    }
    return selection;
}

// Several picked objects may belong to one piece; each piece is listed once, in the order of its
// first object.
QListEx<boost::shared_ptr<AbstractPiece>> PatternSelection::pieces() const
{
    QListEx<boost::shared_ptr<AbstractPiece>> result;
    for (Picked const& object : m_objects) {
        if (object.piece && !result.contains(object.piece))
            result.append(object.piece);
    }
    return result;
}

int PatternSelection::kind() const
{
    return m_objects.isEmpty() ? NothingPicked : m_objects.first().kind;
}

PiecePatPtr PatternSelection::piece() const
{
    return m_objects.isEmpty() ? PiecePatPtr() : m_objects.first().piece;
}

GeoPoint2D const* PatternSelection::pickedPoint() const
{
    return pickedVector();
}

CDbPointQOR* PatternSelection::pickedVector() const
{
    return m_objects.isEmpty() ? nullptr : m_objects.first().point;
}

LineObject* PatternSelection::pickedLine() const
{
    return m_objects.isEmpty() ? nullptr : m_objects.first().line;
}

GabaritObject* PatternSelection::pickedContour() const
{
    return m_objects.isEmpty() ? nullptr : m_objects.first().contour;
}

// Returns the snapped position with the kind of snap that applied, or the pick position with 0
// when none did. It works from the position stored at picking, not from the point passed in. For a
// picked edge, mask 0x1 and mask 0x3 give the same position, but the first is reported as a point
// snap and the second as a segment snap.
std::pair<GeoPoint2D, unsigned> PatternSelection::snapping(unsigned mask, GeoPoint2D const&) const
{
    if (!m_objects.isEmpty()) {
        Picked const& first = m_objects.first();
        std::pair<GeoPoint2D, unsigned> onPoint;
        if (snapOntoPoint(first, m_position, mask, &onPoint))
            return onPoint;
        GeoSegment2D segment;
        if ((mask & kSnapSegment) && pickedSegment(first, m_position, &segment))
            return std::make_pair(segment.closestPoint(m_position), unsigned(kSnapSegment));
    }
    return std::make_pair(m_position, 0u);
}

bool PatternSelection::isSelected(Picked const& object)
{
    switch (object.kind) {
    case PointPicked:
        return object.point->isSelected();
    case LinePicked:
        return object.line->isSelected();
    case ContourPicked:
        return object.contour->isSelected();
    case PiecePicked:
        return object.piece->group()->isSelected();
    default:
        return false;
    }
}

// Returns true only if the flag really had to change; an object already in the wanted state is not
// written to. The select methods build their own result from this.
bool PatternSelection::setSelected(Picked const& object, bool selected)
{
    if (object.kind == NothingPicked || isSelected(object) == selected)
        return false;
    switch (object.kind) {
    case PointPicked:
        object.point->setSelected(selected);
        break;
    case LinePicked:
        object.line->setSelected(selected);
        break;
    case ContourPicked:
        object.contour->setSelected(selected);
        break;
    case PiecePicked:
        object.piece->group()->setSelected(selected);
        break;
    }
    return true;
}

bool PatternSelection::select(bool click)
{
    bool changed = false;
    // A click affects the first object alone. The call stands before the "or" so that it still
    // runs once changed is true; the other way round, the remaining objects would be skipped.
    for (int i = 0; i < m_objects.size() && (!click || i == 0); ++i)
        changed = setSelected(m_objects[i], true) || changed;
    return changed;
}

bool PatternSelection::shiftSelect()
{
    // The state of all objects is settled before any is changed. If two of three are selected, the
    // third is added; a second call finds all three selected and deselects them. An empty
    // selection changes nothing.
    bool allIn = !m_objects.isEmpty();
    for (Picked const& object : m_objects)
        allIn = allIn && isSelected(object);
    bool changed = false;
    for (Picked const& object : m_objects)
        changed = setSelected(object, !allIn) || changed;
    return changed;
}

bool PatternSelection::toggle()
{
    bool changed = false;
    // Each object flips on its own, so a mixed selection stays mixed with the roles swapped,
    // unlike in shiftSelect().
    for (Picked const& object : m_objects)
        changed = setSelected(object, !isSelected(object)) || changed;
    return changed;
}

bool PatternSelection::groupSelect(bool selected, bool children)
{
    bool changed = false;
    QListEx<PiecePatPtr> done;
    for (Picked const& object : m_objects) {
        // A piece with several picked objects is handled once, at its first object.
        if (object.piece && !done.contains(object.piece)) {
            done.append(object.piece);
            changed = setGroupSelection(object.piece, selected, children) || changed;
        }
    }
    return changed;
}

bool PatternSelection::clickOnSelectedContour() const
{
    // The kind test comes first because an empty selection reports NothingPicked, which keeps
    // first() from being called on an empty list.
    return kind() == ContourPicked && m_objects.first().contour->isSelected();
}

bool PatternSelection::snappedInImage(GeoPoint2D&) const
{
    return false;
}

ObjectInfo PatternSelection::objectInfo() const
{
    if (m_objects.isEmpty())
        return ObjectInfo();
    Picked const& first = m_objects.first();
    QString name = first.piece ? first.piece->name() : QString();
    return ObjectInfo(QStringLiteral("kind %1 of piece \"%2\"").arg(first.kind).arg(name));
}

// With children the whole group is handed the new state and reports the change itself; without
// them only the group's own flag is set, and its points, lines and contours keep theirs.
bool PatternSelection::setGroupSelection(PiecePatPtr const& piece, bool selected, bool children)
{
    if (!piece)
        return false;
    CDbGroupObject* group = piece->group();
    if (children)
        return group->selectionAllGroup(selected);
    // The old state has to be read before it is overwritten, or the comparison would never see a
    // change.
    bool changed = group->isSelected() != selected;
    group->setSelected(selected);
    return changed;
}

bool PatternSelection::setChildrenSelection(PiecePatPtr const& piece, bool selected)
{
    return piece ? piece->group()->selectChildren(selected) : false;
}

// Selects what the lasso encloses in one piece and fills regions with the runs of enclosed points
// on each contour. A region names its first and last point index, both inclusive, and a first
// index larger than the last means the run crosses the end of the ring. Earlier regions are
// dropped even if there is no piece.
void PatternSelection::selectPiecesForCut(PiecePatPtr const& piece, QListEx<GeoPoint2D> const& lasso,
                                          QListEx<SelectionRegion>& regions)
{
    regions.clear();
    if (!piece)
        return;
    CDbGroupObject* group = piece->group();
    // The old selection of the children goes before the lasso is checked, so a lasso that is too
    // small leaves them deselected.
    group->selectChildren(false);
    QPolygonF zone;
    for (GeoPoint2D const& p : lasso)
        zone << p.toQPointF();
    // Fewer than three corners enclose nothing.
    if (zone.size() < 3)
        return;
    auto inside = [&zone](GeoPoint2D const& p) { return zone.containsPoint(p.toQPointF(), Qt::OddEvenFill); };
    // Points come first because the lines and contours below read these flags instead of testing
    // the lasso again.
    for (CDbPointQOR* point : group->vectors())
        point->setSelected(inside(point->position()));
    for (LineObject* line : group->lines()) {
        bool all = true;
        for (CDbPointQOR* p : line->points())
            all = all && p->isSelected();
        line->setSelected(all);
    }
    for (GabaritObject* contour : group->gabarits()) {
        std::vector<CDbPointQOR*> const& ring = contour->points();
        int count = int(ring.size());
        // Index of the first point that is not selected, or -1 if the lasso holds the full ring.
        int outside = -1;
        for (int i = 0; i < count && outside < 0; ++i) {
            if (!ring[size_t(i)]->isSelected())
                outside = i;
        }
        contour->setSelected(count > 0 && outside < 0);
        if (count == 0)
            continue;
        if (outside < 0) {
            // A fully enclosed ring has no outside point to start from, so it becomes one region
            // over all its indices.
            regions.append(SelectionRegion { contour, 0, count - 1 });
            continue;
        }
        // Walk the ring once from a point outside, so that runs across the ring's end stay whole.
        int runStart = -1;
        // The last step returns to the outside point, which closes a run still open. In a ring of
        // six with 5, 0 and 1 inside, outside is 2 and the walk visits 3, 4, 5, 0, 1, 2: the run
        // opens at 5 and closes at 2, giving the region 5 to 1.
        for (int step = 1; step <= count; ++step) {
            int i = (outside + step) % count;
            bool in = ring[size_t(i)]->isSelected();
            if (in && runStart < 0)
                runStart = i;
            if (!in && runStart >= 0) {
                // The run ended one point before i; adding count keeps the index from going
                // negative when i is 0, so in a ring of six it becomes 5.
                regions.append(SelectionRegion { contour, runStart, (i + count - 1) % count });
                runStart = -1;
            }
        }
    }
}

} // namespace QorSystem
