#pragma once

#include <Shapebase/ShapeInfo.h>

#include <boost/shared_ptr.hpp>

namespace QorSystem {

// A feature of a piece: its shape information record and the identifier of the database
// object that draws it (a contour's dart, an internal dart ...). Records are not changed in
// place: a command that changes a feature puts a new record in its copy of the piece.
struct PieceFeature
{
    boost::shared_ptr<ShapeInfo const> info;
    long object = 0;
};

} // namespace QorSystem
