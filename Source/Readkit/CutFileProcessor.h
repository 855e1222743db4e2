#pragma once

#include "PlotFileProcessor.h"

#include <QorImpExp/DxfPieces.h>
#include <QorImpExp/PlotFileContent.h>

#include <map>

namespace QorSystem {
namespace Import {

// Reads cutter command files ("Cut File ANSI"): a file unit is a hundredth of an inch times
// the panel's scale; the panel shows no unit. The file's paths are grouped into piece
// records, the records of one piece number merged, and loose records placed in the piece
// whose outline rectangle holds them.
class CutFileProcessor : public PlotFileProcessor
{
public:
    static char const* const kOptionsKey;

    // Restores the scale kept under "cutfile_import_options".
    CutFileProcessor();

    // Keeps the panel's scale under the key and takes the factor; always true.
    bool initProcessing(QIODevice& device, QString const& fileName) override;
    // One piece per record. False for a foreign or missing document and, after the warning,
    // for a file that drew nothing; the document is then as it was.
    bool buildDocument(Document* document) override;

    static QString tr(char const* text)
    {
        return QCoreApplication::translate("CutFileProcessor", text);
    }

protected:
    CmdExtractor* newExtractor(QDataStream& stream) const override;
    PlotFileParser* newParser() const override;
};

// Records of loose paths that fit no piece are kept under these keys and above (past any
// piece number), in their order.
const int kLooseRecordKey = 0x10000;

// The number of a record: that of its first boundary polyline, else of its first internal
// line; 0 for a record with neither.
int cutRecordNumber(DxfPieces const& record);
// Each hole goes, as a copy of its point, to the internal points of the record stored under
// its piece number (numbered mode), or else of the first record in ascending key whose
// first boundary rectangle holds it (edges included). A hole without a record is logged and
// left; both give how many items were left.
int addPunchHoleToCutPiece(std::map<int, DxfPieces>& records, QListEx<PlotPunchHole*> const& holes, bool numbered);
// The same for strings, as texts decoded with the codec.
int addStringToCutPiece(std::map<int, DxfPieces>& records, QListEx<PlotString*> const& strings, QTextCodec* codec,
                        bool numbered);

} // namespace Import
} // namespace QorSystem
