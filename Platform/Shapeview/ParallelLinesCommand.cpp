/*
 * Draws one or more lines parallel to a clicked straight line or contour edge. validateClick
 * resolves the click into a LineData, calculateNearestDistance measures the pointer's distance and
 * stores its side there, and createShadow and create build their lines from that same data. The
 * side must therefore be settled before either is called. create works on a copy of the piece and
 * returns null if one of the lines cannot be made.
 */
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/ParallelLinesCommand.h>
#include <Shapeview/PieceGeometry.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorGeo/GeoConstants.h>
#include <Shapebase/PatternSelection.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace QorSystem {

namespace {
const QString kValidate = QStringLiteral("ParallelLinesCommand::validateClick");
const QString kCreate = QStringLiteral("ParallelLinesCommand::create");
const double kTiny = PieceGeometry::kMinimumLineLength;
// How near the click must lie to a line that is not selected, in centimetres.
const double kOnLine = 0.01;

typedef std::pair<GeoPoint2D, GeoPoint2D> Span;

// t is a distance only if unit has length 1; a negative t goes backwards.
GeoPoint2D at(GeoPoint2D const& from, GeoPoint2D const& unit, double t)
{
    return GeoPoint2D(from.x() + unit.x() * t, from.y() + unit.y() * t);
}

// The straight line among the selected objects, else the line or edge under the point.
bool lineOfClick(DocumentPatPtr const& doc, SelectionPtr const& selection, GeoPoint2D const& point,
                 PickedSegment& segment, bool& fromSelection)
{
    PatternSelectionPtr selected = boost::dynamic_pointer_cast<PatternSelection>(selection);
    if (selected) {
        for (PatternSelection::PickedObject const& object : selected->objects()) {
            if (object.kind != PatternSelection::LinePicked)
                continue;
            // fromSelection looks at the first object of a selection, so each line is tried in a
            // selection of its own. A curved line fails there and the search goes on.
            PatternSelectionPtr one(new PatternSelection(doc, point));
            one->addObject(object);
            if (PickedSegment::fromSelection(one, segment)) {
                fromSelection = true;
                return true;
            }
        }
    }
    fromSelection = false;
    return PickedSegment::fromSelection(PatternSelection::pickAt(doc, point, kOnLine), segment);
}

// The contour's inner side of the edge start-end: +1 left, -1 right.
int innerSide(GabaritObject const& contour)
{
    // Walking a counter-clockwise ring, the interior lies on the left; clockwise, on the right.
    return contour.isClockwiseRotation() ? -1 : 1;
}

// The parallels, before any attaching: start and end of each.
std::vector<Span> parallels(ParallelLinesCommand::LineData const& data, ParallelLinesCommand::Param const& param)
{
    std::vector<Span> spans;
    double length = data.start.distance(data.end);
    // Written as a negation so that a NaN length is turned away too.
    if (!(length > kTiny))
        return spans;
    GeoPoint2D unit((data.end.x() - data.start.x()) / length, (data.end.y() - data.start.y()) / length);
    // The left normal, flipped by a side of -1. For a line from (0, 0) to (10, 0), side 1,
    // distance 2 and three lines, the parallels lie at y = 2, 4 and 6.
    GeoPoint2D normal(-unit.y() * data.side, unit.x() * data.side);
    for (int k = 1; k <= param.lineCount; ++k) {
        double d = param.distance * k;
        spans.push_back(Span(at(data.start, normal, d), at(data.end, normal, d)));
    }
    return spans;
}

// The span run to the contour's nearest crossings before and after its middle.
Span attached(Span const& span, std::vector<GeoPoint2D> const& ring)
{
    double length = span.first.distance(span.second);
    GeoPoint2D unit((span.second.x() - span.first.x()) / length, (span.second.y() - span.first.y()) / length);
    double before = -kInfinity;
    double after = kInfinity;
    for (size_t i = 0; i < ring.size(); ++i) {
        GeoPoint2D const& a = ring[i];
        GeoPoint2D const& b = ring[(i + 1) % ring.size()];
        GeoPoint2D edge(b.x() - a.x(), b.y() - a.y());
        double denominator = unit.x() * edge.y() - unit.y() * edge.x();
        // An edge parallel to the span has no single crossing, and the divisions below need a
        // denominator that is not zero.
        if (std::fabs(denominator) < 1e-12)
            continue;
        GeoPoint2D offset(a.x() - span.first.x(), a.y() - span.first.y());
        // t is the distance along the span, s the fraction along the edge. Span (0, 0) to (10, 0)
        // against edge (12, -5) to (12, 5): denominator 10, t = 12, s = 0.5, so the end is carried
        // out to x = 12.
        double t = (offset.x() * edge.y() - offset.y() * edge.x()) / denominator;
        double s = (offset.x() * unit.y() - offset.y() * unit.x()) / denominator;
        // The small tolerance keeps a crossing at a corner from slipping between the two edges
        // that meet there.
        if (s < -1e-12 || s > 1.0 + 1e-12)
            continue;
        // Crossings are sorted by the middle of the span, so an end can move inwards as well as
        // outwards: with length 10, a crossing at 3 pulls the start in to 3.
        if (t <= length * 0.5)
            before = std::max(before, t);
        else
            after = std::min(after, t);
    }
    Span result = span;
    // Without a crossing on one side, that end stays where it was.
    if (before > -kInfinity)
        result.first = at(span.first, unit, before);
    if (after < kInfinity)
        result.second = at(span.first, unit, after);
    return result;
}

// The span trimmed by the two offsets; false when nothing is left.
bool trimmed(Span& span, double offset1, double offset2)
{
    double length = span.first.distance(span.second);
    // Length 10 with offsets 1 and 2 leaves the stretch from 1 to 8. Negative offsets lengthen the
    // span.
    if (!(length - offset1 - offset2 > kTiny))
        return false;
    GeoPoint2D unit((span.second.x() - span.first.x()) / length, (span.second.y() - span.first.y()) / length);
    span = Span(at(span.first, unit, offset1), at(span.first, unit, length - offset2));
    return true;
}

QString sideText(bool perpendicular)
{
    return perpendicular ? QStringLiteral("perpendicular") : QStringLiteral("extension");
}
} // namespace

