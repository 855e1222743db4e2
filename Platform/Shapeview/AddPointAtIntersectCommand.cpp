/*
 * Adds points to a piece where a given line crosses its contours or drawn lines, as one undoable
 * command. create takes a working copy, collects the crossings as insertions, has
 * AddPointCommand::insertPoints apply them, and stores the piece with its changed copy in the
 * command.
 */
#include <Shapeview/AddPointAtIntersectCommand.h>
#include <Shapeview/CommandRecorder.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <Shapebase/AddPointCommand.h>

#include <QCoreApplication>

#include <vector>

namespace QorSystem {

namespace {
const QString kCreate = QStringLiteral("AddPointAtIntersectCommand::create");

// Where the segment from a to b crosses the line; a segment along the line crosses nowhere.
bool crossing(GeoLine2D const& line, GeoPoint2D const& a, GeoPoint2D const& b, GeoPoint2D* at)
{
    double sa = line.signedDistance(a);
    double sb = line.signedDistance(b);
    // Equal distances mean the segment is parallel to the line or lies on it; leaving here also
    // keeps the division below from being by zero. An end exactly on the line has distance 0 and
    // can still count as a crossing.
    if ((sa > 0.0 && sb > 0.0) || (sa < 0.0 && sb < 0.0) || sa == sb)
        return false;
    // With distances 3 and -1, t is 3 / 4, so the point lies three quarters of the way from a to
    // b.
    double t = sa / (sa - sb);
    *at = a + (b - a) * t;
    return true;
}

// One insertion for each step of the points that the line crosses (around the ring when closed).
void addCrossings(GeoLine2D const& line, std::vector<CDbPointQOR*> const& points, bool closed,
                  AddPointCommand::Insertion const& owner, std::vector<AddPointCommand::Insertion>& crossings)
{
    // Four points make four steps when closed, the last from point 3 back to point 0, and three
    // when open. Fewer than two give none, which also keeps size() - 1 from wrapping round on an
    // empty list.
    size_t steps = points.size() < 2 ? 0 : closed ? points.size() : points.size() - 1;
    for (size_t i = 0; i < steps; ++i) {
        AddPointCommand::Insertion insertion = owner;
        insertion.step = int(i);
        if (crossing(line, points[i]->position(), points[(i + 1) % points.size()]->position(), &insertion.position))
            crossings.push_back(insertion);
    }
}
} // namespace

AddPointAtIntersectCommand::AddPointAtIntersectCommand(DocumentPatPtr const& document)
    : QorUndoCommand(document, QCoreApplication::translate("AddPointAtIntersectCommand", "Add Points at Intersection"))
{
}

AddPointAtIntersectCommand* AddPointAtIntersectCommand::create(DocumentPatPtr document, PiecePatPtr piece,
                                                               GeoLine2D const& line, double tolerance)
{
    CommandRecorder::instance()->record(kCreate, QStringLiteral("line %1 %2 %3 tol %4")
                                                     .arg(line.a())
                                                     .arg(line.b())
                                                     .arg(line.c())
                                                     .arg(tolerance));
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !document || !piece
        || !document->contains(piece.get()) || !line.hasDirection())
        return nullptr;

    PiecePatPtr copy = piece->workingCopy();
    CDbGroupObject* group = copy->group();
    std::vector<AddPointCommand::Insertion> crossings;
    // The crossings are gathered before anything is inserted, so each step number refers to the
    // point lists as they were.
    for (GabaritObject* contour : group->gabarits())
        addCrossings(line, contour->points(), true, AddPointCommand::Insertion{ contour, nullptr, 0, GeoPoint2D() },
                     crossings);
    for (LineObject* drawn : group->lines())
        addCrossings(line, drawn->points(), false, AddPointCommand::Insertion{ nullptr, drawn, 0, GeoPoint2D() },
                     crossings);
    size_t added = AddPointCommand::insertPoints(*group, crossings, tolerance).size();
    // When no point was added, no command is made and the piece stays as it was.
    if (added == 0)
        return nullptr;
    AddPointAtIntersectCommand* command = new AddPointAtIntersectCommand(document);
    command->addChange(piece, copy);
    return command;
}

} // namespace QorSystem
