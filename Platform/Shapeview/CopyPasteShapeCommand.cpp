/*
 * Copies the direction and length of one segment and applies either or both to another. copy
 * reduces the picked segment to a vector from its start to its end, held in a ShapeData that keeps
 * no link to the piece. paste works out the vector the target segment should have, then moves one
 * or both of its ends in a working copy. Segments at or below kTiny are rejected on both sides,
 * which keeps the divisions in pastedVector away from zero.
 */
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/CopyPasteShapeCommand.h>
#include <Shapeview/PickedSegment.h>
#include <Shapeview/PieceGeometry.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>

#include <QCoreApplication>

#include <cmath>

namespace QorSystem {

namespace {
const QString kCopy = QStringLiteral("CopyPasteShapeCommand::copy");
const QString kPaste = QStringLiteral("CopyPasteShapeCommand::paste");
const double kTiny = PieceGeometry::kMinimumLineLength;

GeoPoint2D plus(GeoPoint2D const& a, GeoPoint2D const& b)
{
    return GeoPoint2D(a.x() + b.x(), a.y() + b.y());
}

GeoPoint2D minus(GeoPoint2D const& a, GeoPoint2D const& b)
{
    return GeoPoint2D(a.x() - b.x(), a.y() - b.y());
}

GeoPoint2D scaled(GeoPoint2D const& v, double factor)
{
    return GeoPoint2D(v.x() * factor, v.y() * factor);
}

double lengthOf(GeoPoint2D const& v)
{
    return std::hypot(v.x(), v.y());
}

// The new target vector for the options.
GeoPoint2D pastedVector(GeoPoint2D const& source, GeoPoint2D const& target, int options)
{
    bool shape = options & CopyPasteShapeCommand::PasteShape;
    bool measure = options & CopyPasteShapeCommand::PasteMeasure;
    if (shape && measure)
        return source;
    // The source's direction with the target's length: source (3, 4) and target (10, 0) give a
    // factor of 10 / 5 = 2 and so (6, 8).
    if (shape)
        return scaled(source, lengthOf(target) / lengthOf(source));
    // The target's direction with the source's length: the same vectors give a factor of 5 / 10
    // and so (5, 0). paste demands at least one of the two options, so this case means measure
    // alone.
    return scaled(target, lengthOf(source) / lengthOf(target));
}

// Moves the point and every size's position by the same offset.
void moveBy(CDbPointQOR& point, GeoPoint2D const& offset)
{
    point.setPosition(plus(point.basePosition(), offset));
}
} // namespace

CopyPasteShapeCommand::CopyPasteShapeCommand(DocumentPatPtr const& doc)
    : QorUndoCommand(doc, QCoreApplication::translate("CopyPasteShapeCommand", "Paste Shape"))
{
}

boost::shared_ptr<CopyPasteShapeCommand::ShapeData> CopyPasteShapeCommand::copy(DocumentPatPtr doc, SelectionPtr selection)
{
    CommandRecorder::instance()->record(kCopy);
    PickedSegment segment;
    if (!doc || !PickedSegment::fromSelection(selection, segment) || segment.baseLength() <= kTiny)
        return boost::shared_ptr<ShapeData>();
    CDbGroupObject const& group = *segment.piece->group();
    // Base positions are used, as in paste, so both vectors are measured the same way.
    GeoPoint2D vector = minus(segment.end(group)->basePosition(), segment.start(group)->basePosition());
    return boost::shared_ptr<ShapeData>(new ShapeData(vector));
}

CopyPasteShapeCommand* CopyPasteShapeCommand::ShapeData::paste(DocumentPatPtr doc, SelectionPtr selection) const
{
    CommandRecorder::instance()->record(kPaste, QStringLiteral("options %1").arg(m_options));
    PickedSegment segment;
    if (CommandRecorder::instance()->takeRefusal(kPaste) || !doc || !(m_options & (PasteShape | PasteMeasure))
        || !PickedSegment::fromSelection(selection, segment) || segment.locked || segment.baseLength() <= kTiny)
        return nullptr;
    PiecePatPtr copy = segment.piece->workingCopy();
    CDbGroupObject& group = *copy->group();
    CDbPointQOR* start = segment.start(group);
    CDbPointQOR* end = segment.end(group);
    GeoPoint2D target = minus(end->basePosition(), start->basePosition());
    GeoPoint2D pasted = pastedVector(m_vector, target, m_options);
    GeoPoint2D change = minus(pasted, target);
    // A segment that already has the wanted vector gives no command, so no empty step lands on the
    // undo stack.
    if (lengthOf(change) <= kTiny)
        return nullptr;
    // This holds only when the length alone is pasted; once the direction changes too, the start
    // stays fixed and the end takes the whole move.
    bool keepMiddle = (m_options & KeepExtremes) && (m_options & PasteMeasure) && !(m_options & PasteShape);
    if (keepMiddle) {
        // Each end takes half the change, so the middle stays put. A segment from (0, 0) to (10,
        // 0) pasted to length 5 has a change of (-5, 0): the ends become (2.5, 0) and (7.5, 0),
        // still centred on (5, 0).
        moveBy(*start, scaled(change, -0.5));
        moveBy(*end, scaled(change, 0.5));
    } else {
        moveBy(*end, change);
    }
    CopyPasteShapeCommand* command = new CopyPasteShapeCommand(doc);
    command->addChange(segment.piece, copy);
    return command;
}

} // namespace QorSystem
