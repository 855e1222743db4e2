#include "PieceLayout.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PieceEditor.h>
#include <Shapebase/PiecePat.h>

#include <algorithm>
#include <cmath>

namespace QorSystem {
namespace Import {

namespace {

// The left-top corner of a piece's rectangle, the y axis pointing up.
GeoPoint2D leftTop(GeoRectangle const& bounds)
{
    return GeoPoint2D(bounds.minX(), bounds.maxY());
}

} // namespace

void layoutNewPieces(DocumentPat& document, std::vector<AbstractPiecePtr> const& pieces)
{
    auto moveBy = [](PiecePatPtr const& piece, double x, double y) {
        PiecePat::startEdition(piece)->layoutPiece(QorPoint(x, y, QorPoint::PlainPoint));
    };
    // Each piece is centred and measured while its points are at hand, then placed and handed
    // to the document in one more visit: two passes over the pieces, not three. A centred
    // piece's rectangle is its first one moved by the centre (the sums round the same way).
    struct Placed
    {
        PiecePatPtr piece;
        GeoRectangle bounds;
        double height;
    };
    std::vector<Placed> byHeight;
    byHeight.reserve(pieces.size());
    double sumOfWidths = 0.0;
    for (AbstractPiecePtr const& abstract : pieces) {
        PiecePatPtr piece = boost::dynamic_pointer_cast<PiecePat>(abstract);
        if (!piece)
            continue;
        GeoRectangle bounds = piece->boundingRect(0, 0, 0);
        if (!bounds.empty()) {
            GeoPoint2D centre = bounds.center();
            moveBy(piece, centre.x(), centre.y());
            bounds = GeoRectangle(bounds.minX() + centre.x(), bounds.maxX() + centre.x(), bounds.minY() + centre.y(),
                                  bounds.maxY() + centre.y());
        }
        sumOfWidths += std::max(bounds.width(), 0.0);
        double const height = std::max(bounds.height(), 0.0);
        byHeight.push_back(Placed{std::move(piece), bounds, height});
    }
    // By rising height, pieces of one height in the order they came.
    std::stable_sort(byHeight.begin(), byHeight.end(),
                     [](Placed const& a, Placed const& b) { return a.height < b.height; });

    std::vector<GeoPoint2D> moves;
    moves.reserve(byHeight.size());
    double lowest = 0.0;
    if (!byHeight.empty()) {
        double const count = double(byHeight.size());
        double const average = sumOfWidths / count;
        double const rowLimit = std::sqrt(count) * average;
        double const gap = 0.05 * average;
        GeoPoint2D pen(0.0, 0.0);
        for (Placed const& entry : byHeight) {
            GeoRectangle const& bounds = entry.bounds;
            GeoPoint2D corner = bounds.empty() ? pen : leftTop(bounds);
            moves.push_back(GeoPoint2D(pen.x() - corner.x(), pen.y() - corner.y()));
            lowest = std::min(lowest, pen.y() - std::max(bounds.height(), 0.0));
            pen.setX(pen.x() + std::max(bounds.width(), 0.0) + gap);
            if (!(pen.x() < rowLimit)) {
                pen.setX(0.0);
                pen.setY(lowest - gap);
            }
        }
    }

    double const x0 = document.importOffsetX();
    document.reservePieces(int(byHeight.size()));
    std::size_t index = 0;
    for (Placed const& entry : byHeight) {
        GeoPoint2D const& move = moves[index++];
        if (!entry.bounds.empty())
            moveBy(entry.piece, move.x(), move.y());
        moveBy(entry.piece, x0, -lowest);
        document.updatePiece(entry.piece, true);
    }
}

std::vector<AbstractPiecePtr> takeBuiltPieces(DocumentPat& scratch, std::vector<PiecePatPtr> const& built)
{
    // Taken from the scratch document's end, each in constant time.
    for (auto piece = built.rbegin(); piece != built.rend(); ++piece)
        scratch.removePiece(*piece);
    std::vector<AbstractPiecePtr> finished;
    for (PiecePatPtr const& piece : built) {
        piece->group()->setIdentifier(0);
        finished.push_back(piece);
    }
    return finished;
}

} // namespace Import
} // namespace QorSystem
