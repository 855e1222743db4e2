/*
 * Turns offsets in centimetres, from a graded point or a ready list, into grade rules in export
 * units, forcing the base size's entry to zero in both cases.
 */
#include "RuleItem.h"

#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GradationData.h>
#include <QorCore/LengthUnit.h>

#include <algorithm>

namespace QorSystem {

RuleItem RuleItem::create(CDbPointQOR const* point, GradationData const* grading, bool metric)
{
    RuleItem item;
    fill(item, point, grading, metric);
    return item;
}

void RuleItem::fill(RuleItem& item, CDbPointQOR const* point, GradationData const* grading, bool metric)
{
    // The point's offset in each size is its irregular table's entry when it has one, else
    // the grading's: what delta() gives.
    short const sizeCount = grading ? grading->gradationNum() : 0;
    // Counted from 1: with sample size 3 the entry at i = 2 is zero, and the point's delta is not
    // asked for.
    int const sampleSize = grading ? grading->sampleSize().value : 0;
    item.number = 0;
    // Without a grading, or with a negative count, the rule is empty and the point is never read.
    item.deltas.resize(std::max<int>(sizeCount, 0));
    for (short i = 0; i < sizeCount; ++i)
        item.deltas[i] = converted(i + 1 == sampleSize ? GeoPoint2D(0.0, 0.0) : point->delta(t_0_Based(i)), metric);
}

GeoPoint2D RuleItem::inInches(GeoPoint2D const& offset)
{
    LengthUnit const inch = LengthUnit::inch();
    return GeoPoint2D(inch.fromCentimeter(offset.x()), inch.fromCentimeter(offset.y()));
}

RuleItem RuleItem::fromOffsets(std::vector<GeoPoint2D> const& offsets, int sampleSize, bool metric)
{
    RuleItem item;
    item.deltas.reserve(int(offsets.size()));
    // A sampleSize outside 1 to the number of offsets zeroes no entry.
    for (int i = 1; i <= int(offsets.size()); ++i)
        item.deltas.append(converted(i == sampleSize ? GeoPoint2D(0.0, 0.0) : offsets[i - 1], metric));
    return item;
}

} // namespace QorSystem
