/*
 * Opens a new dart in a piece's main contour, placed either by three clicks or by one express
 * click. In the first way validateClick advances a DartData through states 1 to 3: two mouth
 * points on one edge, then the apex. In the express way expressPlace derives the middle, direction
 * and proposed width from a single pick. Both create overloads end in buildDart, which opens the
 * dart in a copy of the piece, marks it and stores its record. The final width and length come
 * from the info passed to create, not from the clicks.
 */
#include <Shapeview/DevelopContourDartCommand.h>

#include "DartGeometry.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/DartContour.h>
#include <QorConjoin/GabaritObject.h>
#include <Shapebase/ContourDartInfoEx.h>
#include <Shapebase/PatternSelection.h>
#include <Shapeview/CommandRecorder.h>

#include <QCoreApplication>

#include <boost/make_shared.hpp>

namespace QorSystem {

namespace {
const double kTiny = 1e-6;
const QString kValidate = QStringLiteral("DevelopContourDartCommand::validateClick");
const QString kExpress = QStringLiteral("DevelopContourDartCommand::isValidForExpressMode");
const QString kCreate = QStringLiteral("DevelopContourDartCommand::create");

// The data's address, for the recorder: the tool hands create the data the checks filled.
QString dataName(boost::shared_ptr<DevelopContourDartCommand::DartData> const& data)
{
    return QStringLiteral("0x%1").arg(quintptr(data.get()), 0, 16);
}

// The next state of a dart under way, or 0.
int nextClick(PatternSelection::PickedObject const* object, GeoPoint2D const& position,
              DevelopContourDartCommand::DartData& data)
{
    if (data.clicks < 2)
        return DartGeometry::edgeClick(object, position, data.clicks, data.piece, data.edge, data.first, data.second);
    // The third click is judged by position alone against the piece stored by the first click; the
    // picked object plays no part, so a click on empty space inside the piece counts.
    GabaritObject const* contour = data.piece->group()->getFirstGabarit();
    bool onEdge = false;
    // The apex must be strictly inside and apart from the mouth's middle, or the dart would have
    // no direction.
    if (!contour || !contour->isInPolygon(&position, &onEdge) || onEdge
        || position.distance((data.first + data.second) * 0.5) <= kTiny)
        return 0;
    data.apex = position;
    return 3;
}

// The express dart's middle and direction on the picked edge.
bool expressPlace(boost::shared_ptr<Selection> const& selection, GeoPoint2D* middle, GeoPoint2D* normal,
                  double* width)
{
    PatternSelection::PickedObject const* object = DartGeometry::pickedInDocument(selection);
    PatternSelectionPtr pick = boost::dynamic_pointer_cast<PatternSelection>(selection);
    if (!object || !DartGeometry::onOpenableEdge(*object, pick->position(), middle))
        return false;
    GabaritObject const& contour = *object->contour;
    GeoPoint2D const a = DartGeometry::edgeStart(contour, object->edge)->position();
    GeoPoint2D const b = DartGeometry::edgeEnd(contour, object->edge)->position();
    *width = a.distance(b) / 5.0;
    // Left of the walking direction is inside for a counter-clockwise ring.
    GeoPoint2D const along = DartGeometry::unit(b - a);
    // This turns the edge direction a quarter to the left: (1, 0) becomes (0, 1), which points
    // into a counter-clockwise ring from its bottom edge. A clockwise ring needs the opposite
    // sign.
    GeoPoint2D const left(-along.y(), along.x());
    *normal = contour.isClockwiseRotation() ? -left : left;
    return true;
}

bool buildDart(PiecePat& copy, int edge, GeoPoint2D const& middle, GeoPoint2D const& direction,
               ContourDartInfo const& info)
{
    CDbGroupObject& group = *copy.group();
    // Only the middle and the direction are taken from the placement. With mouth clicks at 0 and
    // 10 along the edge and an info width of 4, the mouth runs from 3 to 7.
    DartContour* dart = DartGeometry::openDart(group, edge, middle, direction, info.width, info.length);
    if (!dart)
        return false;
    DartGeometry::markContourDart(group, *dart, info, false);
    // The record is tied to the new dart by its identifier, so it can only be added once openDart
    // has succeeded.
    FeatureCommand::addRecord<ContourDartInfoEx>(copy, info, dart->identifier());
    return true;
}
} // namespace

DevelopContourDartCommand::DevelopContourDartCommand(DocumentPatPtr const& document)
    : FeatureCommand(document, QCoreApplication::translate("DevelopContourDartCommand", "Develop Dart"))
{
}

int DevelopContourDartCommand::validateClick(boost::shared_ptr<Selection> selection,
                                             boost::shared_ptr<DartData>& data, double& width, double& length)
{
    PatternSelectionPtr pick = boost::dynamic_pointer_cast<PatternSelection>(selection);
    // A finished dart is replaced by fresh data, so a fourth click is judged as the first click of
    // the next dart.
    if (!data || data->clicks >= 3)
        data = boost::make_shared<DartData>();
    int const state = pick ? nextClick(DartGeometry::pickedInDocument(selection), pick->position(), *data) : 0;
    // Recording comes after the state is known but before a rejected dart is reset, so the logged
    // address is that of the data just judged.
    CommandRecorder::instance()->record(kValidate, QStringLiteral("state %1 data %2").arg(state).arg(dataName(data)));
    // One bad click drops all earlier clicks of this dart, not just the last.
    if (state == 0) {
        data.reset();
        return 0;
    }
    data->clicks = state;
    // The caller's width and length stay untouched until the third click. Mouth points (0, 0) and
    // (6, 0) with the apex at (3, 8) give width 6 and length 8.
    if (state == 3) {
        width = data->first.distance(data->second);
        length = data->apex.distance((data->first + data->second) * 0.5);
    }
    return state;
}

bool DevelopContourDartCommand::isValidForExpressMode(boost::shared_ptr<Selection> selection, double* width,
                                                      double* length)
{
    CommandRecorder::instance()->record(kExpress);
    GeoPoint2D middle, normal;
    double w = 0.0;
    if (!expressPlace(selection, &middle, &normal, &w))
        return false;
    if (width)
        *width = w;
    // The proposed length is twice the width, which is a fifth of the edge: an edge of 10 gives
    // width 2 and length 4.
    if (length)
        *length = 2.0 * w;
    return true;
}

QUndoCommand* DevelopContourDartCommand::create(DocumentPatPtr document, boost::shared_ptr<DartData> data,
                                                ContourDartInfo const& info)
{
    CommandRecorder::instance()->record(kCreate, QStringLiteral("clicks %1 data %2")
                                                     .arg(data ? data->clicks : 0)
                                                     .arg(dataName(data)));
    // Data with fewer than three clicks has no apex yet, so no direction could be formed.
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !data || data->clicks != 3)
        return nullptr;
    GeoPoint2D const middle = (data->first + data->second) * 0.5;
    GeoPoint2D const direction = data->apex - middle;
    int const edge = data->edge;
    return build<DevelopContourDartCommand>(document, data->piece, [=](PiecePat& copy) {
        return buildDart(copy, edge, middle, direction, info);
    });
}

QUndoCommand* DevelopContourDartCommand::create(DocumentPatPtr document, boost::shared_ptr<Selection> selection,
                                                ContourDartInfo const& info)
{
    CommandRecorder::instance()->record(kCreate, QStringLiteral("express"));
    GeoPoint2D middle, normal;
    double w = 0.0;
    // The width found here is not used further; the call serves for the middle and the inward
    // direction.
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !expressPlace(selection, &middle, &normal, &w))
        return nullptr;
    // This cannot be null, because expressPlace has just accepted the same selection.
    PatternSelection::PickedObject const* object = DartGeometry::pickedInDocument(selection);
    int const edge = object->edge;
    return build<DevelopContourDartCommand>(document, object->piece, [=](PiecePat& copy) {
        return buildDart(copy, edge, middle, normal, info);
    });
}

} // namespace QorSystem
