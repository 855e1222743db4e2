#pragma once

#include "MeasurementChartsExporter.h"

#include "Exporter/FrameSetExportImpl.h"

namespace QorSystem {

// The "Measurement Charts" exporter: the measurement charts of the chosen frame sets; there is something to export when a set has a chart.
class MeasurementChartsExportImpl : public FrameSetExportImpl, public MeasurementChartsExporter
{
public:
    MeasurementChartsExportImpl();
    ~MeasurementChartsExportImpl() override;

    bool canExport(DocumentPat const& document) const override;
    // The exporter's three-argument form and the writer's four-argument one.
    using FrameSetExportImpl::exportDocument;
    using MeasurementChartsExporter::exportDocument;

protected:
    void writeSet(DocumentPat const& document, QIODevice* device, QString const& fileName,
                  QString const& setName) override;
};

} // namespace QorSystem
