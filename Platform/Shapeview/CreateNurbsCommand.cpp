/*
 * Builds an undoable command that draws a curve through given points. create() records the call,
 * has a copy of the curve settings compute the points along the way, and adds the result as a
 * curved line to the piece at the first point, or to a new piece if none is there. The geometry
 * goes into a working copy, so a failure on the way leaves the document as it was.
 */
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/CreateNurbsCommand.h>
#include <Shapeview/PieceGeometry.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/CurvePat.h>
#include <Shapebase/PatternSelection.h>

#include <QCoreApplication>
#include <QStringList>

namespace QorSystem {

namespace {
const double kMinimumLength = 1e-6;
const QString kCreate = QStringLiteral("CreateNurbsCommand::create");

QString describe(std::vector<GeoPoint2D> const& points, double tolerance, CurvePat const& curve, bool flag)
{
    QStringList parts;
    for (GeoPoint2D const& p : points)
        parts << QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
    return parts.join(QLatin1Char(' '))
        + QStringLiteral(" tol %1 curve %2 flag %3").arg(tolerance).arg(curve.inputPoints().size()).arg(flag);
}

// One gap above the limit between neighbours is enough. A loop whose last point equals its first
// therefore passes, while points all on one spot do not.
bool hasExtent(std::vector<GeoPoint2D> const& points)
{
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i - 1].distance(points[i]) > kMinimumLength)
            return true;
    return false;
}
} // namespace

CreateNurbsCommand::CreateNurbsCommand(DocumentPatPtr const& doc)
    : QorUndoCommand(doc, QCoreApplication::translate("CreateNurbsCommand", "Create Curve"))
{
}

CreateNurbsCommand* CreateNurbsCommand::create(DocumentPatPtr doc, ViewFilter const&,
                                               std::vector<GeoPoint2D> const& points, double tolerance,
                                               CurvePat const& curve, bool flag)
{
    CommandRecorder::instance()->record(kCreate, describe(points, tolerance, curve, flag));
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !doc || points.size() < 2 || !hasExtent(points))
        return nullptr;

    // The caller's curve is const, so a copy takes the input points in place of its own.
    CurvePat computed(curve);
    computed.setInputPoint(points);
    computed.calculateAllPoints();
    std::vector<GeoPoint2D> inner = computed.getAllPoints();
    // The computed list also holds the two ends, which addCurvedLine() receives separately, so
    // they are cut off to leave the points in between.
    inner.erase(inner.begin());
    inner.pop_back();

    PiecePatPtr original = PatternSelection::pickAt(doc, points.front(), tolerance)->piece();
    PiecePatPtr modified = original ? original->workingCopy() : PieceGeometry::newPiece(*doc);
    // Nothing has been handed to a command yet, so returning here just drops the copy or the new
    // piece.
    if (!PieceGeometry::addCurvedLine(*modified->group(), points.front(),
                                      CurveObject::getOldCurveCtrlFromNurbs(points), points.back(), inner, tolerance))
        return nullptr;

    CreateNurbsCommand* command = new CreateNurbsCommand(doc);
    // When the pick found no piece, original is empty and the change stands for adding a new
    // piece.
    command->addChange(original, modified);
    return command;
}

} // namespace QorSystem
