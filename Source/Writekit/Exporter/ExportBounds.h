#pragma once

#include <QorCore/QListEx.h>
#include <QorGeo/GeoConstants.h>
#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/PiecePat.h>

#include <cmath>

namespace QorSystem {

// What every writer writes of a coordinate: a number no larger than the readers take back.
namespace ExportBounds {

inline bool isWritable(double value)
{
    return std::isfinite(value) && std::fabs(value) <= kMaxCoordinate;
}

inline bool isWritable(GeoPoint2D const& point)
{
    return isWritable(point.x()) && isWritable(point.y());
}

// Whether every position of the pieces can be written: each point at every size, each curve's
// control point and each text's box. Otherwise the first piece that cannot is reported (named)
// and the answer is false: the export writes nothing.
bool checkPieces(QListEx<PiecePatPtr> const& pieces);

// Whether any of the pieces has a point; a set of pieces without one is reported (false).
bool checkSomethingToDraw(QListEx<PiecePatPtr> const& pieces);

} // namespace ExportBounds
} // namespace QorSystem
