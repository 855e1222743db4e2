#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/QorUndoCommand.h>

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QVector>

#include <boost/shared_ptr.hpp>

#include <set>

class QGraphicsPathItem;

namespace QorSystem {

class CDbGroupObject;
class DocumentScene;
class Selection;

// Moves what a selection picked while a gesture lasts: the offsets add up, a dashed preview
// on the scene shows the moved objects, and end() turns the total into one undoable command
// over working copies of the pieces concerned. A picked point moves alone (the generated
// curves through it follow), a line or a contour moves with its points and curves, a picked
// piece moves as a whole. An empty selection moves the scene's current selection instead.
// A rotation turns the objects about its pivot by the offsets' x, in degrees; a symmetry
// mirrors them about the axis through its point whose direction the offsets add up to.
class InteractiveTransformer
{
public:
    InteractiveTransformer(DocumentScene& scene, boost::shared_ptr<Selection> const& selection);
    ~InteractiveTransformer();
    InteractiveTransformer(InteractiveTransformer const&) = delete;
    InteractiveTransformer& operator=(InteractiveTransformer const&) = delete;

    enum Transform { NoTransform, Translation, Rotation, Symmetry };

    void beginTranslation();
    void beginRotation(GeoPoint2D const& pivot);
    void beginSymmetry(GeoPoint2D const& axisPoint);
    // Adds an offset to the gesture. The mode, the reference point, the gesture state and the
    // tolerance are the caller's context; the stand-in only adds the offsets up.
    void addOffset(GeoPoint2D const& offset, int mode, GeoPoint2D const* reference, int* state, double tolerance);
    GeoPoint2D const& totalOffset() const { return m_total; }
    Transform transform() const { return m_transform; }
    bool isTranslating() const { return m_transform == Translation; }
    // The command that moves, turns or mirrors the objects by the total offset, or null when
    // nothing would change (nothing begun, nothing picked or selected, a zero offset, a turn
    // by a whole number of turns). Removes the preview.
    QorUndoCommand* end(int mode, double tolerance);

private:
    // What moves in one piece: its points and curve controls, or the whole piece.
    struct PieceMove
    {
        PiecePatPtr piece;
        bool whole = false;
        std::set<int> points; // point numbers
        std::set<int> curves; // indexes in the group's curves
    };
    // A polyline of the preview; `moved` tells which vertices follow the offset.
    struct PreviewLine
    {
        QVector<QPointF> points;
        QVector<bool> moved;
        bool closed = false;
    };

    void begin(Transform transform, GeoPoint2D const& origin);
    bool changesAnything() const;
    // Where the gesture takes a position.
    GeoPoint2D transformed(GeoPoint2D const& position) const;
    void apply(Transform transform, PieceMove const& move, CDbGroupObject& group) const;
    void collectMoves();
    void showPreview();
    void updatePreview();
    void removePreview();

    QPointer<DocumentScene> m_scene;
    boost::shared_ptr<Selection> m_selection;
    Transform m_transform;
    GeoPoint2D m_origin; // the pivot or the axis point
    GeoPoint2D m_total;
    QList<PieceMove> m_moves;
    QList<PreviewLine> m_previewLines;
    QGraphicsPathItem* m_preview;
};

} // namespace QorSystem
