/*
 * Gives a picked contour edge a seam allowance with two widths and notch settings. Both entry
 * points resolve the pick through seamAt: isValidClick numbers the two ends of the run for
 * display, and create edits the run. The edit itself is a function passed to build, which works on
 * a copy of the piece, so the run is handed over as a contour index and point numbers rather than
 * pointers.
 */
#include <Shapeview/AddSeamAllowanceCommand.h>

#include "DartGeometry.h"
#include "SeamGeometry.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/Sewing.h>
#include <Shapebase/SewingInfo.h>
#include <Shapeview/CommandRecorder.h>

#include <QCoreApplication>

namespace QorSystem {

namespace {
const QString kValid = QStringLiteral("AddSeamAllowanceCommand::isValidClick");
const QString kCreate = QStringLiteral("AddSeamAllowanceCommand::create");

// The picked contour edge: its piece, the contour's index in the group and the run around it.
struct Seam
{
    PiecePatPtr piece;
    int contour = -1;
    GabaritObject* outline = nullptr;
    std::vector<CDbPointQOR*> run;
};

// Fills the seam from a contour pick whose piece is among the document's pieces. The fields may
// already be set when it returns false, so they count only after true.
bool seamAt(DocumentPatPtr const& document, boost::shared_ptr<Selection> const& selection, Seam* seam)
{
    PatternSelection::PickedObject const* object = DartGeometry::pickedInDocument(selection);
    if (!document || !object || object->kind != PatternSelection::ContourPicked || !object->contour)
        return false;
    if (!document->pieces(255).contains(object->piece))
        return false;
    seam->piece = object->piece;
    seam->contour = object->piece->group()->gabarits().indexOf(object->contour);
    seam->outline = object->contour;
    seam->run = SeamGeometry::runAround(*object->contour, object->edge);
    // The contour must really be in the group, as indexOf gives -1 otherwise, and a run needs two
    // points to have a start and an end.
    return seam->contour >= 0 && seam->run.size() >= 2;
}

} // namespace

AddSeamAllowanceCommand::AddSeamAllowanceCommand(DocumentPatPtr const& document)
    : FeatureCommand(document, QCoreApplication::translate("AddSeamAllowanceCommand", "Seam Allowance"))
{
}

bool AddSeamAllowanceCommand::isValidClick(DocumentPatPtr document, boost::shared_ptr<Selection> selection,
                                           Numbering& numbering)
{
    CommandRecorder::instance()->record(kValid);
    Seam seam;
    if (!seamAt(document, selection, &seam))
        return false;
    int const last = int(seam.run.size()) - 1;
    // End 1 is the front of the run and end 2 its back, each with the outward normal at that
    // index. Entries are appended, so what the caller's list already holds stays.
    numbering.append(boost::make_tuple(1, seam.run.front()->position(),
                                       SeamGeometry::outwardNormal(*seam.outline, seam.run, 0)));
    numbering.append(boost::make_tuple(2, seam.run.back()->position(),
                                       SeamGeometry::outwardNormal(*seam.outline, seam.run, last)));
    return true;
}

QUndoCommand* AddSeamAllowanceCommand::create(DocumentPatPtr document, boost::shared_ptr<Selection> selection,
                                              SeamAllowanceInfo const& info)
{
    CommandRecorder::instance()->record(kCreate);
    Seam seam;
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !seamAt(document, selection, &seam))
        return nullptr;
    // Written as a negated comparison so that NaN is rejected along with zero and negative widths.
    if (!(info.valueSide1 > 0.0) || !(info.valueSide2 > 0.0))
        return nullptr;
    // The pointers in seam belong to the original piece; numbers and the index can be looked up
    // again in the copy's group.
    int const start = seam.run.front()->number();
    int const end = seam.run.back()->number();
    int const contourIndex = seam.contour;
    return build<AddSeamAllowanceCommand>(document, seam.piece, [=](PiecePat& copy) {
        CDbGroupObject& group = *copy.group();
        GabaritObject* contour = group.gabarits().value(contourIndex);
        CDbPointQOR* first = group.vectorByNumber(start);
        CDbPointQOR* last = group.vectorByNumber(end);
        if (!contour || !first || !last)
            return false;
        // A sewing already on this run is reused and gets the new values below, so applying twice
        // doesn't stack a second one. Only a new sewing gets an identifier and a record, and the
        // identifier must be set first because the record is filed under it.
        Sewing* sewing = SeamGeometry::sewingOn(*contour, first, last);
        if (!sewing) {
            sewing = contour->addSewing(new Sewing(nullptr));
            sewing->setRun(first, last);
            sewing->setIdentifier(group.newFeatureIdentifier());
            FeatureCommand::addRecord(copy, boost::make_shared<SewingInfo>(), sewing->identifier());
        }
        sewing->setAllowances(info.valueSide1, info.valueSide2);
        sewing->setNotches(info.notchSide1, info.notchSide2, info.followNotchOrientation);
        // The layout runs last, once the run, allowances and notches are set.
        SeamGeometry::layOut(group, *contour);
        return true;
    });
}

} // namespace QorSystem
