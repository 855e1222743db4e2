/*
 * Holds the steps that the run-based grading commands build on. A selection is first resolved to a
 * RingPlace, the place is widened to a run of ring indices, and the run's positions give arc
 * parameters for blending offsets. The new offsets, keyed by point number, end in changeDeltas,
 * which writes them to a working copy of the piece and adds the pair of old and new piece to the
 * command. Lookups that fail answer with an invalid place, an empty list or null, which the
 * callers have to test.
 */
#include "GradeRuns.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/GradationData.h>
#include <Shapebase/PatternSelection.h>

#include <cmath>

namespace QorSystem {
namespace GradeRuns {

namespace {
const double kUnchanged = 1e-12;
const double kStraight = 1e-6;
} // namespace

GabaritObject* contourOf(PiecePat const& piece, int contour)
{
    QList<GabaritObject*> contours = piece.group()->gabarits();
    return contour >= 0 && contour < contours.size() ? contours[contour] : nullptr;
}

DocumentPatPtr documentOf(Selection const* selection)
{
    PatternSelection const* picked = dynamic_cast<PatternSelection const*>(selection);
    return picked ? picked->document() : DocumentPatPtr();
}

// Searches the contours for the picked vector by pointer, so a point of the piece that is on no
// ring gives an invalid place.
RingPlace pointPlace(Selection const* selection)
{
    RingPlace place;
    PatternSelection const* picked = dynamic_cast<PatternSelection const*>(selection);
    if (!picked || picked->kind() != PatternSelection::PointPicked || !picked->pickedVector() || !picked->piece())
        return place;
    QList<GabaritObject*> contours = picked->piece()->group()->gabarits();
    for (int c = 0; c < contours.size(); ++c) {
        std::vector<CDbPointQOR*> const& ring = contours[c]->points();
        for (size_t i = 0; i < ring.size(); ++i) {
            if (ring[i] == picked->pickedVector()) {
                place.piece = picked->piece();
                place.contour = c;
                place.index = int(i);
                return place;
            }
        }
    }
    return place;
}

RingPlace edgePlace(Selection const* selection)
{
    RingPlace place;
    PatternSelection const* picked = dynamic_cast<PatternSelection const*>(selection);
    if (!picked || picked->kind() != PatternSelection::ContourPicked || picked->objects().isEmpty())
        return place;
    PatternSelection::PickedObject const& object = picked->objects().first();
    if (!object.piece || !object.contour || object.edge < 0)
        return place;
    // The piece is set only once the contour is found in its group; otherwise contour is -1 and
    // the place stays invalid.
    place.contour = object.piece->group()->gabarits().indexOf(object.contour);
    if (place.contour >= 0) {
        place.piece = object.piece;
        place.index = object.edge;
    }
    return place;
}

// On 5 points, first 3 and last 1 give 3, 4, 0, 1. Equal ends give a single index, and an index
// out of range gives an empty run.
QList<int> ringRun(int count, int first, int last)
{
    QList<int> run;
    if (count <= 0 || first < 0 || last < 0 || first >= count || last >= count)
        return run;
    for (int i = first;; i = (i + 1) % count) {
        run.append(i);
        if (i == last || run.size() > count)
            break;
    }
    return run;
}

QList<int> turnRun(GabaritObject const& contour, int edge)
{
    std::vector<CDbPointQOR*> const& ring = contour.points();
    int count = int(ring.size());
    if (count < 2 || edge < 0 || edge >= count)
        return QList<int>();
    int turns = 0;
    for (CDbPointQOR const* p : ring)
        turns += p->type() == CDbPointQOR::TurnPoint ? 1 : 0;
    // With fewer than two turn points the run starts just after the edge and ends at the edge's
    // own start, so the closed ring is covered once with no index repeated.
    if (turns < 2)
        return ringRun(count, (edge + 1) % count, edge);
    // Steps back to a turn point, then forward from the edge's end to the next. On 6 points with
    // turns at 1 and 4, edge 5 gives first 4 and last 1, so the run is 4, 5, 0, 1. The turn count
    // above guarantees that both loops stop.
    int first = edge;
    while (ring[size_t(first)]->type() != CDbPointQOR::TurnPoint)
        first = (first + count - 1) % count;
    int last = (edge + 1) % count;
    while (ring[size_t(last)]->type() != CDbPointQOR::TurnPoint)
        last = (last + 1) % count;
    return ringRun(count, first, last);
}

std::vector<GeoPoint2D> positions(GabaritObject const& contour, QList<int> const& run)
{
    std::vector<GeoPoint2D> result;
    for (int i : run)
        result.push_back(contour.points()[size_t(i)]->position());
    return result;
}

// Steps of length 3 and 1 give the parameters 0, 0.75 and 1.
std::vector<double> arcParameters(std::vector<GeoPoint2D> const& positions)
{
    std::vector<double> lengths(positions.size(), 0.0);
    for (size_t i = 1; i < positions.size(); ++i)
        lengths[i] = lengths[i - 1] + positions[i].distance(positions[i - 1]);
    double total = lengths.empty() ? 0.0 : lengths.back();
    for (double& length : lengths)
        length = total > kUnchanged ? length / total : 0.0;
    return lengths;
}

bool isStraight(std::vector<GeoPoint2D> const& positions)
{
    if (positions.size() < 2)
        return false;
    GeoPoint2D along = positions.back() - positions.front();
    double length = along.module();
    if (length < kStraight)
        return false;
    for (GeoPoint2D const& p : positions) {
        GeoPoint2D from = p - positions.front();
        // The cross product divided by the length is the point's distance from the line through
        // the ends. Order along the line is not tested.
        if (std::fabs(along.x() * from.y() - along.y() * from.x()) / length > kStraight)
            return false;
    }
    return true;
}

Deltas deltasOf(CDbPointQOR const& point, int sizeCount)
{
    Deltas deltas(size_t(sizeCount > 0 ? sizeCount : 0));
    for (size_t i = 0; i < deltas.size(); ++i)
        deltas[i] = point.delta(t_0_Based(short(i)));
    return deltas;
}

// Compares the shared sizes with a small tolerance, so rounding noise does not count as an edit;
// lists of unequal length differ in any case.
bool differs(Deltas const& a, Deltas const& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (std::fabs(a[i].x() - b[i].x()) > kUnchanged || std::fabs(a[i].y() - b[i].y()) > kUnchanged)
            return true;
    }
    return a.size() != b.size();
}

void setDeltas(CDbPointQOR& point, Deltas const& deltas)
{
    point.setGrading(deltas);
    if (IrregularGradationData const* table = point.irregularGradation()) {
        // Works on a copy of the table and changes only the entries that both the table and the
        // new offsets have.
        IrregularGradationData edited(*table);
        for (size_t i = 0; i < deltas.size() && short(i) < edited.count(); ++i)
            edited.setGradation(t_0_Based(short(i)), deltas[i]);
        point.setIrregularGradation(&edited);
    }
}

// t = 0 gives a and t = 1 gives b.
GeoPoint2D blend(GeoPoint2D const& a, GeoPoint2D const& b, double t)
{
    return a * (1.0 - t) + b * t;
}

bool changeDeltas(DocumentPatPtr const& document, PiecePatPtr const& piece, QMap<int, Deltas> const& deltas,
                  QorUndoCommand& command)
{
    if (!document || !piece || !document->contains(piece.get()))
        return false;
    GradingNest nest = document->gradingNest();
    int sizeCount = nest.sizeCount();
    int base = nest.indexOf(nest.mediumSize());
    // Edits go to the copy, while piece stays as it is and is paired with the copy in the command.
    PiecePatPtr copy = piece->workingCopy();
    bool changed = false;
    for (auto it = deltas.constBegin(); it != deltas.constEnd(); ++it) {
        CDbPointQOR* point = copy->group()->vectorByNumber(it.key());
        // A number that the piece does not have, or a list that does not fit the nest, is skipped
        // without failing the whole change.
        if (!point || it.value().size() != size_t(sizeCount))
            continue;
        Deltas after = it.value();
        // The base offset is zeroed before the comparison, so a request that differs only in the
        // base size does not count as a change when the stored base offset is already zero.
        if (base >= 0)
            after[size_t(base)] = GeoPoint2D();
        if (!differs(deltasOf(*point, sizeCount), after))
            continue;
        setDeltas(*point, after);
        changed = true;
    }
    if (!changed)
        return false;
    // Runs once, after the last point has its offsets and before the copy is handed to the
    // command.
    copy->group()->againObjects(true, copy->group()->getGradingData(), true);
    command.addChange(piece, copy);
    return true;
}

} // namespace GradeRuns
} // namespace QorSystem
