#pragma once

class QIODevice;
class QString;

namespace QorSystem {

class DocumentPat;

// Writes the pieces of a document as an Adobe Illustrator 88 file: one coloured group per
// piece (per size with the grading nest), moved so that their common lower-left corner is the
// origin.
class IllustratorExporter
{
public:
    typedef int Options;
    enum Option {
        Plan = 1,
        Pieces = 2,
        PieceInfo = 4,
        GrainLine = 8,
        SewingLines = 16,
        GradingNest = 32,
        Template = 64
    };

    // Points are centimetres × 72 / 2.54 × factor.
    static void setScale(double factor);
    void exportDocument(DocumentPat const& document, QIODevice* device, QString const& fileName,
                        Options const& options);
};

} // namespace QorSystem
