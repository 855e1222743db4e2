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
    if ((sa > 0.0 && sb > 0.0) || (sa < 0.0 && sb < 0.0) || sa == sb)
        return false;
    double t = sa / (sa - sb);
    *at = a + (b - a) * t;
    return true;
}

void addCrossings(GeoLine2D const& line, std::vector<GeoPoint2D> const& points, bool closed,
                  std::vector<GeoPoint2D>& crossings)
{
    size_t steps = closed ? points.size() : points.size() - 1;
    for (size_t i = 0; points.size() > 1 && i < steps; ++i) {
        GeoPoint2D at;
        if (crossing(line, points[i], points[(i + 1) % points.size()], &at))
            crossings.push_back(at);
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

    std::vector<GeoPoint2D> crossings;
    for (GabaritObject* contour : piece->group()->gabarits())
        addCrossings(line, contour->polygon(), true, crossings);
    for (LineObject* drawn : piece->group()->lines())
        addCrossings(line, drawn->positions(), false, crossings);

    PiecePatPtr copy = piece->workingCopy();
    int added = 0;
    for (GeoPoint2D const& at : crossings) {
        if (AddPointCommand::insertPoint(*copy->group(), at, tolerance))
            ++added;
    }
    if (added == 0)
        return nullptr;
    AddPointAtIntersectCommand* command = new AddPointAtIntersectCommand(document);
    command->addChange(piece, copy);
    return command;
}

} // namespace QorSystem
