#pragma once

#include "QorStCollarPat.h"

#include <Shapebase/DocumentPat.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/QorUndoCommand.h>

#include <vector>

namespace QorSystem {

class CurveObject;
class ViewFilter;

// Builds a ruffle band into a new piece, or into a copy of the selected piece, as one
// undoable change.
class CreateRuffledCollarCommand : public QorUndoCommand
{
public:
    explicit CreateRuffledCollarCommand(DocumentPatPtr doc);

    // The command adding the band, or null: without a document, with edges that are not of
    // an odd size of at least three (the second may be empty), with a gap neither 0 nor at
    // least 0.015 (a warning tells the user), or when the change may not be passed on to the
    // target's subordinate pieces. Each triple of an edge becomes one curve and each curve
    // that stays a line; two lines close the band at its ends, joined to the piece's points
    // within `tolerance` when the gap is 0. With `internalSegments` the band goes into a copy
    // of the first selected piece that may be changed (else into a new piece without
    // contour); otherwise the largest closed path of the new piece becomes its contour, with
    // the piece information when `drawInPiecesView` is set. The band gives length, height
    // and gap.
    static CreateRuffledCollarCommand* create(DocumentPatPtr doc, ViewFilter const& filter,
                                              std::vector<GeoPoint2D> const& first,
                                              std::vector<GeoPoint2D> const& second, double tolerance,
                                              bool drawInPiecesView, bool internalSegments,
                                              CollarObjectPat* band);

    // The length above which overlapping first-edge curves are dropped.
    static double testLength(double height);
    static bool gapCountsAsZero(double gap);
    static bool gapRefused(double gap);
};

// Start with start, end with end and control with control within 6e-05: a curve and its
// reverse differ.
bool operator==(CurveObject const& a, CurveObject const& b);
// Whether every curve point of `a` lies within 0.015 of `b`; false when either is null.
bool testCurveOverlap(CurveObject* a, CurveObject* b);

} // namespace QorSystem
