#pragma once

#include <QorGeo/GeoPoint2D.h>

#include <QVector>

#include <vector>

namespace QorSystem {

class CDbPointQOR;
class GradationData;

// One grade rule: a point's offset from the base size in every size, in millimetres for a
// metric export and in inches for an English one (the scale option does not reach them).
struct RuleItem
{
    // The rule of a point: its own irregular table when it has one, else the offsets the point
    // generates for the grading.
    static RuleItem create(CDbPointQOR const* point, GradationData const* grading, bool metric);
    // The same into an item, whose offsets' room is kept.
    static void fill(RuleItem& item, CDbPointQOR const* point, GradationData const* grading, bool metric);
    // A rule from a point's offsets in centimetres, one per size in size order; the base size,
    // at the 1-based sample index, takes (0, 0) whatever its entry holds.
    static RuleItem fromOffsets(std::vector<GeoPoint2D> const& offsets, int sampleSize, bool metric);

    // An offset in centimetres as a rule holds it.
    static GeoPoint2D converted(GeoPoint2D const& offset, bool metric)
    {
        return metric ? GeoPoint2D(offset.x() * 10.0, offset.y() * 10.0) : inInches(offset);
    }
    static GeoPoint2D inInches(GeoPoint2D const& offset);

    int number = 0; // 0 until the writer numbers it: 1, 2, 3 ... by first appearance
    QVector<GeoPoint2D> deltas;
};

} // namespace QorSystem
