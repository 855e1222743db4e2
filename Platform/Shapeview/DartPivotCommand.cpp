/*
 * Shifts part of a contour dart's width into a new dart opened elsewhere on the same piece.
 * validateClick runs a two-click dialogue whose state lives in a PivotData: the first click stores
 * the dart and its recorded width, the second the edge and the point on it. create needs data from
 * both clicks and wraps pivot in an undo command. pivot works on a copy of the piece, where it
 * opens the new dart towards the old apex and narrows the old dart by the same amount.
 */
#include <Shapeview/DartPivotCommand.h>

#include "DartGeometry.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/DartContour.h>
#include <QorConjoin/GabaritObject.h>
#include <Shapebase/PatternSelection.h>
#include <Shapeview/CommandRecorder.h>

#include <QCoreApplication>

#include <boost/make_shared.hpp>

#include <cmath>

namespace QorSystem {

namespace {
const double kTiny = 1e-6;
const QString kValidate = QStringLiteral("DartPivotCommand::validateClick");
const QString kCreate = QStringLiteral("DartPivotCommand::create");

bool pivot(PiecePat& copy, DartPivotCommand::PivotData const& data, double amount, bool keepGrading)
{
    CDbGroupObject& group = *copy.group();
    GabaritObject* contour = group.getFirstGabarit();
    DartContour* old = contour ? contour->dartById(data.dart) : nullptr;
    // Only the upper bound of the edge is tested here; create refuses a negative one beforehand.
    if (!old || data.edge >= contour->pointCount())
        return false;
    // The edge index counts the ring of the piece the click was on, which the copy repeats.
    CDbPointQOR const* oldApex = old->apex();
    GeoPoint2D const apexAt = oldApex->position();
    std::vector<GeoPoint2D> const apexGrading = oldApex->grading();
    boost::shared_ptr<ShapeInfo const> record = DartGeometry::recordWithWidth(copy, data.dart, amount);
    // The length is the distance from the click to the old apex, so both apexes coincide: a click
    // at (0, 0) and an apex at (3, 4) give length 5.
    DartContour* opened =
        DartGeometry::openDart(group, data.edge, data.at, apexAt - data.at, amount, apexAt.distance(data.at), true);
    if (!opened || !record)
        return false;
    if (keepGrading)
        opened->apex()->setGrading(apexGrading);
    // Narrowing comes after opening because it moves the old mouth points, and one of them may be
    // an end of the clicked edge.
    DartGeometry::narrowDart(copy, data.dart, amount);
    FeatureCommand::addRecord(copy, record, opened->identifier());
    return true;
}
} // namespace

DartPivotCommand::DartPivotCommand(DocumentPatPtr const& document)
    : FeatureCommand(document, QCoreApplication::translate("DartPivotCommand", "Dart Pivot"))
{
}

int DartPivotCommand::validateClick(boost::shared_ptr<Selection> selection, boost::shared_ptr<PivotData>& data)
{
    CommandRecorder::instance()->record(kValidate, QStringLiteral("dart %1").arg(data ? data->dart : 0));
    PatternSelection::PickedObject const* object = DartGeometry::pickedInDocument(selection);
    PatternSelectionPtr pick = boost::dynamic_pointer_cast<PatternSelection>(selection);
    // No data, no dart yet or an edge already set means this click starts a new pivot. With an
    // object present, the other branch is therefore reached only with non-null data.
    if (object && (!data || data->dart == 0 || data->edge >= 0)) {
        DartContour const* dart = DartGeometry::pickedDart(*object);
        double const width = dart ? DartGeometry::recordWidth(*object->piece, dart->identifier()) : -1.0;
        // A dart without a record has width -1 and is refused here, since pivot needs that record
        // to copy.
        if (width > kTiny) {
            data = boost::make_shared<PivotData>();
            data->piece = object->piece;
            data->dart = dart->identifier();
            data->width = width;
            return 1;
        }
    } else if (object && object->piece == data->piece) {
        GeoPoint2D at;
        if (DartGeometry::onOpenableEdge(*object, pick->position(), &at)) {
            data->edge = object->edge;
            data->at = at;
            return 2;
        }
    }
    // A failed second click also forgets the chosen dart, so the dialogue restarts from the dart.
    data.reset();
    return 0;
}

double DartPivotCommand::getDartWidth(PivotData const& data)
{
    return data.width;
}

QUndoCommand* DartPivotCommand::create(DocumentPatPtr document, boost::shared_ptr<PivotData> data, bool byPercent,
                                       double value, bool keepGrading)
{
    CommandRecorder::instance()->record(kCreate, QStringLiteral("by percent %1 value %2 keep grading %3")
                                                     .arg(byPercent)
                                                     .arg(value)
                                                     .arg(keepGrading));
    double const amount = data ? DartGeometry::amountOf(byPercent, value, data->width) : 0.0;
    // The finite test is needed because NaN would pass the comparison with kTiny.
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !data || data->edge < 0 || !std::isfinite(amount)
        || amount <= kTiny)
        return nullptr;
    // The function holds its own copy of the values, so later changes to the shared data do not
    // reach the command.
    PivotData const pivotData = *data;
    return build<DartPivotCommand>(document, data->piece, [=](PiecePat& copy) {
        return pivot(copy, pivotData, amount, keepGrading);
    });
}

} // namespace QorSystem
