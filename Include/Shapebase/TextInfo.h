#pragma once

#include <QorCore/QListEx.h>
#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/ShapeInfo.h>

#include <QString>

#include <boost/shared_ptr.hpp>

namespace QorSystem {

// The shape information of a piece text, or of several texts picked together: a letter size
// of 0 or less, the angle kNoAngle and the alignment bits kHorizontalDiffers (8) and
// kVerticalDiffers (16) mark values that differ.
class TextInfo : public ShapeInfoHelper<TextInfo, 120>
{
public:
    static constexpr double kNoAngle = 2.2250738585072014e-308;
    static constexpr int kHorizontalDiffers = 8;
    static constexpr int kVerticalDiffers = 16;

    ~TextInfo() override {}

    bool locked = false;
    bool textEditable = true;
    QString text;
    int letterSize = 8;
    int alignment = 0x4 | 0x40; // Qt::AlignHCenter | Qt::AlignBottom
    double angle = 0.0;
    QListEx<boost::shared_ptr<PiecePat>> pieces;
    QListEx<void*> shapes;
    QListEx<void*> texts;
    int segmentAlign = 0; // a Qt::CheckState value
    bool segmentAlignPossible = false;
    bool reverse = false;
    // Where the click met the segment, and the segment's direction in degrees.
    GeoPoint2D anchor;
    double segmentAngle = 0.0;
};

} // namespace QorSystem
