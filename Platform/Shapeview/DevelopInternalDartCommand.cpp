/*
 * Builds a dart inside a piece around an existing straight internal line, which becomes the dart's
 * axis. dartLine checks the picked line and turns the click into a fraction along it; that
 * fraction fixes the dart's centre. isValidClick uses it to propose the two lengths, and create
 * captures it with the line's index for the undo command. buildDart then moves the line's ends in
 * a copy of the piece, adds a crossing width line and joins both into the dart, followed by its
 * marks and record.
 */
#include <Shapeview/DevelopInternalDartCommand.h>

#include "DartGeometry.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbInternalDart.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <Shapebase/InternalDartInfoEx.h>
#include <Shapebase/PatternSelection.h>
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/PieceGeometry.h>

#include <QCoreApplication>

#include <boost/make_shared.hpp>

#include <cmath>

namespace QorSystem {

namespace {
const double kTiny = 1e-6;
const double kNull = 1e-12;
const QString kValid = QStringLiteral("DevelopInternalDartCommand::isValidClick");
const QString kCreate = QStringLiteral("DevelopInternalDartCommand::create");

// A point counts as on a contour when it belongs to one or merely lies on the main contour's
// boundary, so a line that only touches the outline is refused too.
bool onAContour(CDbGroupObject const& group, CDbPointQOR const* point)
{
    if (point->contour())
        return true;
    GabaritObject const* contour = group.getFirstGabarit();
    bool onEdge = false;
    GeoPoint2D const at = point->position();
    return contour && contour->isInPolygon(&at, &onEdge) && onEdge;
}

// The picked line when it can carry an internal dart, with the click's fraction along it.
LineObject* dartLine(boost::shared_ptr<Selection> const& selection, double* fraction)
{
    PatternSelection::PickedObject const* object = DartGeometry::pickedInDocument(selection);
    if (!object || object->kind != PatternSelection::LinePicked || !object->line)
        return nullptr;
    LineObject* line = object->line;
    CDbGroupObject const& group = *object->piece->group();
    if (!line->isInternal() || line->getCurve() || group.grInDartInternalLink(line) || onAContour(group, line->getV1())
        || onAContour(group, line->getV2()))
        return nullptr;
    GeoPoint2D const a = line->getV1()->position();
    GeoPoint2D const d = line->getV2()->position() - a;
    // A line of no length is refused before its squared length is used as a divisor.
    double const length = d.module();
    if (length <= kTiny)
        return nullptr;
    // The click is projected on the line and limited to its ends. For a line from (0, 0) to (10,
    // 0), a click at (3, 1) gives 30 / 100 = 0.3, and one beyond an end gives 0 or 1.
    GeoPoint2D const position = boost::dynamic_pointer_cast<PatternSelection>(selection)->position();
    *fraction = std::min(1.0, std::max(0.0, (position - a).dotProduct(d) / (length * length)));
    return line;
}

// The index is what carries the line from the picked piece over to the copy that buildDart
// changes.
int lineIndex(CDbGroupObject const& group, LineObject const* line)
{
    return group.lines().indexOf(const_cast<LineObject*>(line));
}

bool buildDart(PiecePat& copy, int index, double fraction, InternalDartInfo const& info)
{
    CDbGroupObject& group = *copy.group();
    LineObject* axis = group.lines().value(index);
    if (!axis)
        return false;
    CDbPointQOR* tipA = axis->getV1();
    CDbPointQOR* tipB = axis->getV2();
    GeoPoint2D const a = tipA->position();
    GeoPoint2D const b = tipB->position();
    // The centre and its grading are worked out from the original ends, so this must happen before
    // the tips are moved below.
    GeoPoint2D const centre = a + (b - a) * fraction;
    GeoPoint2D const along = DartGeometry::unit(b - a);
    std::vector<GeoPoint2D> const centreGrading = DartGeometry::interpolatedGrading(*tipA, *tipB, fraction);
    // The fraction sets only the centre; the lengths set the tips. With ends 0 and 10, fraction
    // 0.3 and lengths 2 and 5, the centre is 3 and the tips go to 1 and 8.
    tipA->setPosition(centre - along * info.lengthA);
    tipB->setPosition(centre + along * info.lengthB);

    GeoPoint2D const side(-along.y(), along.x());
    // The two width points lie half the width to each side of the axis: a width of 4 around (3, 0)
    // gives (3, 2) and (3, -2).
    CDbPointQOR* width1 = PieceGeometry::newPoint(group, centre + side * (info.width * 0.5));
    CDbPointQOR* width2 = PieceGeometry::newPoint(group, centre - side * (info.width * 0.5));
    width1->setGrading(centreGrading);
    width2->setGrading(centreGrading);
    LineObject* widthLine = group.addLine(new LineObject(width1, width2, LineObject::InternalLine));
    double const total = info.lengthA + info.lengthB;
    // The last argument is the centre's share of the new axis, 2 / 7 for lengths 2 and 5. create
    // refuses two zero lengths, which would make the total zero.
    CDbInternalDart* dart = group.addInternalDart(
        new CDbInternalDart(group.newFeatureIdentifier(), axis, widthLine, info.lengthA / total));
    DartGeometry::markInternalDart(group, *dart, info);
    FeatureCommand::addRecord<InternalDartInfoEx>(copy, info, dart->identifier());
    return true;
}
} // namespace

DevelopInternalDartCommand::DevelopInternalDartCommand(DocumentPatPtr const& document)
    : FeatureCommand(document, QCoreApplication::translate("DevelopInternalDartCommand", "Develop Internal Dart"))
{
}

bool DevelopInternalDartCommand::isValidClick(boost::shared_ptr<Selection> selection, double* lengthA,
                                              double* lengthB)
{
    CommandRecorder::instance()->record(kValid);
    double fraction = 0.0;
    LineObject const* line = dartLine(selection, &fraction);
    // The recorder may turn a good line down, but the second test keeps it from accepting a
    // missing one, which is dereferenced below.
    if (!CommandRecorder::instance()->scriptedAnswer(kValid, line != nullptr) || !line)
        return false;
    // The proposed lengths are the two parts of the line on either side of the click: length 10
    // and fraction 0.3 give 3 and 7.
    double const length = line->getV1()->position().distance(line->getV2()->position());
    if (lengthA)
        *lengthA = length * fraction;
    if (lengthB)
        *lengthB = length * (1.0 - fraction);
    return true;
}

QUndoCommand* DevelopInternalDartCommand::create(DocumentPatPtr document, boost::shared_ptr<Selection> selection,
                                                 InternalDartInfo const& info)
{
    CommandRecorder::instance()->record(kCreate);
    double fraction = 0.0;
    LineObject const* line = dartLine(selection, &fraction);
    // One length may be zero, which puts that tip on the centre, but not both.
    bool const usable = std::fabs(info.lengthA) > kNull || std::fabs(info.lengthB) > kNull;
    // The width test is written as a negation so that NaN is refused as well.
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !line || !usable || !(info.width > kTiny)
        || info.lengthA < 0.0 || info.lengthB < 0.0)
        return nullptr;
    PatternSelection::PickedObject const* object = DartGeometry::pickedInDocument(selection);
    int const index = lineIndex(*object->piece->group(), line);
    return build<DevelopInternalDartCommand>(document, object->piece, [=](PiecePat& copy) {
        return buildDart(copy, index, fraction, info);
    });
}

} // namespace QorSystem
