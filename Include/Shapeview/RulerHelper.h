#pragma once

#include <QorCore/QListEx.h>

namespace QorSystem {

class DocumentScene;

// What the ruler measures on a scene.
class RulerHelper
{
public:
    // The summed length of the straight segments in the scene's current selection, in every
    // size of the document, in the nest's order (a contour selected as a whole counts its
    // straight edges). Empty when nothing selected is measurable or the document has no sizes.
    static QListEx<double> selectionLengths(DocumentScene const& scene);
};

} // namespace QorSystem
