#pragma once

#include <QorConjoin/BaseFrame.h>

namespace QorSystem {

// A measurement chart of a frame set: named measures per size.
class FrameMeasurementChart : public BaseFrame
{
public:
    explicit FrameMeasurementChart(QString const& name) : BaseFrame(name) {}

    int elementType() const override { return MeasurementChartType; }
};

} // namespace QorSystem
