/*
 * Shapes the corner between two seams from a left click, and shows or edits a SeamCornerInfo for
 * the shape info viewer. Both routes place markers 1 and 2 beside the corner with appendMarkers,
 * so the sides in the dialog can be told apart in the view. The click route ends in a command on
 * the undo stack, while the viewer route writes the choice back into the info and leaves the rest
 * to its caller.
 */
#include "ToolSeamCorner.h"

#include "Dialog/SeamCornerDialog.h"
#include "Dialog/SeamEndCornerDialog.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorCore/Logger.h>
#include <QorCore/QorCursor.h>
#include <Shapebase/SeamCornerInfo.h>
#include <Shapebase/ShapeInfoViewer.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/SeamCornerCommand.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QUndoStack>

#include <cmath>

namespace QorSystem {

namespace {
// How far a side's marker stands from its corner, in pixels.
const double kMarkerDistance = 20.0;

// A direction of that length; a null (or unusable) direction gives no offset, so its marker
// stands on the point.
GeoPoint2D along(GeoPoint2D const& direction, double length)
{
    // For the direction (3, 4) the norm is 5, so a length of 20 gives the factor 4 and the offset
    // (12, 16).
    double const norm = std::hypot(direction.x(), direction.y());
    // Written as a negation so that a NaN norm is caught too, since every comparison with NaN is
    // false. Infinity needs the second test.
    if (!(norm > 0.0) || !std::isfinite(norm))
        return GeoPoint2D(0.0, 0.0);
    return direction * (length / norm);
}

// Markers 1 and 2 of a corner at p.
void appendMarkers(QListEx<std::pair<GeoPoint2D, int>>& markers, GeoPoint2D const& p, GeoPoint2D const& t1,
                   GeoPoint2D const& t2, double s)
{
    markers.append(std::make_pair(p + along(t1, s), 1));
    markers.append(std::make_pair(p + along(t2, s), 2));
}

// True tells the caller that info has changed; after a cancel or with a locked info it stays as it
// was.
bool G_ShowSeamCornerInfo(SeamCornerInfo& info, QWidget* parent)
{
    // A seam end has neither a cut distance to edit nor two sides to mark, so its dialog runs
    // without markers and cutDistance is left alone.
    if (info.seamEnd) {
        SeamEndCornerDialog dialog(info.cornerTypes, info.locked, parent);
        if (dialog.exec() != QDialog::Accepted || info.locked)
            return false;
        info.cornerTypes = QListEx<SeamCornerInfo::CornerType::Type>{dialog.cornerType()};
        return true;
    }
    double cut = info.cutDistance;
    // A negative cutDistance stands for no distance: the dialog then receives a null pointer.
    // Otherwise it receives the address of a local copy, so info itself is not touched before the
    // dialog is accepted.
    double* cutArgument = cut >= 0.0 ? &cut : nullptr;
    SeamCornerDialog dialog(info.cornerTypes, cutArgument, info.locked, parent);
    int result = 0;
    if (DocumentView* view = qobject_cast<DocumentView*>(parent)) {
        double const s = kMarkerDistance / view->getScale();
        QListEx<std::pair<GeoPoint2D, int>> markers;
        // Each corner gets its own pair, so with three corners the view shows the numbers 1 and 2
        // three times.
        for (SeamCornerInfo::Corner const& corner : info.corners)
            appendMarkers(markers, corner.get<0>(), corner.get<1>(), corner.get<2>(), s);
        result = ToolBase::numberAndExec(view, markers, true, dialog);
    } else {
        LogLine(LogLevel3) << "DocumentView is expected as parent";
        result = dialog.exec();
    }
    if (result != QDialog::Accepted || info.locked)
        return false;
    // The one chosen type replaces the whole list, even when the corners had different types
    // before.
    info.cornerTypes = QListEx<SeamCornerInfo::CornerType::Type>{dialog.cornerType()};
    info.cutDistance = dialog.cutDistance();
    return true;
}

void runOnceCode_71()
{
    ShapeInfoViewer::instance()->registerViewer<SeamCornerInfo>(
        boost::function<bool(SeamCornerInfo&, QWidget*)>(&G_ShowSeamCornerInfo));
}

[[maybe_unused]] const bool viewer = Registration::runOnce(&runOnceCode_71);
[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolSeamCorner>("scorner", QStringLiteral(":/images/tool_seamcorner.png"));
} // namespace

ToolSeamCorner::ToolSeamCorner(QString const& iconPath) : ToolBase(iconPath) {}

QString ToolSeamCorner::toolTip() const
{
    return QCoreApplication::translate("ToolSeamCorner", "Seam Corner");
}

void ToolSeamCorner::activeCursor(QCursor& cursor) const
{
    cursor = QorCursor::ufo();
}

void ToolSeamCorner::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), kAllSnaps);
}

void ToolSeamCorner::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    boost::shared_ptr<Selection> pick = view->pick(event->pos());
    SeamCornerInfo::CornerType::Type type = SeamCornerInfo::CornerType::Standard;
    double cut = 0.0;
    // The check receives type and cut as well, and they become the dialog's starting values.
    if (!SeamCornerCommand::isValidClick(pick, type, cut))
        return;
    std::pair<GeoPoint2D, GeoPoint2D> const sides = SeamCornerCommand::getSewingTangents(pick);
    // The markers are set around the snapped point, not around the raw mouse position, so they
    // stand at the corner even when the click was slightly beside it.
    GeoPoint2D const p = snappedPoint(view, event->pos(), kAllSnaps).first;
    QListEx<std::pair<GeoPoint2D, int>> markers;
    appendMarkers(markers, p, sides.first, sides.second, kMarkerDistance / view->getScale());
    SeamCornerDialog dialog(type, cut, view);
    if (numberAndExec(view, markers, true, dialog) != QDialog::Accepted)
        return;
    double const distance = dialog.cutDistance();
    DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(view->document());
    if (QUndoCommand* command = SeamCornerCommand::create(document, pick, dialog.cornerType(), distance))
        document->undoStack()->push(command);
}

} // namespace QorSystem
