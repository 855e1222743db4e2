// The writers' benchmark document, shared by every writer benchmark.
#include "BenchDocument.h"

#include <Shapebase/PieceEditor.h>
#include <Shapebase/QorContour.h>

#include <cmath>

using namespace QorSystem;

namespace BenchDocument {

namespace {

// Derives the document from loop indices alone, so repeated runs write the same data. The size
// nest is filled first, then handed to the document and to each piece's editor. Each outline is
// sampled from an ellipse, given one offset per size, joined up with curves and passed through the
// editor before updatePiece is called.
constexpr int kPieces = 40;
constexpr int kSizes = 12;
constexpr int kPoints = 400;
constexpr int kSpan = 10; // a corner, then 9 inner curve points
constexpr int kBaseIndex = 5;

} // namespace

DocumentPatPtr largeDocument()
{
    DocumentPatPtr document(new DocumentPat);
    document->setName(QStringLiteral("Bench"));
    GradingNest nest(34 + 2 * kBaseIndex);
    for (int s = 0; s < kSizes; ++s)
        nest.insertSize(GradingSize(34 + 2 * s, SizeBreak::small, QString()), false);
    nest.setMediumSize(34 + 2 * kBaseIndex);
    document->setGradingNest(nest);

    for (int p = 0; p < kPieces; ++p) {
        PiecePatPtr piece = PiecePat::create(*document, QStringLiteral("Piece %1").arg(p), true);
        boost::shared_ptr<PieceEditor> editor = PiecePat::startEdition(piece);
        editor->setGradingNest(nest);
        QorContourPtr outline(new QorContour);
        std::vector<QorPointPtr> corners;
        // Radii run from 20 to 26, so a piece is at most 52 wide and 67.6 high and fits its 60 by
        // 70 grid cell without touching a neighbour.
        double const radius = 20.0 + p % 7;
        for (int i = 0; i < kPoints; ++i) {
            double const angle = 2.0 * M_PI * i / kPoints;
            double const x = 60.0 * (p % 8) + radius * std::cos(angle);
            double const y = 70.0 * (p / 8) + 1.3 * radius * std::sin(angle);
            bool const corner = i % kSpan == 0;
            QorPointPtr point(new QorPoint(x, y, corner ? QorPoint::PlainPoint : QorPoint::CurvePoint));
            // Offsets follow the order of the nest, and index 5 (size 44) gets zero. At 20 from
            // the centre in x, index 11 gets 6 * 0.004 * 20 = 0.48.
            for (int s = 0; s < kSizes; ++s)
                point->grading.emplace_back((s - kBaseIndex) * 0.004 * std::round(x - 60.0 * (p % 8)),
                                            (s - kBaseIndex) * 0.006 * std::round(y - 70.0 * (p / 8)));
            // Hits i = 50, 150, 250 and 350, which are multiples of kSpan, so the notches sit on
            // corners.
            if (i % 100 == 50)
                point->setNotch(0.0, 0.0, 2);
            if (corner)
                corners.push_back(point);
            outline->addPoint(point);
        }
        // The modulo joins the last corner to the first and closes the outline.
        for (size_t c = 0; c < corners.size(); ++c)
            outline->addCurve(QorCurvePtr(new QorCurve(corners[c], corners[(c + 1) % corners.size()])));
        editor->addContour(outline);
        document->updatePiece(piece, true);
    }
    return document;
}

} // namespace BenchDocument
