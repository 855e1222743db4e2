#pragma once

#include <Shapebase/PiecePat.h>

namespace QorSystem {

class CDbGroupObject;
class DocumentPat;
class GradationData;

// Seam and notch operations on a group, as the writers call them on working copies. Each
// call is logged at level 3 with its arguments.

// Sets the group's sewing state (1: seams synchronised with the contour, 2: seams built
// as separate lines).
void sewingGabaritBuildSewingsState(CDbGroupObject* group, GradationData const* grading, int state);
// Double notches become two simple notches (recorded only: the model keeps a double notch as
// one point, which the writers write as one notch).
void convertDoubleNotchToTwoSimpleNotch(DocumentPat const* document, PiecePatPtr const& piece,
                                        GradationData const* grading, CDbGroupObject* group);
// User notches are built on the group without synchronising the seams (recorded only).
void constructUserNotchOnGroupWithoutSyncSewing(GradationData const* grading, CDbGroupObject* group);

} // namespace QorSystem
