#include "RuleItem.h"

#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GradationData.h>
#include <QorCore/LengthUnit.h>

#include <algorithm>

namespace QorSystem {

RuleItem RuleItem::create(CDbPointQOR const* point, GradationData const* grading, bool metric)
{
    short const sizeCount = grading ? grading->gradationNum() : 0;
    IrregularGradationData generated(sizeCount);
    IrregularGradationData const* table = point->irregularGradation();
    if (!table) {
        point->generatesGradationIrregular(grading, &generated);
        table = &generated;
    }
    std::vector<GeoPoint2D> offsets;
    offsets.reserve(std::size_t(std::max<short>(sizeCount, 0)));
    for (short i = 0; i < sizeCount; ++i)
        offsets.push_back(table->getGradation(t_0_Based(i)));
    return fromOffsets(offsets, grading ? grading->sampleSize().value : 0, metric);
}

RuleItem RuleItem::fromOffsets(std::vector<GeoPoint2D> const& offsets, int sampleSize, bool metric)
{
    RuleItem item;
    LengthUnit const inch = LengthUnit::inch();
    item.deltas.reserve(int(offsets.size()));
    for (int i = 1; i <= int(offsets.size()); ++i) {
        GeoPoint2D delta = i == sampleSize ? GeoPoint2D(0.0, 0.0) : offsets[i - 1];
        if (metric)
            delta = GeoPoint2D(delta.x() * 10.0, delta.y() * 10.0);
        else
            delta = GeoPoint2D(inch.fromCentimeter(delta.x()), inch.fromCentimeter(delta.y()));
        item.deltas.append(delta);
    }
    return item;
}

} // namespace QorSystem
