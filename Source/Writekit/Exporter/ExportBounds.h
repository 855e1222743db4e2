#pragma once

#include <QorCore/QListEx.h>
#include <QorGeo/GeoConstants.h>
#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/PiecePat.h>

#include <cmath>

namespace QorSystem {

class GeoRectangle;
class GradationData;

// What every writer writes of a coordinate: a number no larger than the readers take back.
namespace ExportBounds {

inline bool isWritable(double value)
{
    // False for NaN and the infinities too.
    return std::fabs(value) <= kMaxCoordinate;
}

inline bool isWritable(GeoPoint2D const& point)
{
    return isWritable(point.x()) && isWritable(point.y());
}

// Whether every position of the pieces can be written: each point at every size (by its
// irregular table where it has one, and by its own grading), each curve's control point and
// each text's box. Otherwise the first piece that cannot is reported (named) and the answer is
// false: the export writes nothing. `gradedBounds`, when given, gathers in the same pass the box
// of every point at its base and in each size of the grading.
bool checkPieces(QListEx<PiecePatPtr> const& pieces, GradationData const* grading = nullptr,
                 GeoRectangle* gradedBounds = nullptr);

// Whether any of the pieces has a point; a set of pieces without one is reported (false).
bool checkSomethingToDraw(QListEx<PiecePatPtr> const& pieces);

} // namespace ExportBounds
} // namespace QorSystem