ParallelLinesCommand::ParallelLinesCommand(DocumentPatPtr const& doc)
    : QorUndoCommand(doc, QCoreApplication::translate("ParallelLinesCommand", "Parallel Lines"))
{
}

ParallelLinesCommand::LineDataPtr ParallelLinesCommand::validateClick(DocumentPatPtr doc, SelectionPtr selection,
                                                                      GeoPoint2D const& point, bool option,
                                                                      bool& lineFlag, bool& flag2, bool& flag3,
                                                                      bool& flag4, QListEx<CDbPointQOR*>& points)
{
    CommandRecorder::instance()->record(kValidate, QStringLiteral("option %1").arg(option));
    LineDataPtr data(new LineData);
    bool fromSelection = false;
    // On failure the flags and points of the caller are left as they were.
    if (!doc || !lineOfClick(doc, selection, point, data->segment, fromSelection)
        || !CommandRecorder::instance()->scriptedAnswer(kValidate, true))
        return LineDataPtr();
    CDbGroupObject const& group = *data->segment.piece->group();
    CDbPointQOR* start = data->segment.start(group);
    CDbPointQOR* end = data->segment.end(group);
    data->start = start->position();
    data->end = end->position();
    data->contourEdge = data->segment.contourIndex >= 0;
    // An inner line has no inner side; its side waits for calculateNearestDistance.
    if (data->contourEdge)
        data->side = innerSide(*data->segment.contour(group));
    lineFlag = data->contourEdge;
    flag2 = group.getFirstGabarit() != nullptr;
    flag3 = !data->contourEdge;
    flag4 = fromSelection && !option;
    points.clear();
    points.append(start);
    points.append(end);
    return data;
}

bool ParallelLinesCommand::getMarkPoints(LineDataPtr data, double scale, GeoPoint2D& side1, GeoPoint2D& side2)
{
    if (!data || !(scale > 0.0))
        return false;
    side1 = data->start;
    side2 = data->end;
    return true;
}

bool ParallelLinesCommand::validCheck(LineDataPtr data)
{
    // validateClick accepts a locked piece, so the lock is caught here and again in create.
    return data && data->start.distance(data->end) > kTiny && !data->segment.locked;
}

