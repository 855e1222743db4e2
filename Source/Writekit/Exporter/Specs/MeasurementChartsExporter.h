#pragma once

#include <QString>

class QIODevice;

namespace QorSystem {

class DocumentPat;

// Writes the measurement charts of one frame set of a graded document as a table: the style file, the
// sizes, then one line per selected element with its name and a measure per size, in the
// user's unit. Cells are separated by one TAB and lines end with one CR.
class MeasurementChartsExporter
{
public:
    // Writes to the open device, which the caller keeps. A set name that matches no set gives
    // the header alone; `fileName` is not written. Throws "Invalid Operation" for a document
    // without grading, before writing anything.
    void exportDocument(DocumentPat const& document, QIODevice* device, QString const& fileName,
                        QString const& setName);
};

} // namespace QorSystem
