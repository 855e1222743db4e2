#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/QorUndoCommand.h>

#include <QPointer>

#include <boost/shared_ptr.hpp>

class QGraphicsPathItem;

namespace QorSystem {

class CDbPointQOR;
class CurveObject;
class PatternSelection;
class DocumentScene;
class Selection;

// Reshapes an existing curve by dragging a point of it. The curve's ends stay and its middle
// follows the drag: the control point moves by twice the offset and each inner point by
// 4t(1 - t) times it, t being the point's place along the curve (the change a quadratic
// through the control point makes). A picked point of an image piece is dragged alone
// instead, the generated curves through it following. The edit goes to a working copy of the piece, shown on the
// scene while the drag lasts, and ends as one undoable command.
class CreateCurveHelper
{
public:
    explicit CreateCurveHelper(DocumentScene& scene);
    ~CreateCurveHelper();
    CreateCurveHelper(CreateCurveHelper const&) = delete;
    CreateCurveHelper& operator=(CreateCurveHelper const&) = delete;

    // Starts on the curve the selection picked first (a curved line, or a contour edge
    // within a curve) or on a point of an image piece; false when it picked neither.
    bool begin(boost::shared_ptr<Selection> const& selection);
    // Drags on by an offset; `length` and `depth` receive the reshaped curve's length and its
    // largest distance from the chord between its ends; for a point, the distance it moved
    // from its start and 0.
    void addOffset(GeoPoint2D const& offset, double& length, double& depth);
    // The command that applies the reshaped curve, or null when the drag moved nothing.
    QorUndoCommand* end();

    // The curve being reshaped (in the working copy), null before begin.
    CurveObject const* curve() const { return m_curve; }

private:
    bool beginPoint(boost::shared_ptr<PatternSelection> const& picked);
    void updatePreview();

    QPointer<DocumentScene> m_scene;
    PiecePatPtr m_original;
    PiecePatPtr m_copy;
    CurveObject* m_curve;
    CDbPointQOR* m_point;
    GeoPoint2D m_total;
    QGraphicsPathItem* m_preview;
};

} // namespace QorSystem
