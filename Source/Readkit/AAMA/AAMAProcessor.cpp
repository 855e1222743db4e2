/*
 * Turns the blocks of a DXF drawing in AAMA layers into graded pattern pieces. During the parse, a
 * point either marks vertices of the latest polyline or waits in the block's point list, and a "#"
 * text hands its rule number to the entities drawn so far at its position. The end of a block
 * settles the waiting points and drops the position index, which points into that block's lists.
 * Building the document then loads the rules, settles the unit, makes a piece of each block with a
 * boundary and passes the pieces on for grading. initProcessing sets the tolerance for the
 * position tests, so it has to run before the parse.
 */
#include "AAMA/AAMAProcessor.h"

#include "ReaderOptions.h"
#include "GradedDXFImport.h"
#include "PattDXFMaths.h"

#include <QorCore/InfoBox.h>
#include <QorGeo/GeoConstants.h>
#include <QorImpExp/ImportWarning.h>
#include <QorImpExp/RuleTable.h>
#include <Shapebase/DocumentPat.h>

#include <QApplication>
#include <QCursor>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <unordered_map>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace QorSystem {
namespace Import {

char const* const AAMAProcessor::kOptionsKey = "aama_import_options";

namespace {

// Every position comparison of the parse, in centimetres.
const double kTolerance = 0.001;
const unsigned kProgressField = 0x80000;

enum Layer {
    Boundary = 1,
    TurnPoints = 2,
    CurvePoints = 3,
    Notches = 4,
    GradeReference = 5,
    MirrorLine = 6,
    GrainLine = 7,
    InternalLines = 8,
    DrillHoles = 13,
    SewLines = 14,
    Annotation = 15,
    BoundaryCurve = 84,
    InternalCurve = 85,
    CutOutCurve = 86,
    SewCurve = 87,
    Ignored = 100
};

bool isNotchLayer(int layer)
{
    return layer == Notches;
}

// Filter for placeLooseNotches that turns no polyline down.
bool anyPolyline(Polyline const&)
{
    return true;
}

// What a point of layer 2, 3 or 4 makes of a vertex it lies on at the block's end: a turn
// or curve point marker never takes a notch's place.
void placeLeftPoint(Point& vertex, Point const& point)
{
    // A notch overwrites whatever the vertex was, so it wins whether it comes before or after a
    // marker. Between a turn and a curve marker the later one wins.
    if (point.layer == Notches)
        copyNotch(vertex, point);
    else if (vertex.type == Point::Notch)
        return;
    else if (point.layer == CurvePoints)
        vertex.type = Point::CurvePoint;
    else if (point.layer == TurnPoints)
        vertex.type = Point::TurnPoint;
}

// A point with tag 5 reached by rule 5 gets its flag set; reached by rule 7 it becomes tag 7 and
// its flag stays as it was.
void takeRule(Point& point, Point const& info, double tolerance)
{
    if (!isSamePos(point, info, tolerance))
        return;
    if (point.tag != info.tag)
        point.tag = info.tag;
    else
        point.flag = true;
}

// Files the block's texts in the piece; answers the size the block names, "0" when none.
std::string dealText(Block const& block, PattDxfPiece& piece)
{
    static const QRegularExpression colon(QStringLiteral(":"));
    std::string size = "0";
    for (Text const& text : block.texts) {
        QorText made = pieceText(text);
        QStringList parts = made.text.split(colon);
        // Exactly one colon makes a field: on layers 1 to 3 "Size: 38" sets the size to "38" and
        // "Style: A" goes to infoTexts, while "Note: a: b" splits into three parts and goes to
        // texts. When several texts name a size, the last one counts.
        if (text.layer >= 1 && text.layer <= 3 && parts.size() == 2) {
            if (parts[0].toUpper() == QLatin1String("SIZE"))
                size = parts[1].trimmed().toLatin1().toStdString();
            else
                piece.infoTexts.append(made);
            continue;
        }
        piece.texts.append(made);
    }
    return size;
}

bool namesPiece(Text const& text)
{
    return QString::fromLatin1(text.value.c_str()).contains(QLatin1String("Piece Name"), Qt::CaseInsensitive);
}

} // namespace

// Scans the lists in full. onNewText applies the same takeRule through BlockPositions, so a change
// to which points a rule reaches belongs in both.
void GradingNestInfo(std::list<Polyline>* polylines, std::list<Line>* lines, VertexList* keptPoints,
                     VertexList* points, Point info, double tolerance, int)
{
    if (polylines)
        for (Polyline& polyline : *polylines)
            for (Point& vertex : polyline.vertices)
                takeRule(vertex, info, tolerance);
    if (lines)
        for (Line& line : *lines) {
            takeRule(line.start, info, tolerance);
            takeRule(line.end, info, tolerance);
        }
    if (points)
        for (Point& point : *points)
            takeRule(point, info, tolerance);
    if (keptPoints)
        for (Point& point : *keptPoints)
            takeRule(point, info, tolerance);
}

bool compareBlockByPieceName(Block const& a, Block const& b)
{
    auto first = std::find_if(a.texts.begin(), a.texts.end(), namesPiece);
    auto second = std::find_if(b.texts.begin(), b.texts.end(), namesPiece);
    // A block without a naming text matches no other, not even another such block, so
    // sortBlocksByPieceName leaves it a group of its own.
    return first != a.texts.end() && second != b.texts.end() && first->value == second->value;
}

// Each round moves the first remaining block over and then all that match it: A1 B1 A2 B2 becomes
// A1 A2 B1 B2. With many different names the comparisons grow with the square of the block count.
void sortBlocksByPieceName(std::list<Block>& blocks)
{
    std::list<Block> sorted;
    while (!blocks.empty()) {
        sorted.splice(sorted.end(), blocks, blocks.begin());
        // Stays valid while others are appended, because splice relinks list nodes without copying
        // them.
        Block const& lead = sorted.back();
        for (auto block = blocks.begin(); block != blocks.end();) {
            // Taken before the splice, after which block belongs to sorted and its successor is no
            // longer one of blocks.
            auto next = std::next(block);
            if (compareBlockByPieceName(lead, *block))
                sorted.splice(sorted.end(), blocks, block);
            block = next;
        }
    }
    blocks.swap(sorted);
}

// The vertices, line ends, points and kept points of the open block on a grid of cells
// twice the tolerance wide, so that a rule text finds the entities at its position among
// the nine cells about it. Brought up to date at each rule text: the text reaches the
// entities drawn before it, as a scan of the block's lists would.
class AAMAProcessor::BlockPositions
{
public:
    // Starts over when the block is another than the one indexed.
    void follow(std::list<Polyline>* polylines, std::list<Line>* lines, VertexList* points,
                VertexList* keptPoints, double tolerance)
    {
        // A block is recognised by the addresses of its lists. A later block could get the same
        // addresses, which is why onEndBlock resets the index as well.
        if (polylines != m_polylines || lines != m_lines || points != m_points || keptPoints != m_keptPoints) {
            *this = BlockPositions();
            m_polylines = polylines;
            m_lines = lines;
            m_points = points;
            m_keptPoints = keptPoints;
            // With a tolerance of 0.001 a cell is 0.002 wide, so a point within the tolerance lies
            // in the same cell or one next to it. The lower bound keeps the width above zero.
            m_cell = std::max(2.0 * tolerance, 1e-9);
        }
        if (m_polylines) {
            // The last polyline seen may have grown since the previous rule text, so its new
            // vertices are filed before any newer polyline. Earlier polylines are not looked at
            // again.
            if (m_polyline.any)
                addNew(m_polyline.last->vertices, m_vertex, [this](Point& vertex) { add(vertex); });
            addNew(*m_polylines, m_polyline, [this](Polyline& polyline) {
                // The old tail is an iterator into another polyline's vertices and must not be
                // carried over.
                m_vertex = Tail<VertexList>();
                addNew(polyline.vertices, m_vertex, [this](Point& vertex) { add(vertex); });
            });
        }
        if (m_lines)
            addNew(*m_lines, m_line, [this](Line& line) {
                add(line.start);
                add(line.end);
            });
        if (m_points)
            addNew(*m_points, m_point, [this](Point& point) { add(point); });
        if (m_keptPoints)
            addNew(*m_keptPoints, m_kept, [this](Point& point) { add(point); });
    }

