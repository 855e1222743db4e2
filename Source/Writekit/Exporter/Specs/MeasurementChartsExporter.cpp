/*
 * Supplies the shared frame writer with the one thing particular to charts: how to list a set's
 * measurement charts.
 */
#include "MeasurementChartsExporter.h"

#include "Exporter/FrameText.h"

#include <QorConjoin/FrameSet.h>

namespace QorSystem {

namespace {
QList<BaseFrame*> elementsOf(FrameSet const& set)
{
    // Filled pointer by pointer, because a QList of derived pointers does not convert to a QList
    // of base pointers.
    QList<BaseFrame*> elements;
    for (FrameMeasurementChart* element : set.measurementCharts())
        elements.append(element);
    return elements;
}
} // namespace

void MeasurementChartsExporter::exportDocument(DocumentPat const& document, QIODevice* device, QString const&,
                                  QString const& setName)
{
    FrameText::writeNamedValues(document, device, setName, "MeasurementChartsExporter", &elementsOf);
}

} // namespace QorSystem
