#pragma once

#include <Shapebase/DocumentPat.h>
#include <Shapebase/GradingNest.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapebase/Selection.h>

#include <QMap>

namespace QorSystem {

// Grades the run of contour points between the turn points around a picked edge in parallel:
// each size of the map gives every run point the offset of its distance along the contour's
// outward normal there. With calculateExtremities an end of the run slides instead along the
// contour edge beyond it, to where that edge meets the run's offset edge (the normal offset
// when the two are parallel). Sizes not in the map keep their offsets.
class GradeParallelCommand : public QorUndoCommand
{
public:
    // A contour edge in a document of two sizes or more whose base size is one of them.
    static bool isValidClick(DocumentPatPtr document, SelectionPtr selection);
    static GradeParallelCommand* create(DocumentPatPtr document, SelectionPtr selection,
                                        QMap<SizeNumber, double> const& distances, bool calculateExtremities);

    explicit GradeParallelCommand(DocumentPatPtr const& document);
};

} // namespace QorSystem
