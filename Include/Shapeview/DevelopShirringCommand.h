#pragma once

#include <Shapebase/ShirringInfo.h>
#include <Shapebase/Selection.h>
#include <Shapeview/FeatureCommand.h>

#include <utility>

namespace QorSystem {

// Develops a shirring on a contour of a piece.
//
// The click: on a contour edge, or on a ring point that is no turn point, one side, the run
// between the turn points around it; on a turn point sides A, the run that ends there, and
// B, the run that starts there. Each side's length is its run's (through every ring point);
// its added measure and smoothing are those of the shirring already on that run (0 without
// one). A contour with fewer than two turn points, sides that meet two shirrings, or a locked
// shirring there, answer (false, false); else (true, one side only).
//
// Create puts the shirring on those runs, in place of the shirring it meets or added to the
// contour's chain, with its record: per side the run's length, the added measure (the new
// length less the run's; in digitized mode the value given) and the smoothing (digitized
// mode keeps the old shirring's). Null for a refused click, a side B given to one side or
// missing for two, a new length of 0 or less, or a value that is not finite.
class DevelopShirringCommand : public FeatureCommand
{
public:
    static std::pair<bool, bool> validateClick(SelectionPtr selection, ShirringInfo::Param* sideA,
                                               ShirringInfo::Param* sideB);
    static std::pair<bool, bool> validateClick(SelectionPtr selection, double* sideLengthA, double* sideLengthB);
    // New lengths and smoothing.
    static DevelopShirringCommand* create(DocumentPatPtr document, SelectionPtr selection,
                                          ShirringInfo::Param const* sideA, ShirringInfo::Param const* sideB);
    // Added measures (digitized).
    static DevelopShirringCommand* create(DocumentPatPtr document, SelectionPtr selection, double const* addedA,
                                          double const* addedB);

    explicit DevelopShirringCommand(DocumentPatPtr const& document);
};

} // namespace QorSystem
