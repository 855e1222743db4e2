#include "MeasurementChartsExportImpl.h"

#include "Exporter/FrameText.h"

#include <QorConjoin/FrameSet.h>
#include <QorCore/QorApplication.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/Frames.h>

#include <QCoreApplication>

namespace QorSystem {

namespace {
// The chart import takes measures from 0 to 400 cm only.
const double kLargestMeasure = 400.0;

// Whether a chart the file holds has a measure the chart import refuses.
bool holdsUnreadableMeasure(DocumentPat const& document, QString const& setName)
{
    FrameSet const* set = FrameText::findSet(document, setName);
    if (!set)
        return false;
    for (FrameMeasurementChart const* chart : set->measurementCharts())
        if (chart->isSelected())
            for (double measure : chart->measures())
                if (!(measure >= 0.0 && measure <= kLargestMeasure))
                    return true;
    return false;
}
} // namespace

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
    // Written as they stand; the user learns that the file will not come back in.
    if (holdsUnreadableMeasure(document, setName))
        QorApplication::instance()->displayWarning(
            QCoreApplication::translate("MeasurementChartsExportImpl",
                                        "The measurement charts of '%1' hold measures below 0 or above 400 cm, "
                                        "which the measurement chart import does not take.")
                .arg(setName));
}

} // namespace QorSystem
