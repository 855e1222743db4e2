#pragma once

#include <QorConjoin/TextQOR.h>
#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/Selection.h>
#include <Shapebase/TextInfo.h>
#include <Shapeview/FeatureCommand.h>

namespace QorSystem {

// Puts a text on pieces or changes one there.
// - validateClick: a pick on a piece text gives that text's values (editable, its piece); a
//   pick on a contour edge or line gives segmentAlignPossible, its piece and the nearest
//   point on it; otherwise the pieces of the scene selection and the default values.
// - Along a segment: the text at the info's anchor, turned to the segment's direction (a half
//   turn more with reverse).
// - Free: in each selected piece, or else the piece under the position, the text under the
//   position changes or a new one is added there. The no-angle marker, a letter size of 0
//   or less and the alignment marks 8 and 16 keep a changed text's values and give a new
//   text the defaults (angle 0, letter size 8, centred above).
// Null when no piece of the document is concerned, the text is empty or a number is not
// finite.
class AddTextCommand : public FeatureCommand
{
public:
    static TextInfo validateClick(SelectionPtr sceneSelection, SelectionPtr picked, GeoPoint2D* point);
    static AddTextCommand* create(DocumentPatPtr document, TextInfo const& info);
    static AddTextCommand* create(DocumentPatPtr document, SelectionPtr selection, GeoPoint2D const& position,
                                  QString const& text, int letterSize, Qt::Alignment alignment, double angle);

    explicit AddTextCommand(DocumentPatPtr const& document);
};

} // namespace QorSystem
