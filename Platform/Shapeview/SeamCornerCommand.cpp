/*
 * Reads and changes the corner between two seams that meet at a picked contour point. The query,
 * the tangents and the command all find the corner through SeamGeometry::cornerAt, so they accept
 * the same selections. The command edits a copy of the piece, stores the corner on both seams and
 * lays the contour's seams out again.
 */
#include <Shapeview/SeamCornerCommand.h>

#include "SeamGeometry.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/Sewing.h>
#include <Shapeview/CommandRecorder.h>

#include <QCoreApplication>

namespace QorSystem {

namespace {
const QString kValid = QStringLiteral("SeamCornerCommand::isValidClick");
const QString kTangents = QStringLiteral("SeamCornerCommand::getSewingTangents");
const QString kCreate = QStringLiteral("SeamCornerCommand::create");
} // namespace

SeamCornerCommand::SeamCornerCommand(DocumentPatPtr const& document)
    : FeatureCommand(document, QCoreApplication::translate("SeamCornerCommand", "Seam Corner"))
{
}

// type and cut are written only when the corner already has a stored type. Otherwise true is
// returned with both untouched, so the caller should set its defaults beforehand.
bool SeamCornerCommand::isValidClick(boost::shared_ptr<Selection> selection, SeamCornerInfo::CornerType::Type& type,
                                     double& cut)
{
    CommandRecorder::instance()->record(kValid);
    SeamGeometry::Corner corner;
    if (!SeamGeometry::cornerAt(selection, &corner))
        return false;
    SeamEndCorner const& stored = corner.side1->corner(1);
    if (stored.type != 0) {
        type = SeamCornerInfo::CornerType::Type(stored.type);
        cut = stored.cut;
    }
    return true;
}

// Returns two zero vectors when the selection is no corner.
std::pair<GeoPoint2D, GeoPoint2D> SeamCornerCommand::getSewingTangents(boost::shared_ptr<Selection> selection)
{
    CommandRecorder::instance()->record(kTangents);
    SeamGeometry::Corner corner;
    if (!SeamGeometry::cornerAt(selection, &corner))
        return std::make_pair(GeoPoint2D(0.0, 0.0), GeoPoint2D(0.0, 0.0));
    return SeamGeometry::tangents(corner);
}

QUndoCommand* SeamCornerCommand::create(DocumentPatPtr document, boost::shared_ptr<Selection> selection,
                                        SeamCornerInfo::CornerType::Type type, double cut)
{
    CommandRecorder::instance()->record(kCreate, QStringLiteral("%1 %2").arg(int(type)).arg(cut));
    SeamGeometry::Corner corner;
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !SeamGeometry::cornerAt(selection, &corner))
        return nullptr;
    if (type < SeamCornerInfo::CornerType::Standard || type > SeamCornerInfo::CornerType::CutPerpendicular)
        return nullptr;
    // The change below runs on a copy of the piece, where pointers into the original would be
    // wrong. The point's number and the contour's index find the matching objects there.
    int const point = corner.point->number();
    int const contourIndex = corner.piece->group()->gabarits().indexOf(corner.contour);
    SeamEndCorner stored;
    stored.type = type;
    // A negative cut is stored as zero.
    stored.cut = cut > 0.0 ? cut : 0.0;
    return build<SeamCornerCommand>(document, corner.piece, [=](PiecePat& copy) {
        CDbGroupObject& group = *copy.group();
        // value() yields null for an index outside the list, which the checks below turn into a
        // failed build.
        GabaritObject* contour = group.gabarits().value(contourIndex);
        CDbPointQOR const* at = group.vectorByNumber(point);
        Sewing* side1 = contour && at ? SeamGeometry::sewingEndingAt(*contour, at) : nullptr;
        Sewing* side2 = contour && at ? SeamGeometry::sewingStartingAt(*contour, at) : nullptr;
        if (!side1 || !side2)
            return false;
        // The corner is the end of side 1 and the start of side 2, hence slots 1 and 0. Both get
        // the same data; the layout reads it from side 1, so it must be stored before layOut.
        side1->setCorner(1, stored);
        side2->setCorner(0, stored);
        SeamGeometry::layOut(group, *contour);
        return true;
    });
}

} // namespace QorSystem
