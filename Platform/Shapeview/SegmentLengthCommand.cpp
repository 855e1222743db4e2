/*
 * Changes the length of a picked segment by moving its end, either by a length or by a distance in
 * x and y. SegmentData carries the work: it keeps the starts, the original ends and the current
 * ends per size, and modify() moves the current ends without touching the piece. The direct
 * factory runs one modify() on the base row, while grading mode hands out the data and a callback
 * for repeated edits; both finish in the create() that takes the data, which writes the ends into
 * a working copy. The rest samples picked segments into stepped paths and reports their lengths.
 */
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/PieceGeometry.h>
#include <Shapeview/SegmentLengthCommand.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>

#include <QorCore/Logger.h>
#include <QorCore/QorLocale.h>
#include <Shapebase/PatternSelection.h>

#include <QCoreApplication>

#include <boost/bind/bind.hpp>

#include <cmath>

namespace QorSystem {

namespace {
const QString kValidClick = QStringLiteral("SegmentLengthCommand::isValidClick");
const QString kCreate = QStringLiteral("SegmentLengthCommand::create");
const QString kPrepare = QStringLiteral("SegmentLengthCommand::prepareForGradingMode");
// Serves as the tolerance for changed positions and as the shortest length accepted, both here and
// in digitizeSegment further down.
const double kTiny = PieceGeometry::kMinimumLineLength;

bool differ(GeoPoint2D const& a, GeoPoint2D const& b)
{
    return std::fabs(a.x() - b.x()) > kTiny || std::fabs(a.y() - b.y()) > kTiny;
}

// The end moved along one axis so that its distance from the start is `length`; false when
// no place on that axis is that far.
bool alongAxis(double startAlong, double endAlong, double across, double length, double* moved)
{
    // Pythagoras with the other axis held still: from (0,0) to (5,12), a target of 15 along x
    // gives 225 - 144 = 81, so x becomes 9. A target of 11 gives 121 - 144, which is negative,
    // because the end is already 12 away across the axis.
    double squared = length * length - across * across;
    if (squared < 0.0)
        return false;
    // Of the two solutions, the one on the end's present side of the start is taken; when both
    // coordinates are equal the end goes in the positive direction.
    double sign = endAlong < startAlong ? -1.0 : 1.0;
    *moved = startAlong + sign * std::sqrt(squared);
    return true;
}

// Where the rule puts the end of the segment start-end for the change; false when it refuses.
bool movedEnd(GeoPoint2D const& start, GeoPoint2D const& end, SegmentLengthCommand::Param const& param, GeoPoint2D* moved)
{
    double length = start.distance(end);
    // A move by distance ignores lengthChange and the axis flags; a move by length ignores the
    // distances.
    if (!param.byLength) {
        *moved = GeoPoint2D(end.x() + param.distanceX, end.y() + param.distanceY);
    } else {
        double target = length + param.lengthChange;
        // A segment with almost no length has no direction to stretch along, and dividing by it
        // below would blow up.
        if (!std::isfinite(target) || target <= kTiny || length <= kTiny)
            return false;
        double x = end.x();
        double y = end.y();
        // xOnly wins when both axis flags are set.
        if (param.xOnly) {
            if (!alongAxis(start.x(), end.x(), end.y() - start.y(), target, &x))
                return false;
        } else if (param.yOnly) {
            if (!alongAxis(start.y(), end.y(), end.x() - start.x(), target, &y))
                return false;
        } else {
            // Scaling from the start keeps the direction: a length of 10 changed by 5 gives t =
            // 1.5.
            double t = target / length;
            x = start.x() + (end.x() - start.x()) * t;
            y = start.y() + (end.y() - start.y()) * t;
        }
        *moved = GeoPoint2D(x, y);
    }
    // Both modes pass through this check, and for a move by distance it is the only one: an end
    // that lands on the start or is not finite is refused.
    return std::isfinite(moved->x()) && std::isfinite(moved->y()) && start.distance(*moved) > kTiny;
}

QString describe(SegmentLengthCommand::Param const& p)
{
    return QStringLiteral("length %1 change %2 dx %3 dy %4 x %5 y %6 keep %7 end %8")
        .arg(p.byLength)
        .arg(p.lengthChange)
        .arg(p.distanceX)
        .arg(p.distanceY)
        .arg(p.xOnly)
        .arg(p.yOnly)
        .arg(p.keepExtremes)
        .arg(p.endPointOnly);
}
} // namespace

// The current ends begin as a copy of the original ones, so changed() is false until a modify()
// succeeds.
SegmentLengthCommand::SegmentData::SegmentData(DocumentPatPtr const& document, PickedSegment const& segment)
    : m_document(document), m_segment(segment), m_starts(segment.startsPerSize(*document)),
      m_originalEnds(segment.endsPerSize(*document)), m_ends(m_originalEnds), m_base(baseSizeIndex(*document))
{
    // Without a base size the first row takes its place, so the direct factory still has a valid
    // row to modify.
    if (m_base < 0)
        m_base = 0;
}

// An edit of the base row moves the end in every size, an edit of another row only in that size.
// With three sizes and base 1, row 1 moves rows 0, 1 and 2, while row 2 moves just itself.
bool SegmentLengthCommand::SegmentData::modify(Param const& param, int row, QListEx<double>& lengths)
{
    if (row < 0 || row >= m_ends.size())
        return false;
    // The work is done on a local list so that a refusal in a later size leaves the current ends
    // and the caller's lengths as they were.
    QListEx<GeoPoint2D> ends = m_ends;
    for (int i = 0; i < ends.size(); ++i) {
        if (i != row && row != m_base)
            continue;
        // The move starts from the current end, not the original, so edits add up: a change of 2
        // applied twice to a length of 10 gives 14.
        if (!movedEnd(m_starts[i], m_ends[i], param, &ends[i]))
            return false;
    }
    m_ends = ends;
    lengths = this->lengths();
    return true;
}

QListEx<double> SegmentLengthCommand::SegmentData::lengths() const
{
    QListEx<double> lengths;
    for (int i = 0; i < m_ends.size(); ++i)
        lengths.append(m_starts[i].distance(m_ends[i]));
    return lengths;
}

// Compares with the original ends, so edits that cancel each other out count as no change.
bool SegmentLengthCommand::SegmentData::changed() const
{
    for (int i = 0; i < m_ends.size(); ++i)
        if (differ(m_ends[i], m_originalEnds[i]))
            return true;
    return false;
}

SegmentLengthCommand::SegmentLengthCommand(DocumentPatPtr const& doc)
    : QorUndoCommand(doc, QCoreApplication::translate("SegmentLengthCommand", "Segment Length"))
{
}

bool SegmentLengthCommand::isValidClick(SelectionPtr selection, double* length, bool* locked)
{
    CommandRecorder::instance()->record(kValidClick);
    PickedSegment segment;
    bool valid = PickedSegment::fromSelection(selection, segment);
    // A scripted answer can turn a valid click down, but it cannot make an invalid one pass, since
    // the segment would not be filled in. The outputs are left alone on refusal.
    if (!CommandRecorder::instance()->scriptedAnswer(kValidClick, valid) || !valid)
        return false;
    if (length)
        *length = segment.baseLength();
    if (locked)
        *locked = segment.locked;
    return true;
}

SegmentLengthCommand* SegmentLengthCommand::create(DocumentPatPtr doc, SelectionPtr selection, Param const& param,
                                                   bool evenUnchanged)
{
    CommandRecorder::instance()->record(kCreate, describe(param));
    PickedSegment segment;
    if (!doc || !PickedSegment::fromSelection(selection, segment))
        return nullptr;
    boost::shared_ptr<SegmentData> data(new SegmentData(doc, segment));
    QListEx<double> lengths;
    // Passing the base row makes the change apply to all sizes. Locked segments are not turned
    // away here but in the other create().
    if (!data->modify(param, data->baseIndex(), lengths))
        return nullptr;
    return create(data, evenUnchanged);
}

boost::shared_ptr<SegmentLengthCommand::SegmentData> SegmentLengthCommand::prepareForGradingMode(
    DocumentPatPtr doc, SelectionPtr selection, QListEx<double>& lengths, ModifyFunction* modify)
{
    CommandRecorder::instance()->record(kPrepare);
    PickedSegment segment;
    // Unlike the direct factory, this one insists on a base size instead of falling back to the
    // first row.
    if (!doc || baseSizeIndex(*doc) < 0 || !PickedSegment::fromSelection(selection, segment))
        return boost::shared_ptr<SegmentData>();
    boost::shared_ptr<SegmentData> data(new SegmentData(doc, segment));
    lengths = data->lengths();
    // The bound shared pointer keeps the data alive as long as the callback exists, and both work
    // on the same ends that create() later reads.
    if (modify) {
        using namespace boost::placeholders;
        *modify = boost::bind(&SegmentData::modify, data, _1, _2, _3);
    }
    return data;
}

SegmentLengthCommand* SegmentLengthCommand::create(boost::shared_ptr<SegmentData> data, bool evenUnchanged)
{
    // Null data yields a null document, and the !doc test below then stops the condition before
    // data is dereferenced.
    DocumentPatPtr doc = data ? data->document() : DocumentPatPtr();
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !doc || data->segment().locked
        || !doc->contains(data->segment().piece.get()) || (!data->changed() && !evenUnchanged))
        return nullptr;
    PiecePatPtr copy = data->segment().piece->workingCopy();
    // The end is looked up again in the copy's group, because the point in the picked piece must
    // stay as it is.
    CDbPointQOR* end = data->segment().end(*copy->group());
    if (!end)
        return nullptr;
    // An ungraded document passes -1 rather than the row 0 that SegmentData fell back to.
    setPositionsPerSize(*end, data->ends(), doc->gradingNest().isEmpty() ? -1 : data->baseIndex());
    SegmentLengthCommand* command = new SegmentLengthCommand(doc);
    command->addChange(data->segment().piece, copy);
    return command;
}

} // namespace QorSystem

