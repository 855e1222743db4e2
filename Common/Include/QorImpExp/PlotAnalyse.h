#pragma once

#include <QorImpExp/DxfPieces.h>
#include <QorImpExp/PackedVertices.h>
#include <QorImpExp/PlotFileContent.h>

#include <QorGeo/GeoRectangle.h>

#include <boost/shared_ptr.hpp>

#include <map>
#include <vector>

class QTextCodec;

namespace QorSystem {
namespace Import {

// Rectangles looked up by what they cover (edges included), in logarithmic time (ours).
class RectangleIndex
{
public:
    explicit RectangleIndex(std::vector<GeoRectangle> const& rectangles);
    ~RectangleIndex();

    // The positions of the rectangles that cover `r`, ascending.
    std::vector<int> covering(GeoRectangle const& r) const;
    // The covering rectangle of the smallest area (the first of equal ones); -1 when none.
    int smallestCovering(GeoRectangle const& r) const;
    // The first covering rectangle; -1 when none.
    int firstCovering(GeoRectangle const& r) const;

private:
    struct Tree;
    std::vector<GeoRectangle> m_rectangles;
    boost::shared_ptr<Tree> m_tree;
};

// A record's lines' vertices, packed, by the key of each of its line maps.
struct PackedRecordLines
{
    std::map<int, PackedLine> boundary;
    std::map<int, PackedLine> internalLines;

    // Packs the vertices of the record's lines, leaving the lines' lists empty.
    static PackedRecordLines of(DxfPieces& record);
    // Gives the record's lines their vertices and lets the packed ones go.
    void unpackInto(DxfPieces& record);
};

// Groups what a plot or cut file drew into piece records. A closed path (its last vertex on
// its first) whose rectangle no larger closed path's rectangle covers is an outline and
// starts a record (its boundary); every other path joins, as an internal line, the record of
// the smallest outline whose rectangle covers its own; a path that fits no outline is a
// record of its own, with the path as its (open) boundary. Cut files (source 0) group each
// piece number apart. Records come in the order of their first path.
class PlotAnalyse
{
public:
    enum Source { CutFileSource = 0, PlotFileSource = 1 };

    PlotAnalyse(PlotFileContent* content, int source);

    // The records take the paths' vertices: the content's paths are left without them.
    // With `packed`, the records' lines stay without vertices and `packed` gets them, one
    // entry per record, for the reader to unpack a record at a time.
    std::vector<DxfPieces> PlaceContent(std::vector<PackedRecordLines>* packed = nullptr);
    // The strings and punch holes of every frame, in order; the content owns them.
    QListEx<PlotString*> const& strings() const { return m_strings; }
    QListEx<PlotPunchHole*> const& punchHoles() const { return m_holes; }

private:
    PlotFileContent* m_content;
    int m_source;
    QListEx<PlotString*> m_strings;
    QListEx<PlotPunchHole*> m_holes;
};

// The rectangle of a record's first boundary polyline; null when it has no boundary.
GeoRectangle firstBoundaryBounds(DxfPieces const& record);
// Each string goes, as a text decoded with the codec (Latin-1 without one), to the record
// whose first boundary rectangle is the smallest that holds its position; each hole, as a
// drill-hole point, to its internal points likewise. What fits no record is logged and left;
// both give how many items that was.
int addStringToPiece(std::vector<DxfPieces>& records, QListEx<PlotString*> strings, QTextCodec* codec);
int addpunchHoleToPiece(std::vector<DxfPieces>& records, QListEx<PlotPunchHole*> holes);
// The piece text of a string.
QorText plotText(PlotString const& string, QTextCodec* codec);

// Logs, at level 2, how many items of a kind ("texts") fit no piece; nothing for none.
void logUnplaced(char const* what, int count);

// Hands each item to the record that `owner` gives for it (a pointer, null for none) through
// `take`; the items without a record are logged, and counted in the result.
template <typename Item, typename Owner, typename Take>
int placeItems(QListEx<Item*> const& items, char const* what, Owner owner, Take take)
{
    int unplaced = 0;
    for (Item const* item : items) {
        DxfPieces* record = item ? owner(*item) : nullptr;
        if (record)
            take(*record, *item);
        else
            ++unplaced;
    }
    logUnplaced(what, unplaced);
    return unplaced;
}

} // namespace Import
} // namespace QorSystem
