/*
 * Turns parsed cutter file content into pattern pieces. The base class gets its extractor and
 * parser from here, and initProcessing must set the factor before the parser is made, because the
 * parser is constructed with it. buildDocument then has the content analysed into records, merges
 * them into a map by number, hands texts and punch holes to the merged records and builds the
 * pieces. One flag, read from the first file item, decides throughout whether owners are found by
 * piece number or by outline rectangle. Vertices travel packed beside their records, so both must
 * keep the same index or key.
 */
#include "CutFileProcessor.h"

#include "PattFileMaths.h"

#include <QorCore/InfoBox.h>
#include <QorImpExp/CmdExtractor.h>
#include <QorImpExp/ImportWarning.h>
#include <QorImpExp/PlotAnalyse.h>
#include <QorImpExp/PlotFileParser.h>
#include <QorImpExp/RuleTable.h>
#include <Shapebase/DocumentPat.h>

#include <QSettings>

#include <utility>
#include <vector>

namespace QorSystem {
namespace Import {

char const* const CutFileProcessor::kOptionsKey = "cutfile_import_options";

namespace {

const unsigned kProgressField = 0x80000;
// A file unit at scale 1: a hundredth of an inch.
const double kCutUnit = 2.5396825396825 / 100.0;

void setProgress(int percent)
{
    GetInfoBox()->setIntValue(kProgressField, percent);
}

// The first file item tells whether the file numbers its pieces.
bool isNumbered(PlotFileContent const& content)
{
    if (content.frames.isEmpty())
        return false;
    std::vector<PlotFileFrame::Entry> const& entries = content.frames.first()->entries();
    // Only the first entry of the first frame counts: a value of 1 means numbered, while any other
    // value, or a frame without entries, means not numbered.
    return !entries.empty() && entries.front().value() == 1;
}

// The records in ascending key, and an index of their first boundary rectangles.
struct StoredRecords
{
    explicit StoredRecords(std::map<int, DxfPieces>& records) : index(rectangles(records, order)) {}

    // Fills both lists in one pass, so position i in the rectangles and in the order names the
    // same record. The rectangles are a snapshot and don't follow later changes to a record.
    static std::vector<GeoRectangle> rectangles(std::map<int, DxfPieces>& records, std::vector<DxfPieces*>& order)
    {
        std::vector<GeoRectangle> result;
        for (auto& entry : records) {
            order.push_back(&entry.second);
            result.push_back(firstBoundaryBounds(entry.second));
        }
        return result;
    }

    // The first record that holds the rectangle; null when none does.
    DxfPieces* holding(GeoRectangle const& r) const
    {
        int found = index.firstCovering(r);
        return found < 0 ? nullptr : order[std::size_t(found)];
    }

    // Must stay declared before the index: members are initialised in declaration order, and the
    // index's initialiser pushes into this vector.
    std::vector<DxfPieces*> order;
    RectangleIndex index;
};

DxfPieces* ownerOf(std::map<int, DxfPieces>& records, StoredRecords const& stored, quint16 piece, Point const& at,
                   bool numbered)
{
    if (numbered) {
        // Uses find, not the subscript operator, so an unknown piece number yields null instead of
        // creating an empty record.
        auto found = records.find(piece);
        return found == records.end() ? nullptr : &found->second;
    }
    // A point is looked up as a rectangle without extent: (3, 4) becomes 3, 3, 4, 4.
    return stored.holding(GeoRectangle(at.x, at.x, at.y, at.y));
}

// The records by key, each with its vertices packed until a merge or its piece needs them.
struct MergedRecords
{
    std::map<int, DxfPieces> records;
    std::map<int, PackedRecordLines> packed;

