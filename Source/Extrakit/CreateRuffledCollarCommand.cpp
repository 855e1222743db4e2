#include "CreateRuffledCollarCommand.h"

#include <QorCore/QorApplication.h>
#include <Shapebase/AddPointCommand.h>
#include <Shapebase/PieceEditor.h>
#include <Shapebase/QorContour.h>
#include <Shapebase/QorPoint.h>

#include <QCoreApplication>

#include <boost/make_shared.hpp>

#include <cmath>

namespace QorSystem {

namespace {
const double kZeroGap = 1e-12;
const double kSmallestGap = 0.015;

// Points of even index end the band's half-circle pieces, those between are their controls.
void addEdge(QorContour& contour, std::vector<GeoPoint2D> const& edge, bool backwards)
{
    std::size_t count = edge.size();
    for (std::size_t n = 0; n < count; ++n) {
        std::size_t i = backwards ? count - 1 - n : n;
        QorPoint::Category category = i % 2 == 0 ? QorPoint::CurvePoint : QorPoint::ControlPoint;
        contour.addPoint(boost::make_shared<QorPoint>(edge[i].x(), edge[i].y(), category));
    }
}

bool usableEdges(std::vector<GeoPoint2D> const& first, std::vector<GeoPoint2D> const& second)
{
    return first.size() >= 3 && first.size() % 2 == 1 && second.size() == first.size();
}
} // namespace

CreateRuffledCollarCommand::CreateRuffledCollarCommand(DocumentPatPtr doc)
    : QorUndoCommand(doc, QCoreApplication::translate("CreateRuffledCollarCommand", "Add Ruffle"))
{
}

double CreateRuffledCollarCommand::testLength(double height)
{
    return 3.0 * height * 3.1415926 * 0.5;
}

bool CreateRuffledCollarCommand::gapCountsAsZero(double gap)
{
    return std::fabs(gap) <= kZeroGap;
}

bool CreateRuffledCollarCommand::gapRefused(double gap)
{
    return !gapCountsAsZero(gap) && gap < kSmallestGap;
}

CreateRuffledCollarCommand* CreateRuffledCollarCommand::create(DocumentPatPtr doc, ViewFilter const&,
                                                               std::vector<GeoPoint2D> const& first,
                                                               std::vector<GeoPoint2D> const& second, double,
                                                               bool drawInPiecesView, bool internalSegments,
                                                               CollarObjectPat* band)
{
    if (!doc || !band || !usableEdges(first, second))
        return nullptr;
    if (gapRefused(band->gap)) {
        QorApplication::instance()->displayWarning(
            QCoreApplication::translate("CreateRuffledCollarCommand", "Gap must be 0 or more than 0.015."), QString(),
            nullptr);
        return nullptr;
    }

    // The band as one ring: out along the first edge, back along the second.
    QorContourPtr ring = boost::make_shared<QorContour>();
    addEdge(*ring, first, false);
    addEdge(*ring, second, true);

    PiecePatPtr piece = AddPointCommand::newPiece(*doc);
    piece->setStyleKind(drawInPiecesView ? PiecePat::kPatternStyle : PiecePat::kPlanStyle);
    if (internalSegments)
        PieceEditor(piece).addInternalSegment(ring, true);
    else
        PieceEditor(piece).addContour(ring);
    CreateRuffledCollarCommand* command = new CreateRuffledCollarCommand(doc);
    command->addChange(PiecePatPtr(), piece);
    return command;
}

} // namespace QorSystem
