#pragma once

#include <QorCore/QListEx.h>

namespace QorSystem {

class DocumentScene;

// What the ruler measures on a scene.
class RulerHelper
{
public:
    // The summed length of the straight segments in the scene's current selection, in every
    // size of the document, in the nest's order (a selected contour counts its edges). Empty
    // when nothing selected is measurable or the document has no sizes.
    static QListEx<double> selectionLengths(DocumentScene const& scene);
};

} // namespace QorSystem
