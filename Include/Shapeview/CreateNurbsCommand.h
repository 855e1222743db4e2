#pragma once

#include <Shapebase/DocumentPat.h>
#include <Shapebase/QorUndoCommand.h>

#include <QorGeo/GeoPoint2D.h>

#include <vector>

namespace QorSystem {

class CurvePat;
class ViewFilter;

// Adds a curve through clicked points to the piece under its first point, or makes a new
// piece holding it: a curved internal line whose inner points are the curve's computed
// points between the first and the last clicked point. Ends within the tolerance of an
// existing point of that piece join it.
class CreateNurbsCommand : public QorUndoCommand
{
public:
    // The curve is computed again from `points` with the settings of `curve`, so a preview
    // that still follows the mouse does not leak into the document. Null without a
    // document, for fewer than two points or when the points have no extent.
    static CreateNurbsCommand* create(DocumentPatPtr doc, ViewFilter const& filter, std::vector<GeoPoint2D> const& points,
                                      double tolerance, CurvePat const& curve, bool flag);

private:
    explicit CreateNurbsCommand(DocumentPatPtr const& doc);
};

} // namespace QorSystem
