#pragma once

#include <QorImpExp/DXFOptions.h>

#include <QString>

class QIODevice;

namespace QorSystem {

class DocumentPat;

// Writes a pattern document as a DXF-AAMA drawing and, with Grading and Grade Rule Table, its
// grade rule table file. The name flags tell what the blocks changed in the piece names since
// the last reset().
class DXFAAMAExporter
{
public:
    DXFAAMAExporter() : namesNumbered(false), namesCreated(false) {}

    void reset();
    // Whether the size names that the options write as specials are present and unique.
    bool specialTextsAreValid(DocumentPat const& document, DXFOptions const& options) const;
    // Writes the drawing to the open device; writes the rule file as well when the options ask
    // for a grade rule table and `ruleFile` is not empty. The file name is not used.
    void exportDocument(DocumentPat const& document, QIODevice* device, QString const& fileName,
                        DXFOptions const& options, QString const& ruleFile);

    // Numbers were appended to piece names used twice.
    bool namesNumbered;
    // Names were made up for unnamed pieces.
    bool namesCreated;
};

} // namespace QorSystem
