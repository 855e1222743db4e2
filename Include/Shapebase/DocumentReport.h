#pragma once

#include <QByteArray>
#include <QString>

class QTextStream;

namespace QorSystem {

class DocumentPat;

// Stable reports of a pattern document for scripts and golden tests.
class DocumentReport
{
public:
    // JSON: {"sizes": [names], "baseSize": name, "pieces": [{"name", "points", "turnPoints",
    // "curvePoints", "notches", "drillHoles", "internalLines", "texts", "grainLine",
    // "bbox": [xmin, ymin, xmax, ymax], "darts"}]}; the point counts are those of the outline,
    // lengths in cm at the base size.
    static QByteArray summaryJson(DocumentPat const& document);
    // A full text of the document: sizes, pieces in order with their points, contours,
    // lines, texts and punch holes, then the frame sets (when there are any) with their
    // centre segments, frames, segments, links, specs and charts; numbers with fixed decimals.
    static QString dump(DocumentPat const& document);
    // The same text written as it is made, for documents too large to hold it whole.
    static void dump(DocumentPat const& document, QTextStream& out);
};

} // namespace QorSystem
