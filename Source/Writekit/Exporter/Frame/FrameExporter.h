#pragma once

#include <QString>

class QIODevice;

namespace QorSystem {

class DocumentPat;

// Writes one frame set of a graded document as frame text: the style file, the sizes, then a
// measure line and a level line for every selected frame and for every link. Cells are
// separated by one TAB and lines end with one CR; lengths are in the user's unit.
class FrameExporter
{
public:
    // Writes to the open device, which the caller keeps. A set name that matches no set gives
    // the header alone; `fileName` is not written. Throws "Invalid Operation" for a document
    // without grading (before writing anything) and for a centre of an unknown type.
    void exportDocument(DocumentPat const& document, QIODevice* device, QString const& fileName,
                        QString const& setName);
};

} // namespace QorSystem