// Besides returning the distance, this stores the side of the point in data; a result of 0 leaves
// the side unchanged. For a line from (0, 0) to (10, 0) and the point (4, -3), cross is -30 / 10 =
// -3, so side becomes -1 and the result is 3.
double ParallelLinesCommand::calculateNearestDistance(LineDataPtr data, GeoPoint2D const& point, Param const&,
                                                      bool lineFlag)
{
    if (!data)
        return 0.0;
    double length = data->start.distance(data->end);
    if (!(length > kTiny))
        return 0.0;
    // Positive on the left of start to end.
    double cross = ((data->end.x() - data->start.x()) * (point.y() - data->start.y())
                    - (data->end.y() - data->start.y()) * (point.x() - data->start.x()))
        / length;
    int side = cross < 0.0 ? -1 : 1;
    if (std::fabs(cross) <= kTiny || !std::isfinite(cross))
        return 0.0;
    // With lineFlag set, a contour edge accepts points on its inner side only.
    if (lineFlag && data->contourEdge && side != innerSide(*data->segment.contour(*data->segment.piece->group())))
        return 0.0;
    data->side = side;
    return std::fabs(cross);
}

QPainterPath ParallelLinesCommand::createShadow(DocumentPatPtr, LineDataPtr data, Param const& param, QPointF const&,
                                                QListEx<CDbPointQOR*> const&)
{
    QPainterPath path;
    if (!data || !(param.distance > 0.0) || param.lineCount < 1 || param.lineCount > kMaximumLines)
        return path;
    for (Span span : parallels(*data, param)) {
        // A parallel that the offsets use up is left out of the preview, whereas create gives up
        // altogether.
        if (!trimmed(span, param.offset1, param.offset2))
            continue;
        path.moveTo(span.first.toQPointF());
        path.lineTo(span.second.toQPointF());
    }
    return path;
}

ParallelLinesCommand* ParallelLinesCommand::create(DocumentPatPtr doc, LineDataPtr data, Param const& param)
{
    // Recorded before the checks, so data may still be null here.
    CommandRecorder::instance()->record(kCreate, QStringLiteral("distance %1 lines %2 side %3")
                                                     .arg(param.distance)
                                                     .arg(param.lineCount)
                                                     .arg(data ? data->side : 0));
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !doc || !data || !std::isfinite(param.distance)
        || !(param.distance > 0.0) || param.lineCount < 1 || param.lineCount > kMaximumLines
        || !std::isfinite(param.offset1) || !std::isfinite(param.offset2) || data->segment.locked
        || !doc->contains(data->segment.piece.get()))
        return nullptr;
    PiecePatPtr copy = data->segment.piece->workingCopy();
    CDbGroupObject& group = *copy->group();
    GabaritObject const* contour = group.getFirstGabarit();
    // The ring is read once, before lines are added; without a contour it stays empty and no
    // attaching takes place.
    std::vector<GeoPoint2D> ring = contour ? contour->polygon() : std::vector<GeoPoint2D>();
    for (Span span : parallels(*data, param)) {
        // Attaching comes before trimming, so the offsets are measured from the contour.
        if (param.attachToContour && ring.size() >= 3)
            span = attached(span, ring);
        CDbPointQOR* start = nullptr;
        CDbPointQOR* end = nullptr;
        // One failing line discards the copy with the lines already added, so no partial set of
        // parallels reaches a command.
        if (!trimmed(span, param.offset1, param.offset2) || !PieceGeometry::lineEnds(group, span.first, span.second, kTiny, start, end))
            return nullptr;
        group.addLine(new LineObject(start, end, LineObject::InternalLine));
    }
    if (param.permanent)
        group.appendEditLog(QStringLiteral("permanent parallels of #%1-#%2, side 1 %3, side 2 %4")
                                .arg(data->segment.startNumber)
                                .arg(data->segment.endNumber)
                                .arg(sideText(param.perpendicular1), sideText(param.perpendicular2)));
    ParallelLinesCommand* command = new ParallelLinesCommand(doc);
    command->addChange(data->segment.piece, copy);
    return command;
}

} // namespace QorSystem