namespace QorSystem {

namespace {

// The straight segment from `start` to `end` in steps of `step`, each with the direction;
// the end closes a last, shorter step. Empty for a segment of no length.
SegmentLengthCommand::DigitizedPath digitizeSegment(GeoPoint2D const& start, GeoPoint2D const& end, double step)
{
    SegmentLengthCommand::DigitizedPath path;
    double const length = start.distance(end);
    if (length <= kTiny)
        return path;
    GeoPoint2D const direction((end.x() - start.x()) / length, (end.y() - start.y()) / length);
    // The small tolerance keeps a step that rounding would lose: 0.3 / 0.1 comes out just under 3
    // in doubles and would floor to 2.
    long long const steps = static_cast<long long>(std::floor(length / step + 1e-9));
    for (long long i = 0; i <= steps; ++i) {
        double const along = double(i) * step;
        path.append(SegmentLengthCommand::PathStep(
            GeoPoint2D(start.x() + direction.x() * along, start.y() + direction.y() * along), direction));
    }
    // A length of 10 with step 3 gives points at 0, 3, 6 and 9, then the end at 10; a length of 9
    // already ends on a step and gets no extra point.
    if (length - double(steps) * step > 1e-9)
        path.append(SegmentLengthCommand::PathStep(end, direction));
    return path;
}

} // namespace

QListEx<SegmentLengthCommand::DigitizedPath> SegmentLengthCommand::digitizePath(SelectionPtr selection, double step,
                                                                                bool)
{
    QListEx<DigitizedPath> parts;
    PatternSelectionPtr pick = boost::dynamic_pointer_cast<PatternSelection>(selection);
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!(step > 0.0) || !pick)
        return parts;
    // One part per picked straight segment of the path, in the order picked.
    for (PatternSelection::PickedObject const& object : pick->objects()) {
        PickedSegment segment;
        if (!PickedSegment::fromObject(object, segment))
            continue;
        CDbPointQOR const* a = segment.start(*segment.piece->group());
        CDbPointQOR const* b = segment.end(*segment.piece->group());
        // Only base size positions are sampled. A missing point or a segment without length gives
        // an empty path, which adds no part, so the parts may be fewer than the picks.
        DigitizedPath const path = a && b ? digitizeSegment(a->basePosition(), b->basePosition(), step) : DigitizedPath();
        if (!path.isEmpty())
            parts.append(path);
    }
    return parts;
}

// Hiding, or a selection of another type, still records the call, with an empty text; otherwise
// the lengths are joined with semicolons in picking order.
void SegmentLengthCommand::showSegmentLengthByRuler(SelectionPtr selection, bool visible)
{
    QStringList shown;
    PatternSelectionPtr pick = boost::dynamic_pointer_cast<PatternSelection>(selection);
    if (pick && visible) {
        QorLocale locale;
        for (PatternSelection::PickedObject const& object : pick->objects())
            for (PickedSegment const& segment : PickedSegment::segmentsOf(object))
                shown << locale.formatLength(segment.baseLength(), QorLocale::Options(2));
    }
    CommandRecorder::instance()->record(QStringLiteral("SegmentLengthCommand::showSegmentLengthByRuler"),
                                        shown.join(QStringLiteral("; ")));
    for (QString const& text : shown)
        LogLine(LogLevel3) << "Segment length" << text.toStdString();
}

} // namespace QorSystem
