#pragma once

#include <QorCore/QListEx.h>
#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/ShapeInfo.h>

#include <boost/tuple/tuple.hpp>

namespace QorSystem {

// The shape information of one or several seam corners, or seam ends, of a piece.
class SeamCornerInfo : public ShapeInfoHelper<SeamCornerInfo, 229>
{
public:
    struct CornerType
    {
        enum Type {
            None = 0,
            Standard = 1,
            HemSide1 = 2,
            HemSide2 = 3,
            Square90Side1 = 4,
            Square90Side2 = 5,
            Square90Both = 6,
            CutNotches = 7,
            CutDistance = 8,
            CutBias = 9,
            CutCurve = 10,
            CutPerpendicular = 11,
            EndPerpendicular = 21,
            EndExtension = 22,
            EndHem = 23
        };
    };
    // (corner point, tangent of side 1, tangent of side 2); directions of any length.
    typedef boost::tuple<GeoPoint2D, GeoPoint2D, GeoPoint2D> Corner;

    ~SeamCornerInfo() override {}

    bool locked = false;
    QListEx<CornerType::Type> cornerTypes;
    QListEx<Corner> corners;
    // Negative: no common distance.
    double cutDistance = -1.0;
    bool seamEnd = false;
};

} // namespace QorSystem
