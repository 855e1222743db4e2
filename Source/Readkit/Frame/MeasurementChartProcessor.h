#pragma once

#include "FrameProcessor.h"

namespace QorSystem {
namespace Import {

// Reads a measurement-chart file ("Measurement Charts") into one frame set: the charts the
// set has get the file's values, the others are created. Set choice, checks and answers are
// those of the frame processor.
class MeasurementChartProcessor : public FrameProcessor
{
public:
    bool isImport(Document const* document) const override;

    QStringList listMeasurementChartSetName(Document const* document) const { return listFrameSetName(document); }
    bool setMeasurementChartSet(Document* document, short index) { return setFrameSet(document, index); }

protected:
    bool readFile(FrameSet& set, QDataStream& stream, CDbQORDocument& database, DocumentPat& document,
                          QString* message) override;
};

// The frame import's test, for charts.
bool controlCanImportAndExport2(Document const* document);

} // namespace Import
} // namespace QorSystem
