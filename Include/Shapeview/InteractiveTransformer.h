#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/Selection.h>

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QVector>

#include <boost/shared_ptr.hpp>

#include <set>

class QGraphicsPathItem;
class QUndoCommand;

namespace QorSystem {

class DocumentScene;

// A live transformation of the selection, shown on the scene while the user drags and
// turned into one undo command at the end. Only translation is built so far: the offsets
// add up, a dashed preview shows the moved objects, and the command moves them in the
// document (whole pieces with their texts and lines, or the selected points with the lines
// and contours through them following).
class InteractiveTransformer
{
public:
    // What moves is the scene's current selection; when nothing is selected there, the
    // given selection (the pick the drag started on).
    InteractiveTransformer(DocumentScene& scene, boost::shared_ptr<Selection> selection);
    ~InteractiveTransformer();
    InteractiveTransformer(InteractiveTransformer const&) = delete;
    InteractiveTransformer& operator=(InteractiveTransformer const&) = delete;

    void beginTranslation();
    // Adds an offset (centimetres) to the move. Translation uses neither the mode, the point
    // and state pointers nor the snap distance.
    void addOffset(GeoPoint2D const& offset, int mode, GeoPoint2D* point, int* state, double snapDistance);
    // The command that applies the whole move; null when nothing moved (no translation begun,
    // nothing to move, or a total offset of 0). Removes the preview either way.
    QUndoCommand* end(int mode, double snapDistance);

    GeoPoint2D const& totalOffset() const { return m_total; }
    bool isTranslating() const { return m_translating; }

private:
    // The objects of one piece that move: all of it, or the points with these numbers.
    struct Moving
    {
        PiecePatPtr piece;
        bool whole = false;
        std::set<int> points;
    };
    // A polyline of the preview; `moved` tells which vertices follow the offset.
    struct PreviewLine
    {
        QVector<QPointF> points;
        QVector<bool> moved;
        bool closed = false;
    };

    void collectMoving();
    void collectPreview();
    void updatePreview();
    void removePreview();

    QPointer<DocumentScene> m_scene;
    boost::shared_ptr<Selection> m_selection;
    bool m_translating;
    GeoPoint2D m_total;
    QList<Moving> m_moving;
    QList<PreviewLine> m_previewLines;
    QGraphicsPathItem* m_preview;
};

} // namespace QorSystem