    // The record at `key`, its vertices unpacked.
    DxfPieces& unpacked(int key)
    {
        DxfPieces& record = records[key];
        packed[key].unpackInto(record);
        return record;
    }
    // Moves from both arguments, so the caller must not rely on their contents afterwards; an
    // entry already at the key is replaced.
    void store(int key, DxfPieces& record, PackedRecordLines& lines)
    {
        records[key] = std::move(record);
        packed[key] = std::move(lines);
    }
};

// Merges the records of one number into one; loose records go to the piece whose first
// boundary rectangle holds theirs, or stay pieces of their own.
// The records are taken, not copied; a record merges with its vertices unpacked.
MergedRecords mergeRecords(PattFileMaths const& maths, std::vector<DxfPieces> records,
                           std::vector<PackedRecordLines> packed, bool numbered)
{
    MergedRecords merged;
    std::map<int, DxfPieces>& byNumber = merged.records;
    std::vector<DxfPieces> leftovers;
    std::vector<PackedRecordLines> packedLeftovers;
    for (std::size_t i = 0; i < records.size(); ++i) {
        DxfPieces& record = records[i];
        int const number = cutRecordNumber(record);
        // In a file without numbering, number 1 marks a loose record, while a record numbered 2 is
        // still merged by number. In a numbered file 1 is an ordinary piece and nothing is left
        // over.
        if (!numbered && number == 1) {
            leftovers.push_back(std::move(record));
            packedLeftovers.push_back(std::move(packed[i]));
            continue;
        }
        auto stored = byNumber.find(number);
        if (stored == byNumber.end()) {
            merged.store(number, record, packed[i]);
            continue;
        }
        packed[i].unpackInto(record);
        DxfPieces& kept = merged.unpacked(number);
        // The record that serves as base takes the other's lines. The stored one stays the base
        // when the new one has no boundary, or when both have one and compareArea gives 0;
        // otherwise the new one becomes the base, also when the stored one has no boundary.
        if (record.boundary.empty()) {
            maths.copyDxfPiece(record, kept);
        } else if (!kept.boundary.empty() && maths.compareArea(kept, record) == 0) {
            maths.copyDxfPiece(record, kept);
        } else {
            DxfPieces joined = record;
            maths.copyDxfPiece(kept, joined);
            kept = joined;
        }
    }
    // Built only after the merging by number, so the rectangles are those of the merged records.
    // Loose records stored below never enter this index, so one leftover cannot become the owner
    // of another. Its pointers survive those insertions because std::map doesn't move its
    // elements.
    StoredRecords const stored(byNumber);
    int loose = kLooseRecordKey;
    for (std::size_t i = 0; i < leftovers.size(); ++i) {
        DxfPieces& leftover = leftovers[i];
        packedLeftovers[i].unpackInto(leftover);
        // The owner takes the leftover's lines after its own: it may stay packed.
        if (DxfPieces* owner = stored.holding(maths.compareArea(leftover))) {
            maths.copyDxfPiece(leftover, *owner);
        } else {
            // Has to come before the store, which moves the leftover away. Three unplaced
            // leftovers get the keys 65536, 65537 and 65538.
            PackedRecordLines lines = PackedRecordLines::of(leftover);
            merged.store(loose++, leftover, lines);
        }
    }
    return merged;
}

} // namespace

CutFileProcessor::CutFileProcessor() : PlotFileProcessor(false, PlotFileContent::CutFile)
{
    m_options.setScale(ReaderOptions::storedScale(QSettings().value(QString::fromLatin1(kOptionsKey))));
}

bool CutFileProcessor::initProcessing(QIODevice&, QString const&)
{
    QSettings().setValue(QString::fromLatin1(kOptionsKey), m_options.scale());
    takeOptions();
    // At scale 1 the factor is about 0.0254, at scale 2 about 0.0508.
    m_factor = m_scale * kCutUnit;
    return true;
}

CmdExtractor* CutFileProcessor::newExtractor(QDataStream& stream) const
{
    return new CmdExtractorCutFile(stream);
}

PlotFileParser* CutFileProcessor::newParser() const
{
    return new PlotFileParserCutFile(m_content, m_factor);
}

bool CutFileProcessor::buildDocument(Document* target)
{
    DocumentPat* document = dynamic_cast<DocumentPat*>(target);
    if (!m_content || !document)
        return false;
    setProgress(5);
    PattFileMaths maths(ImpExpPlot);
    RuleTable rules;
    if (m_content->frames.isEmpty()) {
        QString const message = tr("Could not import, because the file contains no valid piece.");
        showImportWarning(message);
        setFailure(message);
        return false;
    }
    bool const numbered = isNumbered(*m_content);
    PlotAnalyse analyse(m_content, PlotAnalyse::CutFileSource);
    std::vector<PackedRecordLines> packed;
    std::vector<DxfPieces> placed = analyse.PlaceContent(&packed);
    MergedRecords merged = mergeRecords(maths, std::move(placed), std::move(packed), numbered);
    std::map<int, DxfPieces>& records = merged.records;
    setProgress(40);
    setProgress(60);
    // Runs after the merge, so items can also land in loose records, and before the loop below
    // moves the records out of the map.
    noteLeftOutItems(addStringToCutPiece(records, analyse.strings(), m_codec, numbered) +
                     addPunchHoleToCutPiece(records, analyse.punchHoles(), numbered));

    std::vector<DxfPieces> pieces;
    std::vector<PackedRecordLines> piecesPacked;
    // Ascending keys fix the order of the pieces; both vectors grow together so that each piece
    // finds its packed vertices at its own index.
    for (auto& entry : records) {
        pieces.push_back(std::move(entry.second));
        piecesPacked.push_back(std::move(merged.packed[entry.first]));
    }
    // Drops the emptied entries before the pieces are built; the reference to the records stays
    // valid but now sees an empty map.
    merged = MergedRecords();
    // The pieces are built in a separate document and handed over at the end, so the target isn't
    // touched while they are being made.
    DocumentPat built;
    maths.addRecordPieces(built, std::move(pieces), rules, false, std::move(piecesPacked));
    G_HandOverPieces(built, *document);
    warnOfWhatWasLeft();
    return true;
}

int cutRecordNumber(DxfPieces const& record)
{
    if (!record.boundary.empty())
        return record.boundary.begin()->second.number;
    if (!record.internalLines.empty())
        return record.internalLines.begin()->second.number;
    // Records with neither kind of line all share key 0 and so merge into one.
    return 0;
}

int addPunchHoleToCutPiece(std::map<int, DxfPieces>& records, QListEx<PlotPunchHole*> const& holes, bool numbered)
{
    // One index serves all holes: adding internal points leaves the boundaries, and so the
    // rectangles, unchanged.
    StoredRecords const stored(records);
    return placeItems(
        holes, "punch holes",
        [&](PlotPunchHole const& hole) {
            return ownerOf(records, stored, hole.pieceNumber(), hole.position(), numbered);
        },
        [](DxfPieces& record, PlotPunchHole const& hole) { record.internalPoints.push_back(hole.position()); });
}

int addStringToCutPiece(std::map<int, DxfPieces>& records, QListEx<PlotString*> const& strings, QTextCodec* codec,
                        bool numbered)
{
    StoredRecords const stored(records);
    return placeItems(
        strings, "texts",
        [&](PlotString const& string) {
            return ownerOf(records, stored, string.pieceNumber(), string.position(), numbered);
        },
        [codec](DxfPieces& record, PlotString const& string) { record.texts.append(plotText(string, codec)); });
}

} // namespace Import
} // namespace QorSystem
