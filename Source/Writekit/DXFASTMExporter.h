#pragma once

#include <QorImpExp/DXFOptions.h>

#include <QString>

class QIODevice;

namespace QorSystem {

class DocumentPat;

// Writes a pattern document as a DXF-ASTM drawing (ASTM D6963 header texts) and, with Grading
// and Grade Rule Table, its grade rule table file. The blocks are those of DXF-AAMA.
class DXFASTMExporter
{
public:
    DXFASTMExporter() : namesNumbered(false), namesCreated(false) {}

    void reset();
    bool specialTextsAreValid(DocumentPat const& document, DXFOptions const& options) const;
    // Writes the drawing to the open device; writes the rule file as well when the options ask
    // for a grade rule table and `ruleFile` is not empty. The file name is not used.
    void exportDocument(DocumentPat const& document, QIODevice* device, QString const& fileName,
                        DXFOptions const& options, QString const& ruleFile);

    bool namesNumbered;
    bool namesCreated;
};

// The ASTM layer of an AAMA layer number: 1 gives 84, 8 gives 85, 11 gives 86, 14 gives 87; any
// other number is its own. The writer does not apply it.
int getValid(int layer);
// Whether a layer is one of the internal or seam layers 8, 11, 14, 85, 86 and 87.
bool exportNM(int layer);

} // namespace QorSystem
