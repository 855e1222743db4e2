/*
 * Shifts a run of contour points by one offset each and packs the result as an undoable change.
 * Two clicks mark the run; getSelectedPoints reports its positions and create pairs the offsets
 * with the same run, as both obtain it from clickedRun. The work is done on a working copy of the
 * piece, which the command then sets against the original.
 */
#include <Shapeview/IrregularScaleCommand.h>

#include "GradeRuns.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>

#include <QCoreApplication>

#include <cmath>

namespace QorSystem {

namespace {
// The ring run between two clicks on one contour; empty otherwise.
QList<int> clickedRun(SelectionPtr const& first, SelectionPtr const& second, GradeRuns::RingPlace* place,
                      GabaritObject** contour)
{
    *place = GradeRuns::pointPlace(first.get());
    GradeRuns::RingPlace end = GradeRuns::pointPlace(second.get());
    // Both places must name the same piece and contour, since one ring run cannot span two rings.
    // On this path contour is not written, so callers must start it at null.
    if (!place->isValid() || !end.isValid() || place->piece != end.piece || place->contour != end.contour)
        return QList<int>();
    *contour = GradeRuns::contourOf(*place->piece, place->contour);
    return *contour ? GradeRuns::ringRun((*contour)->pointCount(), place->index, end.index) : QList<int>();
}

QString logEntry(int number, GeoPoint2D const& offset)
{
    return QStringLiteral("irregular scale #%1 (%2, %3)")
        .arg(number)
        .arg(offset.x(), 0, 'f', 4)
        .arg(offset.y(), 0, 'f', 4);
}
} // namespace

IrregularScaleCommand::IrregularScaleCommand(DocumentPatPtr const& document)
    : QorUndoCommand(document, QCoreApplication::translate("IrregularScaleCommand", "Irregular Scale"))
{
}

bool IrregularScaleCommand::isValidClick(SelectionPtr selection)
{
    return GradeRuns::pointPlace(selection.get()).isValid();
}

QListEx<GeoPoint2D> IrregularScaleCommand::getSelectedPoints(SelectionPtr first, SelectionPtr second)
{
    GradeRuns::RingPlace place;
    GabaritObject* contour = nullptr;
    QListEx<GeoPoint2D> points;
    QList<int> run = clickedRun(first, second, &place, &contour);
    if (!contour)
        return points;
    for (GeoPoint2D const& p : GradeRuns::positions(*contour, run))
        points.append(p);
    return points;
}

IrregularScaleCommand* IrregularScaleCommand::create(DocumentPatPtr document, SelectionPtr first, SelectionPtr second,
                                                     QListEx<GeoPoint2D> const& offsets, bool permanent)
{
    GradeRuns::RingPlace place;
    GabaritObject* contour = nullptr;
    QList<int> run = clickedRun(first, second, &place, &contour);
    // Offsets are matched to the run by position, so the counts must agree: a run of 5 points
    // needs exactly 5 offsets.
    if (!document || run.isEmpty() || run.size() != offsets.size() || !document->contains(place.piece.get()))
        return nullptr;
    for (GeoPoint2D const& offset : offsets) {
        if (!std::isfinite(offset.x()) || !std::isfinite(offset.y()))
            return nullptr;
    }
    PiecePatPtr copy = place.piece->workingCopy();
    for (int r = 0; r < run.size(); ++r) {
        // The run indexes the original contour; the point number carries over to the copy, where
        // the same point is looked up and edited.
        int number = contour->points()[size_t(run[r])]->number();
        CDbPointQOR* point = copy->group()->vectorByNumber(number);
        if (!point)
            return nullptr;
        // With permanent set the offset moves the base position; otherwise the point stays put and
        // the offset goes into the edit log.
        if (permanent)
            point->setPosition(point->basePosition() + offsets[r]);
        else
            copy->group()->appendEditLog(logEntry(number, offsets[r]));
    }
    if (permanent)
        copy->group()->againObjects(true, copy->group()->getGradingData(), true);
    IrregularScaleCommand* command = new IrregularScaleCommand(document);
    command->addChange(place.piece, copy);
    return command;
}

} // namespace QorSystem
