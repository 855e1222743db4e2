#include "MeasurementChartsExportImpl.h"

#include <Shapebase/DocumentPat.h>
#include <Shapebase/Frames.h>

namespace QorSystem {

MeasurementChartsExportImpl::MeasurementChartsExportImpl() : FrameSetExportImpl("MeasurementChartsExportImpl") {}

MeasurementChartsExportImpl::~MeasurementChartsExportImpl() {}

bool MeasurementChartsExportImpl::canExport(DocumentPat const& document) const
{
    return anySetHas(document, &Frames::measurementcharts);
}

void MeasurementChartsExportImpl::writeSet(DocumentPat const& document, QIODevice* device, QString const& fileName,
                               QString const& setName)
{
    MeasurementChartsExporter::exportDocument(document, device, fileName, setName);
}

} // namespace QorSystem
