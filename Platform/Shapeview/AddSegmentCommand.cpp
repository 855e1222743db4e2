#include <Shapeview/AddSegmentCommand.h>
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/PieceGeometry.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/LineObject.h>
#include <Shapebase/PatternSelection.h>

#include <QCoreApplication>

namespace QorSystem {

namespace {
const double kMinimumLength = 1e-6;
const QString kCreate = QStringLiteral("AddSegmentCommand::create");

QString describe(QListEx<GeoPoint2D> const& points, double tolerance, bool shiftHeld)
{
    QStringList parts;
    for (GeoPoint2D const& p : points)
        parts << QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
    return parts.join(QLatin1Char(' ')) + QStringLiteral(" tol %1 shift %2").arg(tolerance).arg(shiftHeld);
}

bool hasLength(QListEx<GeoPoint2D> const& points)
{
    for (int i = 1; i < points.size(); ++i)
        if (points[i - 1].distance(points[i]) > kMinimumLength)
            return true;
    return false;
}
} // namespace

AddSegmentCommand::AddSegmentCommand(DocumentPatPtr const& doc)
    : QorUndoCommand(doc, QCoreApplication::translate("AddSegmentCommand", "Add Segment"))
{
}

AddSegmentCommand* AddSegmentCommand::create(DocumentPatPtr doc, ViewFilter const& filter, GeoSegment2D const& segment,
                                             double tolerance, bool shiftHeld)
{
    QListEx<GeoPoint2D> points;
    points << segment.p1() << segment.p2();
    return create(doc, filter, points, tolerance, shiftHeld);
}

AddSegmentCommand* AddSegmentCommand::create(DocumentPatPtr doc, ViewFilter const&, QListEx<GeoPoint2D> const& points,
                                             double tolerance, bool shiftHeld)
{
    CommandRecorder::instance()->record(kCreate, describe(points, tolerance, shiftHeld));
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !doc || points.size() < 2 || !hasLength(points))
        return nullptr;

    PiecePatPtr original = PatternSelection::pickAt(doc, points.first(), tolerance)->piece();
    PiecePatPtr modified = original ? original->workingCopy() : PieceGeometry::newPiece(*doc);
    CDbGroupObject* group = modified->group();
    CDbPointQOR* previous = PieceGeometry::pointAt(*group, points.first(), tolerance);
    for (int i = 1; i < points.size(); ++i) {
        if (points[i - 1].distance(points[i]) <= kMinimumLength)
            continue;
        CDbPointQOR* next = PieceGeometry::pointAt(*group, points[i], tolerance);
        group->addLine(new LineObject(previous, next, LineObject::InternalLine));
        previous = next;
    }

    AddSegmentCommand* command = new AddSegmentCommand(doc);
    command->addChange(original, modified);
    return command;
}

} // namespace QorSystem
