#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/QorUndoCommand.h>

#include <QPointer>

#include <boost/shared_ptr.hpp>

namespace QorSystem {

class DocumentScene;
class Selection;

// Moves what a selection picked while a gesture lasts: the offsets add up, and end() turns
// the total into one undoable command over working copies of the pieces concerned. A picked
// point moves alone (the generated curves through it follow), a line or a contour moves with
// its points and curves, a picked piece moves as a whole. The stand-in supports translation.
class InteractiveTransformer
{
public:
    InteractiveTransformer(DocumentScene& scene, boost::shared_ptr<Selection> const& selection);

    void beginTranslation();
    // Adds an offset to the move. The mode, the reference point, the gesture state and the
    // tolerance are the caller's context; the stand-in only adds the offsets up.
    void addOffset(GeoPoint2D const& offset, int mode, GeoPoint2D const* reference, int* state, double tolerance);
    GeoPoint2D const& totalOffset() const { return m_total; }
    // The command that moves the picked objects by the total offset, or null when nothing
    // would move (no translation begun, no pattern selection, a zero offset).
    QorUndoCommand* end(int mode, double tolerance);

private:
    QPointer<DocumentScene> m_scene;
    boost::shared_ptr<Selection> m_selection;
    bool m_translating;
    GeoPoint2D m_total;
};

} // namespace QorSystem
