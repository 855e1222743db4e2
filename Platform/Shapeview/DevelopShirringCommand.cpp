/*
 * Turns a click on a contour into an undoable command that lays a shirring over one or two runs of
 * that contour. placeOf does the shared work: it finds the runs, measures them and picks up the
 * values of a shirring already there. The validateClick overloads report that place, and the
 * create overloads work it out again from the selection, so no state is carried between the calls.
 * Each create turns its input into a ShirringInfo and lets develop put the shirring and its record
 * into the piece copy.
 */
#include <Shapeview/DevelopShirringCommand.h>

#include "GradeRuns.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/QorShirring.h>
#include <Shapeview/CommandRecorder.h>

#include <QCoreApplication>

#include <boost/make_shared.hpp>

#include <cmath>

namespace QorSystem {

namespace {
const QString kValidate = QStringLiteral("DevelopShirringCommand::validateClick");
const QString kCreate = QStringLiteral("DevelopShirringCommand::create");

// One side: the ring indices of its run, its length, and the values of the shirring side
// already on it.
struct Side
{
    // Its first and last entries are where the shirring is anchored; sideOver and develop use just
    // these two.
    QList<int> run;
    double length = 0.0;
    // Stays at the default values when no shirring with a record covers the run.
    ShirringInfo::Param existing;
};

// Where a click develops a shirring.
struct Place
{
    PiecePatPtr piece;
    int contour = -1;
    // One entry, or two for a click on a turn point: first the run before it, then the run after
    // it. The first entry becomes side A of the record.
    QList<Side> sides;
    long existing = -1; // the identifier of the shirring the sides meet, -1 for none
    bool valid() const { return piece && !sides.isEmpty(); }
};

// Used by placeOf to refuse contours that cannot have a run between two different turn points.
int turnCount(GabaritObject const& contour)
{
    int turns = 0;
    for (CDbPointQOR const* p : contour.points())
        turns += p->type() == CDbPointQOR::TurnPoint ? 1 : 0;
    return turns;
}

// Adds up the straight distances between neighbouring positions: (0,0), (3,4), (3,10) give 5 + 6 =
// 11. Starting at 1 makes a run of fewer than two points 0 long.
double runLength(GabaritObject const& contour, QList<int> const& run)
{
    std::vector<GeoPoint2D> const points = GradeRuns::positions(contour, run);
    double length = 0.0;
    for (size_t i = 1; i < points.size(); ++i)
        length += points[i].distance(points[i - 1]);
    return length;
}

// Null both when the piece has no feature for the object and when the feature's info is of another
// type.
ShirringInfo const* recordOf(PiecePat const& piece, long object)
{
    int const index = piece.featureIndex(object);
    return index < 0 ? nullptr : dynamic_cast<ShirringInfo const*>(piece.features()[index].info.get());
}

// The side (1 or 2) of the shirring that runs over the run, 0 for none.
short sideOver(QorShirring const& shirring, GabaritObject const& contour, QList<int> const& run)
{
    // Compares point identity, not position, and both ends in ring direction, so a shirring that
    // shares just one end with the run does not match.
    CDbPointQOR const* start = contour.points()[size_t(run.first())];
    CDbPointQOR const* end = contour.points()[size_t(run.last())];
    for (short side = 1; side <= 2; ++side) {
        if (shirring.getVector(1, side) == start && shirring.getVector(2, side) == end)
            return side;
    }
    return 0;
}

// Takes each side's values from the one shirring the sides meet; false when they meet two
// or the one they meet is locked.
bool readExisting(Place& place, GabaritObject const& contour)
{
    // Goes through all shirrings of the contour, because a second one that touches the sides has
    // to be noticed. On false some sides may already be filled, so the caller must drop the place.
    for (QorShirring const* shirring : contour.shirrings()) {
        bool met = false;
        ShirringInfo const* record = recordOf(*place.piece, shirring->identifier());
        for (Side& side : place.sides) {
            short const over = sideOver(*shirring, contour, side.run);
            if (over == 0)
                continue;
            met = true;
            // The side of the old shirring need not match the side of the click: an edge picked
            // under side B fills the first entry with paramB, which then serves as side A.
            if (record)
                side.existing = over == 1 ? record->paramA : record->paramB;
        }
        if (!met)
            continue;
        // An identifier from an earlier turn of the loop means that two shirrings are met. Without
        // a record there is no lock to respect.
        if (place.existing >= 0 || (record && record->locked))
            return false;
        place.existing = shirring->identifier();
    }
    return true;
}

// Works out the runs for a click, trying a point first and an edge second. Whatever fails, the
// result is a place for which valid() is false.
Place placeOf(SelectionPtr const& selection)
{
    Place place;
    GradeRuns::RingPlace ring = GradeRuns::pointPlace(selection.get());
    // Kept before ring may be overwritten by the edge place, since the choice of runs below
    // depends on which of the two it was.
    bool const onPoint = ring.isValid();
    if (!onPoint)
        ring = GradeRuns::edgePlace(selection.get());
    GabaritObject const* contour = ring.isValid() ? GradeRuns::contourOf(*ring.piece, ring.contour) : nullptr;
    if (!contour || turnCount(*contour) < 2)
        return place;
    int const count = contour->pointCount();
    QList<QList<int>> runs;
    // The run before the point is looked up through the preceding edge. Adding count keeps the
    // index from going negative: at index 0 of 6 points it is (0 + 6 - 1) % 6 = 5.
    if (onPoint && contour->points()[size_t(ring.index)]->type() == CDbPointQOR::TurnPoint)
        runs = {GradeRuns::turnRun(*contour, (ring.index + count - 1) % count), GradeRuns::turnRun(*contour, ring.index)};
    else
        runs = {GradeRuns::turnRun(*contour, ring.index)};
    place.piece = ring.piece;
    place.contour = ring.contour;
    for (QList<int> const& run : runs) {
        Side side;
        side.run = run;
        side.length = runLength(*contour, run);
        place.sides.append(side);
    }
    // Returns a fresh place, because this one already has a piece and sides and would pass as
    // valid.
    if (!readExisting(place, *contour))
        return Place();
    return place;
}

// Hands out the existing values, but with the run's length as measured now in place of the
// recorded one.
void fill(ShirringInfo::Param* param, Side const& side)
{
    if (!param)
        return;
    *param = side.existing;
    param->length = side.length;
}

// Checks the two numbers that makeRecord and the record's lengths depend on.
bool finite(ShirringInfo::Param const& param)
{
    return std::isfinite(param.length) && std::isfinite(param.addedMeasure);
}

// Puts the shirring and its record into the working copy.
bool develop(PiecePat& copy, Place const& place, ShirringInfo const& record)
{
    // The place was found on the document's piece, so the contour is looked up again by index in
    // the copy. The ring indices carry over as long as the copy has its points in the same order.
    GabaritObject* contour = GradeRuns::contourOf(copy, place.contour);
    if (!contour)
        return false;
    std::vector<CDbPointQOR*> const& ring = contour->points();
    // Gives null for a side the place does not have, which is how a shirring with one side gets no
    // points for its second.
    auto at = [&](int side, bool end) -> CDbPointQOR* {
        if (side >= place.sides.size())
            return nullptr;
        QList<int> const& run = place.sides[side].run;
        return ring[size_t(end ? run.last() : run.first())];
    };
    // Looks the old shirring up in the copy by identifier, as a pointer from the original piece
    // would be the wrong object here. It stays null when none matches.
    QorShirring* old = nullptr;
    for (QorShirring* shirring : contour->shirrings())
        old = shirring->identifier() == place.existing ? shirring : old;
    // Replacing keeps the identifier, so the feature lookup below finds the old record and
    // overwrites it instead of adding a second one for the same object.
    long const identifier = old ? old->identifier() : copy.group()->newFeatureIdentifier();
    contour->replaceShirring(old, new QorShirring(identifier, at(0, false), at(0, true), at(1, false), at(1, true)));
    PieceFeature feature;
    feature.info = boost::make_shared<ShirringInfo>(record);
    feature.object = identifier;
    int const index = copy.featureIndex(identifier);
    if (index >= 0)
        copy.setFeature(index, feature);
    else
        copy.addFeature(feature);
    return true;
}

// The record of one value record per side; false when a value is not finite or a new length
// (the run's length plus the added measure) is 0 or less.
bool makeRecord(Place const& place, QList<ShirringInfo::Param> const& params, ShirringInfo& record)
{
    // An invalid place is refused here, also when it has no sides and the list of values is empty
    // too, as the sizes alone would then agree.
    if (!place.valid() || params.size() != place.sides.size())
        return false;
    for (int i = 0; i < params.size(); ++i) {
        // A run of 100 with -40 added keeps 60 and passes; with -100 added nothing remains and it
        // is refused. The negated form also catches a sum that is not a number.
        if (!finite(params[i]) || !(place.sides[i].length + params[i].addedMeasure > 0.0))
            return false;
    }
    record.oneSide = params.size() == 1;
    record.paramA = params[0];
    if (params.size() > 1)
        record.paramB = params[1];
    return true;
}

// The values given, side A first; empty when side B comes without side A.
template <typename Value>
QList<Value> present(Value const* a, Value const* b)
{
    // Dropping a lone B yields an empty list, whose size differs from that of a valid place, so
    // the create calls refuse it.
    QList<Value> values;
    if (a)
        values.append(*a);
    if (a && b)
        values.append(*b);
    return values;
}
} // namespace

DevelopShirringCommand::DevelopShirringCommand(DocumentPatPtr const& document)
    : FeatureCommand(document, QCoreApplication::translate("DevelopShirringCommand", "Develop Shirring"))
{
}

// The first answer tells whether a shirring can be developed here, the second whether it has one
// side only. Outputs are left alone when the click fails, and sideB also when there is just one
// side.
std::pair<bool, bool> DevelopShirringCommand::validateClick(SelectionPtr selection, ShirringInfo::Param* sideA,
                                                            ShirringInfo::Param* sideB)
{
    Place const place = placeOf(selection);
    CommandRecorder::instance()->record(kValidate, QStringLiteral("sides %1").arg(place.sides.size()));
    if (!place.valid())
        return std::make_pair(false, false);
    fill(sideA, place.sides[0]);
    if (place.sides.size() > 1)
        fill(sideB, place.sides[1]);
    return std::make_pair(true, place.sides.size() == 1);
}

std::pair<bool, bool> DevelopShirringCommand::validateClick(SelectionPtr selection, double* sideLengthA,
                                                            double* sideLengthB)
{
    // Goes through the other overload, which also does the recording, and passes on just the
    // lengths that it filled.
    ShirringInfo::Param a, b;
    std::pair<bool, bool> const answer = validateClick(selection, &a, &b);
    if (answer.first && sideLengthA)
        *sideLengthA = a.length;
    if (answer.first && !answer.second && sideLengthB)
        *sideLengthB = b.length;
    return answer;
}

// Here the length in each value is the wanted new length, not the length of the run. The number of
// sides given must match what the click yields, one or two.
DevelopShirringCommand* DevelopShirringCommand::create(DocumentPatPtr document, SelectionPtr selection,
                                                       ShirringInfo::Param const* sideA,
                                                       ShirringInfo::Param const* sideB)
{
    CommandRecorder::instance()->record(kCreate, QStringLiteral("lengths %1").arg(sideB ? 2 : 1));
    Place const place = placeOf(selection);
    if (CommandRecorder::instance()->takeRefusal(kCreate))
        return nullptr;
    QList<ShirringInfo::Param> params = present(sideA, sideB);
    if (params.size() != place.sides.size())
        return nullptr;
    for (int i = 0; i < params.size(); ++i) {
        // The difference has to be taken before the next line overwrites the wanted length: a run
        // of 100 and a wanted 130 give 30 added, and the record then keeps 100 as its length.
        params[i].addedMeasure = params[i].length - place.sides[i].length;
        params[i].length = place.sides[i].length;
        // Reduces the value to 0 or 1, whatever nonzero number the caller passed.
        params[i].smoothing = params[i].smoothing != 0 ? 1 : 0;
    }
    ShirringInfo record;
    if (!makeRecord(place, params, record))
        return nullptr;
    return build<DevelopShirringCommand>(document, place.piece,
                                         [=](PiecePat& copy) { return develop(copy, place, record); });
}

// Takes the added measures directly; a negative one shortens the run.
DevelopShirringCommand* DevelopShirringCommand::create(DocumentPatPtr document, SelectionPtr selection,
                                                       double const* addedA, double const* addedB)
{
    CommandRecorder::instance()->record(kCreate, QStringLiteral("added %1").arg(addedB ? 2 : 1));
    Place const place = placeOf(selection);
    if (CommandRecorder::instance()->takeRefusal(kCreate))
        return nullptr;
    QList<double> const added = present(addedA, addedB);
    if (added.size() != place.sides.size())
        return nullptr;
    QList<ShirringInfo::Param> params;
    for (int i = 0; i < added.size(); ++i) {
        // Starts from the existing shirring's values, so changing the added measure does not reset
        // the other settings of that side.
        ShirringInfo::Param param = place.sides[i].existing;
        param.length = place.sides[i].length;
        param.addedMeasure = added[i];
        params.append(param);
    }
    ShirringInfo record;
    if (!makeRecord(place, params, record))
        return nullptr;
    // The lambda holds copies of place and record, so it does not depend on the locals of this
    // call.
    return build<DevelopShirringCommand>(document, place.piece,
                                         [=](PiecePat& copy) { return develop(copy, place, record); });
}

} // namespace QorSystem
