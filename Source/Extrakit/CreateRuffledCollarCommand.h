#pragma once

#include "QorStCollarPat.h"

#include <Shapebase/DocumentPat.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/QorUndoCommand.h>

#include <vector>

namespace QorSystem {

class ViewFilter;

// Builds a ruffle band into a new piece as one undoable change.
class CreateRuffledCollarCommand : public QorUndoCommand
{
public:
    explicit CreateRuffledCollarCommand(DocumentPatPtr doc);

    // The command adding the band, or null: without a document, with fewer than three
    // points on an edge or edges of unequal or even size, or with a gap neither 0 nor at
    // least 0.015 (a warning tells the user). The band gives length, height and gap.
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

} // namespace QorSystem
