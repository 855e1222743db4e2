#include "ManagerTextExporter.h"

namespace QorSystem {

namespace {
// The "Text File" columns the manager table takes after its first 32: Sizes, Breaks,
// Specials, Piece Area, Straight Perimeter, Curved Perimeter.
const int kSharedColumns = 32;
const int kTrailingColumns[] = {8, 9, 10, 33, 34, 35};
} // namespace

ManagerTextExporter::ManagerTextExporter() {}

ManagerTextExporter::~ManagerTextExporter() {}

QWidget* ManagerTextExporter::optionsPanel()
{
    return nullptr;
}

void ManagerTextExporter::exportDocument(DocumentPat const& document, QIODevice* device, QString const& fileName)
{
    TextExportOptions fixed;
    fixed.fieldSeparator = TextExportOptions::tab();
    fixed.repeatSeparator = TextExportOptions::groupSeparator();
    fixed.oneLinePerSize = false;
    fixed.hasPieceColumns = true;
    fixed.hasMeasureColumns = true;
    fixed.hasSizeColumns = true;
    TextExporter::exportDocument(document, device, fileName, fixed, TextIndexList());
}

TextExporter::ColumnTable ManagerTextExporter::getFunctorsList()
{
    ColumnTable const textFile = TextExporter::getFunctorsList();
    ColumnTable table = textFile.mid(0, kSharedColumns);
    for (int column : kTrailingColumns)
        table.append(textFile[column]);
    return table;
}

} // namespace QorSystem
