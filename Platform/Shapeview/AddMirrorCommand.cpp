/*
 * Builds an undoable command that puts a mirror line on the picked straight segment of a piece.
 * isValidClick and create share mirrorSegment to judge the pick; create then hands build a
 * function that applies the change to a copy of the piece, setting the group's line and the
 * MirrorInfo record together.
 */
#include <Shapeview/AddMirrorCommand.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <Shapebase/MirrorInfo.h>
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/PickedSegment.h>

#include <QCoreApplication>

#include <boost/make_shared.hpp>

#include <cmath>

namespace QorSystem {

namespace {
const QString kValid = QStringLiteral("AddMirrorCommand::isValidClick");
const QString kCreate = QStringLiteral("AddMirrorCommand::create");

// The picked straight segment of a piece in the document.
bool mirrorSegment(DocumentPatPtr const& document, boost::shared_ptr<Selection> const& selection,
                   PickedSegment& segment)
{
    if (!PickedSegment::fromSelection(selection, segment))
        return false;
    // A null document skips the membership test, which is how isValidClick judges a selection by
    // itself.
    return !document || document->pieces(255).contains(segment.piece);
}

bool setMirror(PiecePat& copy, PickedSegment const& segment, double cutDistance, bool sameValue)
{
    CDbGroupObject& group = *copy.group();
    // The ends are looked up in the copy's own group, and a missing one returns false before
    // anything in the copy is changed.
    CDbPointQOR const* start = segment.start(group);
    CDbPointQOR const* end = segment.end(group);
    if (!start || !end)
        return false;
    group.setMirrorLine(start->position(), end->position());
    boost::shared_ptr<MirrorInfo> record = boost::make_shared<MirrorInfo>();
    record->cutDistance = cutDistance;
    record->sameValue = sameValue;
    // The first MirrorInfo already among the features has its record replaced in place, so the
    // feature keeps its index and other fields; a record is added only when there is none.
    for (int i = 0; i < copy.features().size(); ++i) {
        if (dynamic_cast<MirrorInfo const*>(copy.features()[i].info.get())) {
            PieceFeature feature = copy.features()[i];
            feature.info = record;
            copy.setFeature(i, feature);
            return true;
        }
    }
    FeatureCommand::addRecord(copy, record, 0);
    return true;
}
} // namespace

AddMirrorCommand::AddMirrorCommand(DocumentPatPtr const& document)
    : FeatureCommand(document, QCoreApplication::translate("AddMirrorCommand", "Add Mirror Line"))
{
}

bool AddMirrorCommand::isValidClick(boost::shared_ptr<Selection> selection)
{
    CommandRecorder::instance()->record(kValid);
    PickedSegment segment;
    return mirrorSegment(DocumentPatPtr(), selection, segment);
}

QUndoCommand* AddMirrorCommand::create(DocumentPatPtr document, boost::shared_ptr<Selection> selection)
{
    return create(document, selection, 0.0, false);
}

QUndoCommand* AddMirrorCommand::create(DocumentPatPtr document, boost::shared_ptr<Selection> selection,
                                       double cutDistance, bool sameValue)
{
    CommandRecorder::instance()->record(kCreate,
                                        QStringLiteral("cut %1 same value %2").arg(cutDistance).arg(sameValue));
    PickedSegment segment;
    // The refusal is asked for first, so it is consulted even when the distance is infinite or
    // NaN.
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !std::isfinite(cutDistance)
        || !mirrorSegment(document, selection, segment))
        return nullptr;
    return build<AddMirrorCommand>(document, segment.piece, [=](PiecePat& copy) {
        return setMirror(copy, segment, cutDistance, sameValue);
    });
}

} // namespace QorSystem
