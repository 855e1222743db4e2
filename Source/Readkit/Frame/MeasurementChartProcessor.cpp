/*
 * Reuses the frame processor's whole sequence and replaces two steps: the acceptance test, which
 * forwards to the frame import's own, and the reading, which goes to the measurement chart reader.
 */
#include "MeasurementChartProcessor.h"

#include "FrameFileReader.h"

namespace QorSystem {
namespace Import {

bool controlCanImportAndExport2(Document const* document)
{
    return controlCanImportAndExport(document);
}

bool MeasurementChartProcessor::isImport(Document const* document) const
{
    return controlCanImportAndExport2(document);
}

bool MeasurementChartProcessor::readFile(FrameSet& set, QDataStream& stream, CDbQORDocument& database,
                                         DocumentPat& document, QString* message)
{
    return controlImportReadFileMeasurementCharts(set, stream, database, document, message);
}

} // namespace Import
} // namespace QorSystem
