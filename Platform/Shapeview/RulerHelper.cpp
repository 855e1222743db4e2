/*
 * Adds up, size by size, the lengths of the picked segments in a scene's selection. The result is
 * empty without a pattern document, a selection or a grading nest.
 */
#include <Shapeview/DocumentScene.h>
#include <Shapeview/PickedSegment.h>
#include <Shapeview/RulerHelper.h>

#include <Shapebase/PatternSelection.h>

namespace QorSystem {

namespace {
// Stops at the shorter list, so missing sizes add nothing and surplus ones are ignored.
void addLengths(QListEx<double>& sums, QListEx<double> const& lengths)
{
    for (int i = 0; i < sums.size() && i < lengths.size(); ++i)
        sums[i] += lengths[i];
}
} // namespace

QListEx<double> RulerHelper::selectionLengths(DocumentScene const& scene)
{
    DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(scene.document());
    PatternSelectionPtr selection = boost::dynamic_pointer_cast<PatternSelection>(scene.currentSelection());
    if (!document || !selection || document->gradingNest().isEmpty())
        return QListEx<double>();
    QListEx<double> sums;
    for (int i = 0; i < document->gradingNest().sizeCount(); ++i)
        sums.append(0.0);
    // Tells a selection with no segments, which returns an empty list, from segments whose lengths
    // sum to zero.
    bool measured = false;
    for (PatternSelection::PickedObject const& object : selection->objects()) {
        for (PickedSegment const& segment : PickedSegment::segmentsOf(object)) {
            addLengths(sums, segment.lengthsPerSize(*document));
            measured = true;
        }
    }
    return measured ? sums : QListEx<double>();
}

} // namespace QorSystem
