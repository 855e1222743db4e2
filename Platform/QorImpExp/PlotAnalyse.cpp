/*
 * Sorts the paths drawn in a plot file into piece records by the nesting of their bounding
 * rectangles, not of their true shapes. PlaceContent makes outlines into records and files other
 * paths under the smallest outline that covers them; it moves the paths out of the frames, so it
 * can do its work once per content. Texts and punch holes are then placed in the finished records
 * by the same smallest-cover rule, through a RectangleIndex over the records' first boundaries.
 * Packed vertices travel beside their polylines under the same record index and line key.
 */
#include <QorImpExp/ImpExpMaths.h>
#include <QorImpExp/PlotAnalyse.h>

#include <QorCore/Logger.h>

#include <QTextCodec>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <algorithm>
#include <iterator>
#include <utility>
#include <map>
#include <numeric>

namespace QorSystem {
namespace Import {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

typedef bg::model::point<double, 2, bg::cs::cartesian> TreePoint;
typedef bg::model::box<TreePoint> TreeBox;
// The int is a position in the list of rectangles the tree was built from, not a record or a path.
typedef std::pair<TreeBox, int> TreeValue;

TreeBox boxOf(GeoRectangle const& r)
{
    return TreeBox(TreePoint(r.minX(), r.minY()), TreePoint(r.maxX(), r.maxY()));
}

// A null rectangle counts as area 0, so it sorts behind every larger one.
double areaOf(GeoRectangle const& r)
{
    return r.isNull() ? 0.0 : (r.maxX() - r.minX()) * (r.maxY() - r.minY());
}

// The path's bounds; worked out from its vertices when they are not set. A path whose
// vertices lie packed keeps the bounds it was drawn with.
GeoRectangle boundsOf(Polyline const& path)
{
    // Bounds that are set are used without looking at the vertices; a path with neither gives a
    // null rectangle.
    if (!path.bounds.isNull() || path.vertices.empty())
        return path.bounds;
    GeoRectangle bounds;
    for (Point const& vertex : path.vertices)
        bounds.include(GeoPoint2D(vertex.x, vertex.y));
    return bounds;
}

GeoRectangle pointBounds(Point const& point)
{
    return GeoRectangle(point.x, point.x, point.y, point.y);
}

// Files the path after the last line of the map; gives the key it took.
int fileLine(std::map<int, Polyline>& map, Polyline& path)
{
    // Continues after the highest key without filling gaps: keys 0, 1 and 4 give 5, an empty map
    // gives 0.
    int key = map.empty() ? 0 : map.rbegin()->first + 1;
    map[key] = std::move(path);
    return key;
}

// One drawn path of a frame.
struct DrawnPath
{
    // Names a path by its frame and its position there, the position also used for its packed
    // vertices and its closed mark. The frame is not owned.
    PlotFileFrame* frame;
    std::size_t index;
    Polyline& path() const { return frame->path(index); }
    PackedLine& packed() const { return frame->packedVertices(index); }
};

void unpackLines(std::map<int, PackedLine>& packed, std::map<int, Polyline>& lines)
{
    for (auto& entry : packed) {
        lines[entry.first].vertices = entry.second.unpacked();
        // Lets go of each packed line as soon as it is unpacked, so that the whole record is not
        // held in both forms at once.
        entry.second = PackedLine();
    }
    packed.clear();
}

std::vector<GeoRectangle> recordRectangles(std::vector<DxfPieces> const& records)
{
    std::vector<GeoRectangle> rectangles;
    // Records without a boundary add a null rectangle, so that a position in the result remains
    // the record's index.
    for (DxfPieces const& record : records)
        rectangles.push_back(firstBoundaryBounds(record));
    return rectangles;
}

} // namespace

struct RectangleIndex::Tree
{
    bgi::rtree<TreeValue, bgi::rstar<16>> tree;
};

RectangleIndex::RectangleIndex(std::vector<GeoRectangle> const& rectangles)
    : m_rectangles(rectangles), m_tree(new Tree)
{
    std::vector<TreeValue> values;
    // Null rectangles stay out of the tree but keep their number: with the second of three null, 0
    // and 2 are stored.
    for (std::size_t i = 0; i < rectangles.size(); ++i)
        if (!rectangles[i].isNull())
            values.push_back(TreeValue(boxOf(rectangles[i]), int(i)));
    m_tree->tree = bgi::rtree<TreeValue, bgi::rstar<16>>(values.begin(), values.end());
}

RectangleIndex::~RectangleIndex() {}

std::vector<int> RectangleIndex::covering(GeoRectangle const& r) const
{
    std::vector<int> found;
    if (r.isNull())
        return found;
    std::vector<TreeValue> hits;
    // Touching edges count as covered, so a rectangle also covers itself.
    m_tree->tree.query(bgi::covers(boxOf(r)), std::back_inserter(hits));
    for (TreeValue const& hit : hits)
        found.push_back(hit.second);
    // The tree returns hits in no promised order; sorting makes results repeatable and gives
    // firstCovering the lowest index at the front.
    std::sort(found.begin(), found.end());
    return found;
}

int RectangleIndex::smallestCovering(GeoRectangle const& r) const
{
    int best = -1;
    // The strict comparison leaves ties with the lower index: areas 9, 4 and 4 give index 1.
    for (int i : covering(r))
        if (best < 0 || areaOf(m_rectangles[std::size_t(i)]) < areaOf(m_rectangles[std::size_t(best)]))
            best = i;
    return best;
}

int RectangleIndex::firstCovering(GeoRectangle const& r) const
{
    std::vector<int> found = covering(r);
    return found.empty() ? -1 : found.front();
}

// Empties the record's vertex lists into packed lines under the same keys, by which unpackInto
// later finds the polylines again.
PackedRecordLines PackedRecordLines::of(DxfPieces& record)
{
    PackedRecordLines packed;
    for (auto& entry : record.boundary)
        packed.boundary[entry.first] = PackedLine(entry.second.vertices);
    for (auto& entry : record.internalLines)
        packed.internalLines[entry.first] = PackedLine(entry.second.vertices);
    return packed;
}

void PackedRecordLines::unpackInto(DxfPieces& record)
{
    unpackLines(boundary, record.boundary);
    unpackLines(internalLines, record.internalLines);
}

PlotAnalyse::PlotAnalyse(PlotFileContent* content, int source) : m_content(content), m_source(source)
{
    if (!m_content)
        return;
    for (PlotFileFrame const* frame : m_content->frames) {
        // Only pointers are collected. The frames delete the strings and holes, so the content has
        // to live as long as these lists are used.
        m_strings.append(frame->strings());
        m_holes.append(frame->punchHoles());
    }
}

std::vector<DxfPieces> PlotAnalyse::PlaceContent(std::vector<PackedRecordLines>* packed)
{
    std::vector<DxfPieces> records;
    std::vector<PackedRecordLines> packedRecords;
    if (!m_content)
        return records;
    std::vector<DrawnPath> drawn;
    // Points into the frames' own paths, so no path may be added to a frame while this runs.
    std::vector<Polyline*> paths;
    for (PlotFileFrame* frame : m_content->frames)
        for (std::size_t i = 0; i < frame->paths().size(); ++i) {
            drawn.push_back(DrawnPath{frame, i});
            paths.push_back(&frame->path(i));
        }
    // A path becomes a record's first boundary.
    auto startRecord = [&](std::size_t i) {
        // Both vectors grow together, so one index serves a record and its packed lines.
        records.push_back(DxfPieces());
        records.back().boundary[0] = std::move(*paths[i]);
        packedRecords.push_back(PackedRecordLines());
        packedRecords.back().boundary[0] = std::move(drawn[i].packed());
    };

    // Groups: every piece number apart in cut files, one group in plot files.
    std::map<int, std::vector<std::size_t>> groups;
    // In a cut file a path can only land in an outline with its own piece number; the map handles
    // the numbers in ascending order.
    for (std::size_t i = 0; i < paths.size(); ++i)
        groups[m_source == CutFileSource ? paths[i]->number : 0].push_back(i);

    std::vector<std::size_t> firstPath; // per record, the drawing position of its first path
    for (auto const& group : groups) {
        std::vector<std::size_t> closed;
        for (std::size_t i : group.second)
            if (drawn[i].frame->isClosed(drawn[i].index))
                closed.push_back(i);
        // Larger rectangles first; of equal ones the earlier drawn.
        std::stable_sort(closed.begin(), closed.end(), [&paths](std::size_t a, std::size_t b) {
            // A rectangle that covers another has at least its area, so after this sort every
            // possible cover is tested before what lies inside it.
            return areaOf(boundsOf(*paths[a])) > areaOf(boundsOf(*paths[b]));
        });
        bgi::rtree<TreeValue, bgi::rstar<16>> outlines;
        std::vector<GeoRectangle> outlineBounds;
        std::vector<std::size_t> outlineRecord;
        std::vector<bool> isOutline(paths.size(), false);
        for (std::size_t i : closed) {
            // Taken before startRecord moves the path away.
            GeoRectangle const bounds = boundsOf(*paths[i]);
            // An outline covered by no larger one: closed paths inside another lie inside
            // the outline that covers that one.
            if (outlines.qbegin(bgi::covers(boxOf(bounds))) != outlines.qend())
                continue;
            isOutline[i] = true;
            outlines.insert(TreeValue(boxOf(bounds), int(outlineBounds.size())));
            outlineBounds.push_back(bounds);
            // The index the next record will get, since startRecord appends. Earlier groups may
            // have added records, so it can differ from the position in outlineBounds.
            outlineRecord.push_back(records.size());
            startRecord(i);
            firstPath.push_back(i);
        }
        for (std::size_t i : group.second) {
            // Outlines were already moved into their records; what is left are open paths and
            // closed ones inside an outline.
            if (isOutline[i])
                continue;
            GeoRectangle const bounds = boundsOf(*paths[i]);
            std::vector<TreeValue> hits;
            outlines.query(bgi::covers(boxOf(bounds)), std::back_inserter(hits));
            // The smallest covering outline wins. Hits come unordered, so equal areas are settled
            // by the lower position.
            int best = -1;
            for (TreeValue const& hit : hits)
                if (best < 0 || areaOf(outlineBounds[std::size_t(hit.second)]) < areaOf(outlineBounds[std::size_t(best)])
                    || (areaOf(outlineBounds[std::size_t(hit.second)]) == areaOf(outlineBounds[std::size_t(best)])
                        && hit.second < best))
                    best = hit.second;
            if (best >= 0) {
                std::size_t const owner = outlineRecord[std::size_t(best)];
                // The same key for both maps, so the packed vertices can find their polyline
                // again.
                int const key = fileLine(records[owner].internalLines, *paths[i]);
                packedRecords[owner].internalLines[key] = std::move(drawn[i].packed());
                // A line drawn before its outline pulls the record forward: outline at 5 and line
                // at 2 give 2.
                firstPath[outlineRecord[std::size_t(best)]] =
                    std::min(firstPath[outlineRecord[std::size_t(best)]], i);
            } else {
                // A path no outline covers becomes a record of its own, but is not put into the
                // tree, so nothing is filed under it.
                startRecord(i);
                firstPath.push_back(i);
            }
        }
    }

    // Brings the records from group and size order back into drawing order: first paths 4, 0, 2
    // give the order 1, 2, 0.
    std::vector<std::size_t> order(records.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&firstPath](std::size_t a, std::size_t b) { return firstPath[a] < firstPath[b]; });
    std::vector<DxfPieces> ordered;
    ordered.reserve(records.size());
    if (packed) {
        packed->clear();
        packed->reserve(records.size());
    }
    for (std::size_t i : order) {
        // With `packed` the caller gets the packed lines in step with the returned records, whose
        // polylines stay without vertices; otherwise they are unpacked here.
        if (packed)
            packed->push_back(std::move(packedRecords[i]));
        else
            packedRecords[i].unpackInto(records[i]);
        ordered.push_back(std::move(records[i]));
    }
    return ordered;
}