    // Every entity within the nine cells about the position.
    template <typename Visit>
    void near(Point const& at, Visit visit) const
    {
        // Yields candidates, not matches: a cell next door also holds points beyond the tolerance,
        // so the visitor has to test the position itself, as takeRule does.
        long long const x = gridCell(at.x, m_cell), y = gridCell(at.y, m_cell);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy) {
                auto found = m_cells.find(std::make_pair(x + dx, y + dy));
                if (found != m_cells.end())
                    for (Point* point : found->second)
                        visit(*point);
            }
    }

private:
    template <typename List>
    struct Tail
    {
        // Remembers the last element visited rather than the end, so that std::next finds whatever
        // was appended later. It is meaningless until any is set, and that element must not be
        // erased meanwhile.
        typename List::iterator last;
        bool any = false;
    };

    // Visits what was appended to the list since the last visit.
    template <typename List, typename Visit>
    static void addNew(List& list, Tail<List>& tail, Visit visit)
    {
        for (auto next = tail.any ? std::next(tail.last) : list.begin(); next != list.end(); ++next) {
            visit(*next);
            tail.last = next;
            tail.any = true;
        }
    }

    // Stores the address of the point under the cell of its present position, so an indexed point
    // must not be moved, erased or given new coordinates before the index is reset.
    void add(Point& point) { m_cells[std::make_pair(gridCell(point.x, m_cell), gridCell(point.y, m_cell))].push_back(&point); }

