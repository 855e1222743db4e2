/*
 * Builds an undoable command that draws an ellipse, either as a new piece or as internal segments
 * of existing pieces. create() records the call, checks the arguments, and has EllipseOutline turn
 * the centre, radii and angle into a contour of four quarter curves. For internal segments,
 * receivingPieces() chooses the targets, and one command gathers the change of each target, so a
 * single undo takes them all back.
 */
#include <Shapeview/CreateEllipseCommand.h>
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/PieceGeometry.h>

#include <QorConjoin/CurveObject.h>
#include <QorGeo/GeoConstants.h>
#include <Shapebase/PatternSelection.h>
#include <Shapebase/PieceEditor.h>
#include <Shapebase/ViewFilter.h>

#include <QCoreApplication>

#include <boost/make_shared.hpp>

#include <cmath>

namespace QorSystem {

namespace {
const double kMinimumSize = 1e-6;
const QString kCreate = QStringLiteral("CreateEllipseCommand::create");

// The sign does not matter here, since EllipseOutline takes the absolute value: a radius of -3
// draws like 3. Infinite, NaN and near-zero extents are refused.
bool isUsableExtent(double extent)
{
    return std::isfinite(extent) && std::fabs(extent) > kMinimumSize;
}

// Holds an ellipse with positive radii and produces its points and contour. The angle turns the
// whole figure about the centre and is passed unchanged to rotated().
class EllipseOutline
{
public:
    EllipseOutline(GeoPoint2D const& centre, double rx, double ry, double angle)
        : m_centre(centre), m_rx(std::fabs(rx)), m_ry(std::fabs(ry)), m_angle(angle)
    {
    }

    // The point at a parameter angle in degrees, before the ellipse's own turn is applied.
    QorPointPtr pointAt(double degrees, QorPoint::Category category) const
    {
        // This is the ellipse's parameter, not the direction seen from the centre: with radii 4
        // and 2, 45 degrees gives about (2.83, 1.41) from the centre, which lies at roughly 27
        // degrees.
        double radians = degrees * kDegToRad;
        GeoPoint2D p = GeoPoint2D(m_centre.x() + m_rx * std::cos(radians), m_centre.y() + m_ry * std::sin(radians))
                           .rotated(m_angle, m_centre);
        return boost::make_shared<QorPoint>(p.x(), p.y(), category);
    }

    // Four quarter curves from the end of the x axis round, each with its inner points and
    // the control point of the quadratic through its middle.
    QorContourPtr contour() const
    {
        QorContourPtr contour = boost::make_shared<QorContour>();
        // One step more than the inner points, because i runs from 1 to steps - 1. Three inner
        // points would give 4 steps and parameters 22.5, 45 and 67.5 in the first quarter.
        const int steps = CreateEllipseCommand::kInnerPointsPerQuarter + 1;
        std::vector<QorPointPtr> ends;
        for (int quarter = 0; quarter < 4; ++quarter) {
            // The quarter ends are kept so that the curves below share the very point objects held
            // by the contour, rather than equal copies of them.
            ends.push_back(pointAt(90.0 * quarter, QorPoint::PlainPoint));
            contour->addPoint(ends.back());
            for (int i = 1; i < steps; ++i)
                contour->addPoint(pointAt(90.0 * quarter + 90.0 * i / steps, QorPoint::CurvePoint));
        }
        // This needs a second pass because the last quarter ends on the first point, (3 + 1) % 4 =
        // 0, and each curve is given both of its ends when it is made.
        for (int quarter = 0; quarter < 4; ++quarter) {
            QorPointPtr first = ends[size_t(quarter)];
            QorPointPtr last = ends[size_t((quarter + 1) % 4)];
            QorCurvePtr curve = boost::make_shared<QorCurve>(first, last);
            // The point at 45 degrees within the quarter is made just to derive the control point
            // and is not added to the contour; the inner points were placed above.
            GeoPoint2D middle = *pointAt(90.0 * quarter + 45.0, QorPoint::CurvePoint);
            GeoPoint2D control = CurveObject::getOldCurveCtrlFromNurbs(*first, middle, *last);
            curve->control()->set(control.x(), control.y());
            contour->addCurve(curve);
        }
        return contour;
    }

private:
    GeoPoint2D m_centre;
    double m_rx;
    double m_ry;
    double m_angle;
};

// The pieces selected in the document, else the piece under the point.
QListEx<PiecePatPtr> receivingPieces(DocumentPatPtr const& doc, GeoPoint2D const& at)
{
    QListEx<PiecePatPtr> selected;
    for (auto const& piece : PatternSelection::selectedObjects(*doc, ViewFilter())->pieces())
        selected.append(boost::dynamic_pointer_cast<PiecePat>(piece));
    QListEx<PiecePatPtr> targets = PieceGeometry::documentPieces(*doc, selected);
    // The pick is a fallback for when the selection leaves no usable piece, so a selected piece
    // receives the ellipse even if the centre lies elsewhere.
    if (targets.isEmpty())
        targets = PieceGeometry::documentPieces(*doc, {PatternSelection::pickAt(doc, at, 0.0)->piece()});
    return targets;
}
} // namespace

CreateEllipseCommand::CreateEllipseCommand(DocumentPatPtr const& doc)
    : QorUndoCommand(doc, QCoreApplication::translate("CreateEllipseCommand", "Draw Ellipse"))
{
}

CreateEllipseCommand* CreateEllipseCommand::create(DocumentPatPtr doc, GeoPoint2D const& centre, double rx, double ry,
                                                   double angle, bool inPiecesView, bool asInternalSegments)
{
    QString arguments = QStringLiteral("(%1, %2) rx %3 ry %4 angle %5 pieces view %6 internal %7");
    CommandRecorder::instance()->record(kCreate, arguments.arg(centre.x())
                                                     .arg(centre.y())
                                                     .arg(rx)
                                                     .arg(ry)
                                                     .arg(angle)
                                                     .arg(inPiecesView)
                                                     .arg(asInternalSegments));
    // takeRefusal() stands first so that short-circuiting cannot skip it, whatever the other
    // arguments are. The call has been recorded by then, so refused attempts show up in the record
    // too.
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !doc || !isUsableExtent(rx) || !isUsableExtent(ry)
        || !std::isfinite(angle) || !std::isfinite(centre.x()) || !std::isfinite(centre.y()))
        return nullptr;

    QorContourPtr outline = EllipseOutline(centre, rx, ry, angle).contour();
    if (!asInternalSegments) {
        PiecePatPtr piece = PieceGeometry::newPiece(*doc);
        piece->setStyleKind(inPiecesView ? PiecePat::kPatternStyle : PiecePat::kPlanStyle);
        PieceEditor(piece).addContour(outline);
        CreateEllipseCommand* command = new CreateEllipseCommand(doc);
        // An empty original marks the piece as newly added, so there is no earlier state to pair
        // it with.
        command->addChange(PiecePatPtr(), piece);
        return command;
    }

    QListEx<PiecePatPtr> targets = receivingPieces(doc, centre);
    if (targets.isEmpty())
        return nullptr;
    // The command is allocated after the last early return, so no path leaves it without an owner.
    CreateEllipseCommand* command = new CreateEllipseCommand(doc);
    for (PiecePatPtr const& original : targets) {
        // Each target is changed through its own working copy, and the pair of original and copy
        // is what the command stores.
        PiecePatPtr modified = original->workingCopy();
        PieceEditor(modified).addInternalSegment(outline, true);
        command->addChange(original, modified);
    }
    return command;
}

} // namespace QorSystem
