#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapebase/Selection.h>

#include <QList>
#include <QMap>

#include <vector>

namespace QorSystem {

class CDbPointQOR;
class GabaritObject;

// What the run-based grading commands share: places on a contour's ring, runs of ring points,
// arc-length parameters and the change of per-size offsets of a piece's points.
namespace GradeRuns {
typedef std::vector<GeoPoint2D> Deltas;

// A place on a contour of a piece: the contour's index in the group and a ring index (for an
// edge, the ring point that starts it).
struct RingPlace
{
    PiecePatPtr piece;
    int contour = -1;
    int index = -1;
    bool isValid() const { return piece && contour >= 0 && index >= 0; }
};

// A picked point that lies on a contour's ring.
RingPlace pointPlace(Selection const* selection);
// A picked contour edge.
RingPlace edgePlace(Selection const* selection);
GabaritObject* contourOf(PiecePat const& piece, int contour);
// The document a pattern selection was picked in, or empty.
DocumentPatPtr documentOf(Selection const* selection);

// Ring indices from `first` forward to `last`, wrapping past the end; both ends included.
QList<int> ringRun(int count, int first, int last);
// The ring indices of the run between the turn points around the edge that starts at `edge`;
// the whole ring, once, when it has fewer than two turn points.
QList<int> turnRun(GabaritObject const& contour, int edge);
std::vector<GeoPoint2D> positions(GabaritObject const& contour, QList<int> const& run);
// Each position's arc length from the first over the whole length; all 0 for a run of no length.
std::vector<double> arcParameters(std::vector<GeoPoint2D> const& positions);
// Whether every position lies on the line through the first and the last.
bool isStraight(std::vector<GeoPoint2D> const& positions);

// The point's offset in every size of a nest of `sizeCount` sizes.
Deltas deltasOf(CDbPointQOR const& point, int sizeCount);
bool differs(Deltas const& a, Deltas const& b);
// Sets the offsets, in the point's irregular table too when it has one.
void setDeltas(CDbPointQOR& point, Deltas const& deltas);
GeoPoint2D blend(GeoPoint2D const& a, GeoPoint2D const& b, double t);

// Fills the command with a working copy of the piece in which each numbered point takes its
// new offsets; the base size keeps (0, 0). False, and the command untouched, when the piece
// is not in the document or no offset changes.
bool changeDeltas(DocumentPatPtr const& document, PiecePatPtr const& piece, QMap<int, Deltas> const& deltas,
                  QorUndoCommand& command);
// A new command of class C for the change, or null.
template <typename C>
C* deltaCommand(DocumentPatPtr const& document, PiecePatPtr const& piece, QMap<int, Deltas> const& deltas)
{
    if (!document || deltas.isEmpty())
        return nullptr;
    C* command = new C(document);
    if (changeDeltas(document, piece, deltas, *command))
        return command;
    delete command;
    return nullptr;
}
} // namespace GradeRuns

} // namespace QorSystem