    struct CellHash
    {
        std::size_t operator()(std::pair<long long, long long> const& c) const
        {
            // Two cells with the same hash do no harm beyond time, since the map still compares
            // the pairs.
            return std::hash<long long>()(c.first * 73856093LL ^ c.second * 19349663LL);
        }
    };

    std::list<Polyline>* m_polylines = nullptr;
    std::list<Line>* m_lines = nullptr;
    VertexList* m_points = nullptr;
    VertexList* m_keptPoints = nullptr;
    double m_cell = 1.0;
    Tail<std::list<Polyline>> m_polyline;
    Tail<VertexList> m_vertex;
    Tail<std::list<Line>> m_line;
    Tail<VertexList> m_point;
    Tail<VertexList> m_kept;
    std::unordered_map<std::pair<long long, long long>, std::vector<Point*>, CellHash> m_cells;
};

AAMAProcessor::AAMAProcessor()
    : GradedDXFProcessor(kOptionsKey, kTolerance), m_scale(1.0), m_positions(new BlockPositions)
{
}

AAMAProcessor::~AAMAProcessor() {}

bool AAMAProcessor::initProcessing(QIODevice&, QString const& fileName)
{
    m_scale = takeOptions(fileName);
    // In file units, from the constructor's value: a second call gives the same tolerance.
    m_tolerance = kTolerance / m_factor;
    return true;
}

void AAMAProcessor::factorChanged()
{
    // For a factor of 2.54, centimetres per file unit, this gives 0.001 / 2.54, about 0.00039
    // units.
    m_tolerance = kTolerance / m_factor;
}

void AAMAProcessor::onEndBlock(ParseState const& state)
{
    if (m_points && !m_points->empty()) {
        for (Polyline& polyline : *m_polylines)
            for (Point& vertex : polyline.vertices)
                for (Point const& point : *m_points)
                    if (isSamePos(vertex, point, m_tolerance))
                        placeLeftPoint(vertex, point);
        for (Line& line : *m_lines)
            for (Point const& point : *m_points) {
                // Only notches pass to line ends; turn and curve markers change polyline vertices
                // alone.
                if (point.layer != Notches)
                    continue;
                if (isSamePos(line.start, point, m_tolerance))
                    copyNotch(line.start, point);
                if (isSamePos(line.end, point, m_tolerance))
                    copyNotch(line.end, point);
            }
        // Comes after the exact matches above, so vertices and line ends at a notch's position
        // have already taken it.
        placeLooseNotches(isNotchLayer, anyPolyline);
    }
    // The waiting points are settled before the base ends the block, and the index goes last
    // because its pointers must not outlive the block's entities.
    GradedDXFProcessor::onEndBlock(state);
    *m_positions = BlockPositions();
}

