#include <Shapeview/DocumentScene.h>
#include <Shapeview/PickedSegment.h>
#include <Shapeview/RulerHelper.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <Shapebase/PatternSelection.h>

namespace QorSystem {

namespace {
void addLengths(QListEx<double>& sums, QListEx<double> const& lengths)
{
    for (int i = 0; i < sums.size() && i < lengths.size(); ++i)
        sums[i] += lengths[i];
}

// A whole selected contour: the chords of its ring, closing back to the first point.
bool addContour(GabaritObject const& contour, QListEx<double>& sums)
{
    std::vector<CDbPointQOR*> const& ring = contour.points();
    if (ring.size() < 2)
        return false;
    for (size_t i = 0; i < ring.size(); ++i) {
        CDbPointQOR const* a = ring[i];
        CDbPointQOR const* b = ring[(i + 1) % ring.size()];
        for (int size = 0; size < sums.size(); ++size)
            sums[size] += positionInSize(*a, size).distance(positionInSize(*b, size));
    }
    return true;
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
    bool measured = false;
    for (PatternSelection::PickedObject const& object : selection->objects()) {
        PickedSegment segment;
        if (PickedSegment::fromObject(object, segment)) {
            addLengths(sums, segment.lengthsPerSize(*document));
            measured = true;
        } else if (object.kind == PatternSelection::ContourPicked && object.contour && object.edge < 0) {
            measured = addContour(*object.contour, sums) || measured;
        }
    }
    return measured ? sums : QListEx<double>();
}

} // namespace QorSystem
