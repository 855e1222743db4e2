/*
 * Puts a picked object into words and adds a text to a piece's edit log through an undo command.
 * pickedInDocument checks the pick and hands out the object that describe can word; record writes
 * the text to a copy of the piece.
 */
#include "EditLogEntry.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>

namespace QorSystem {

namespace EditLogEntry {

QString describe(PatternSelection::PickedObject const& object)
{
    switch (object.kind) {
    case PatternSelection::PointPicked:
        return QStringLiteral("point #%1").arg(object.point->number());
    case PatternSelection::LinePicked:
        return QStringLiteral("line #%1-#%2").arg(object.line->getV1()->number()).arg(object.line->getV2()->number());
    case PatternSelection::ContourPicked: {
        std::vector<CDbPointQOR*> const& ring = object.contour->points();
        // The last edge closes the ring, so its second end wraps to index 0: with 4 points, edge 3
        // runs from point 3 to point 0. An index outside the ring, such as -1, gives the plain
        // word instead.
        if (object.edge >= 0 && size_t(object.edge) < ring.size())
            return QStringLiteral("edge #%1-#%2")
                .arg(ring[size_t(object.edge)]->number())
                .arg(ring[(size_t(object.edge) + 1) % ring.size()]->number());
        return QStringLiteral("contour");
    }
    default:
        return QStringLiteral("piece");
    }
}

bool pickedInDocument(DocumentPatPtr const& doc, SelectionPtr const& selection, PatternSelection::PickedObject* object)
{
    PatternSelectionPtr pick = boost::dynamic_pointer_cast<PatternSelection>(selection);
    if (!doc || !pick || pick->isEmpty() || !pick->piece())
        return false;
    *object = pick->objects().first();
    // The object is already written here, so a false result can still have changed it.
    return doc->contains(object->piece.get()) && !object->piece->group()->isLocked();
}

void record(QorUndoCommand& command, PiecePatPtr const& piece, QString const& entry)
{
    PiecePatPtr copy = piece->workingCopy();
    copy->group()->appendEditLog(entry);
    command.addChange(piece, copy);
}

} // namespace EditLogEntry

} // namespace QorSystem