void AAMAProcessor::onNewPoint(ParseState const& state)
{
    // A point outside any block has no block to go to.
    if (!m_points)
        return;
    AbstractDXFProcessor::onNewPoint(state);
    // Relies on the base having just appended the new point to m_points.
    auto point = std::prev(m_points->end());
    switch (state.layer) {
    case TurnPoints:
    case CurvePoints:
    case Notches: {
        // Before the first polyline the point waits for the block's end.
        if (!m_polylines || m_polylines->empty())
            return;
        // Only the latest polyline is tried here. A point that meets none of its vertices stays in
        // m_points, and onEndBlock compares it with every polyline.
        Polyline& polyline = m_polylines->back();
        if (polyline.vertices.empty())
            return;
        bool found = false;
        // Does not stop at the first hit, since a contour can pass the same position twice, for
        // instance where it closes.
        for (Point& vertex : polyline.vertices) {
            if (!isSamePos(vertex, *point, m_tolerance))
                continue;
            found = true;
            if (state.layer == Notches) {
                // A notch without a value keeps the angle its point gives (code 50).
                copyNotch(vertex, *point);
                if (point->attr1 == kInfinity || !std::isfinite(point->notchAngle))
                    vertex.notchAngle = 720.0;
            } else if (vertex.type != Point::Notch) {
                // As in placeLeftPoint, a marker does not replace a notch.
                vertex.type = state.layer == TurnPoints ? Point::TurnPoint : Point::CurvePoint;
            }
        }
        // Erasing is harmless to m_positions because the point was added in this same call, before
        // any rule text could index it.
        if (found)
            m_points->erase(point);
        return;
    }
    case InternalLines:
    case DrillHoles:
        // A point that keepPoint declines stays in m_points.
        if (keepPoint(*point, state.layer, state.layer == DrillHoles))
            m_points->erase(point);
        return;
    default:
        // Points of other layers are dropped at once, so of those passing through here only layers
        // 2, 3, 4, 8 and 13 can remain in m_points.
        m_points->erase(point);
        return;
    }
}

void AAMAProcessor::onNewText(ParseState const& state)
{
    if (state.layer == Annotation)
        return;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString value = QString::fromLatin1(state.text.c_str());
    QStringList parts = value.split(blanks);
    bool isRule = false;
    int rule = 0;
    // "# 12" and "#12" both give rule 12, the first through the split, the second through the
    // branch below. They differ on bad numbers: "# x" still counts as a rule text, with number 0,
    // whereas "#x" is passed on as an ordinary text.
    if (parts.size() >= 2 && parts[0] == QLatin1String("#")) {
        isRule = true;
        bool ok = false;
        rule = parts[1].toInt(&ok, 10);
        if (!ok)
            rule = 0;
    } else if (value.startsWith(QLatin1Char('#'))) {
        rule = value.mid(1).toInt(&isRule, 10);
    }
    if (!isRule) {
        AbstractDXFProcessor::onNewText(state);
        return;
    }
    Point info;
    info.tag = rule;
    info.notchAngle = 0.0;
    info.x = state.x;
    info.y = state.y;
    if (m_points && m_lines && m_keptPoints) {
        // follow has to precede near, otherwise entities drawn since the last rule text would be
        // absent from the grid. Outside a block a rule text has no effect.
        m_positions->follow(m_polylines, m_lines, m_points, m_keptPoints, m_tolerance);
        m_positions->near(info, [&](Point& point) { takeRule(point, info, m_tolerance); });
    }
}

bool AAMAProcessor::buildDocument(Document* target)
{
    DocumentPat* document = dynamic_cast<DocumentPat*>(target);
    if (!document)
        return false;
    GetInfoBox()->setIntValue(kProgressField, 5);
    PattDXFMaths maths(ImpExpDxf);

    // The rule table: the file the drawing names, else the drawing's own sizes.
    RuleTable rules;
    std::string ruleFile;
    bool const fromFile = loadRuleTable(maths, m_sections, m_fileName, rules, ruleFile);
    settleUnit(maths, rules, fromFile);
    bool sortBlocks = false;
    // Blocks are regrouped only when the drawing has a grading rule table entry but loadRuleTable
    // left no file name.
    if (ruleFile.empty()) {
        std::string gradingTable;
        maths.extractVariable("GRADING RULE TABLE", m_sections, gradingTable);
        sortBlocks = !gradingTable.empty();
    }

    // Must happen before takeBlocks, which hands the blocks over to become pieces.
    if (sortBlocks)
        for (Section& section : m_sections)
            sortBlocksByPieceName(section.blocks);
    GradedPieces pieces(maths, rules, fromFile);
    pieces.expect(blockCount());
    takeBlocks(maths, [&](Block& block) {
        PattDxfPiece piece;
        std::string size = dealText(block, piece);
        readLayers(block, piece, GrainDirection::FromStart);
        piece.pieceName = block.name;
        piece.sizeName = size;
        // Kept points replace whatever internalPoints held; without any, the list is left as it
        // was.
        if (!block.keptPoints.empty())
            piece.internalPoints = std::move(block.keptPoints);
        // A block without a boundary makes no piece, so its texts and inner lines are dropped with
        // it.
        if (!piece.boundary.empty())
            pieces.add(std::move(piece));
    });
    return pieces.build(*document, m_codec, m_options, m_factor, m_options.points(),
                        tr("Could not import, because the file contains no valid piece."),
                        tr("Some piece could not import grading."));
}

} // namespace Import
} // namespace QorSystem