GeoRectangle firstBoundaryBounds(DxfPieces const& record)
{
    return record.boundary.empty() ? GeoRectangle() : boundsOf(record.boundary.begin()->second);
}

QorText plotText(PlotString const& string, QTextCodec* codec)
{
    QorText text;
    text.x = string.position().x;
    text.y = string.position().y;
    // Without a codec the bytes are read as Latin-1. Either way the text ends at its first zero
    // byte.
    text.text = codec ? codec->toUnicode(string.text().c_str()) : QString::fromLatin1(string.text().c_str());
    return text;
}

void logUnplaced(char const* what, int count)
{
    if (count == 0)
        return;
    if (TextLineComposer<char>* log = DefaultLogger(LogLevel2))
        *log << count << what << "fit no piece and were left out";
}

int addStringToPiece(std::vector<DxfPieces>& records, QListEx<PlotString*> strings, QTextCodec* codec)
{
    // Built once before placing, from the boundaries alone; adding texts does not change it. The
    // records vector must not be resized meanwhile, as the finder returns pointers into it.
    RectangleIndex const index(recordRectangles(records));
    return placeItems(
        strings, "texts",
        [&](PlotString const& string) {
            int found = index.smallestCovering(pointBounds(string.position()));
            return found < 0 ? nullptr : &records[std::size_t(found)];
        },
        [codec](DxfPieces& record, PlotString const& string) { record.texts.append(plotText(string, codec)); });
}

int addpunchHoleToPiece(std::vector<DxfPieces>& records, QListEx<PlotPunchHole*> holes)
{
    RectangleIndex const index(recordRectangles(records));
    return placeItems(
        holes, "punch holes",
        [&](PlotPunchHole const& hole) {
            // A hole is looked up as a rectangle without extent, so one exactly on a boundary's
            // edge still belongs to that piece.
            int found = index.smallestCovering(pointBounds(hole.position()));
            return found < 0 ? nullptr : &records[std::size_t(found)];
        },
        [](DxfPieces& record, PlotPunchHole const& hole) { record.internalPoints.push_back(hole.position()); });
}

} // namespace Import
} // namespace QorSystem
