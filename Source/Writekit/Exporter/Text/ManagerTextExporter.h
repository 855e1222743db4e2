#pragma once

#include "TextExporter.h"

#include <QorImpExp/Exporter.h>

namespace QorSystem {

class DocumentPat;

// The "QOR System Manager (txt)" exporter and its column table: no panel, no dialog; one line
// per piece of 38 fields, each ended by a TAB, values of the sizes joined by 0x1D.
class ManagerTextExporter : public Exporter<DocumentPat>, public TextExporter
{
public:
    ManagerTextExporter();
    ~ManagerTextExporter() override;

    // None.
    QWidget* optionsPanel() override;
    void exportDocument(DocumentPat const& document, QIODevice* device, QString const& fileName) override;
    using TextExporter::exportDocument;
    // "Text File" columns 0 to 31, then its Sizes, Breaks, Specials, Piece Area, Straight
    // and Curved Perimeter.
    ColumnTable getFunctorsList() override;
};

} // namespace QorSystem
