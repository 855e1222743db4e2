/*
 * Turns DXF entities with TIIP codes into graded pieces. While a block is read, the handlers
 * translate codes to layers, drop repeated vertices and enter the block's points in a grid, where
 * rule texts look up the points they grade. At the block's end, marker points pass their notch or
 * curve type to what they lie on. buildDocument then makes a piece of each block that has a
 * boundary and leaves the building to GradedPieces. The grid holds bare pointers into the open
 * block's lists, so it is emptied at both ends of a block.
 */
#include "TIIP/TIIPProcessor.h"

#include "ReaderOptions.h"
#include "GradedDXFImport.h"
#include "PattDXFMaths.h"
#include "TIIP/PointGrid.h"

#include <QorCore/InfoBox.h>
#include <QorCore/QorApplication.h>
#include <QorImpExp/RuleTable.h>
#include <Shapebase/DocumentPat.h>

#include <QRegularExpression>
#include <QStringList>
#include <QTextCodec>

#include <boost/tokenizer.hpp>

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace QorSystem {
namespace Import {

char const* const TIIPProcessor::kOptionsKey = "tiip_import_options";

namespace {

// Every position comparison of the parse, in file units.
const double kTolerance = 0.001;
// Two vertices in a row closer than this are one.
const double kSameVertex = 1e-12;
const unsigned kProgressField = 0x80000;

// The internal layer of each first code from 1 to 11.
const short kLayerTable[11] = {1, 14, 7, 6, 3, 11, 5, 3, 3, 3, 3};

enum MarkerLayer { CurveMarkers = 3, NotchMarkers = 4 };

// Asked of a line's first code but of a vertex's second code.
bool isSinglePointCode(short code)
{
    return code >= 9 && code <= 11;
}

// The answer has four entries whatever the text holds, so callers index it without a check.
std::vector<short> codesOf(ParseState const& state)
{
    std::vector<short> codes(4, 0);
    parseTIIPCode(state.code, codes);
    return codes;
}

// A point of the block's single points at a line's end: layer 0, nothing else set.
Point singlePoint(double x, double y)
{
    Point point;
    point.notchAngle = 0.0;
    point.x = x;
    point.y = y;
    return point;
}

// Only the notch values and the type are copied; the target keeps its own position, layer and
// rule.
void takeNotch(Point& point, Point const& marker)
{
    point.attr1 = marker.attr1;
    point.notchAngle = marker.notchAngle;
    point.attr3 = marker.attr3;
    point.attrFlag = marker.attrFlag;
    point.type = Point::Notch;
}

// The first text with a rule number sets the tag, and a second one with the same number sets the
// flag. Two texts "# 5" at one place thus leave tag 5 with the flag set.
void takeRule(Point& point, int rule)
{
    if (point.tag == rule)
        point.flag = true;
    else
        point.tag = rule;
}

// Whether the text is a rule text: its first blank-separated word "#", then the rule (0 when
// the second word is no number).
bool isRuleText(QString const& text, int& rule)
{
    // "# 12 A" gives rule 12 and "# x" gives rule 0, but "#12" is an ordinary text, because no
    // blank follows the sign.
    int const length = text.size();
    if (length < 2 || text[0] != QLatin1Char('#') || !text[1].isSpace())
        return false;
    int start = 1;
    while (start < length && text[start].isSpace())
        ++start;
    int end = start;
    while (end < length && !text[end].isSpace())
        ++end;
    bool ok = false;
    rule = text.mid(start, end - start).toInt(&ok, 10);
    if (!ok)
        rule = 0;
    return true;
}

// Encoded by the application's compatibility codec, Latin-1 without one; up to a zero byte.
std::string compatEncoded(QString const& text)
{
    QTextCodec* codec = QorApplication::instance()->codecForCompat();
    QByteArray bytes = codec ? codec->fromUnicode(text) : text.toLatin1();
    return std::string(bytes.constData());
}

} // namespace

void parseTIIPCode(std::string const& text, std::vector<short>& codes)
{
    typedef boost::tokenizer<boost::char_separator<char>> Tokenizer;
    // Empty items are kept so that each code holds its position: ",2" reads as 0, 2, 0, 0. Without
    // them the 2 would move up to the first code.
    static const boost::char_separator<char> comma(",", "", boost::keep_empty_tokens);
    codes.assign(4, 0);
    Tokenizer tokens(text, comma);
    std::size_t index = 0;
    for (auto token = tokens.begin(); token != tokens.end() && index < codes.size(); ++token, ++index) {
        long value = token->empty() ? 0 : std::strtol(token->c_str(), nullptr, 10);
        // Narrowed to its low 16 bits, read as a signed value.
        codes[index] = static_cast<short>(static_cast<std::uint16_t>(value));
    }
}

int tiipLayer(short code, int dxfLayer)
{
    // Narrowing can make a code negative, so this test also keeps the table index below from going
    // under 0. Code 2 reads entry 1, layer 14.
    if (code < 1)
        return dxfLayer;
    return code <= 11 ? kLayerTable[code - 1] : 0;
}

std::string dealText(Block const& block, PattDxfPiece& piece)
{
    static const QRegularExpression colon(QStringLiteral(":"));
    std::string size = "0";
    for (Text const& text : block.texts) {
        QorText made = pieceText(text);
        if (text.layer < 1 || text.layer > 3) {
            piece.texts.append(made);
            continue;
        }
        QStringList parts = made.text.split(colon);
        // "SIZE: 38" has two parts, while "COMMENT: a:b" has three and is dropped.
        if (parts.size() != 2)
            continue;
        QString const label = parts[0].toUpper();
        if (label == QLatin1String("SIZE")) {
            // Where several texts name a size, the last one counts. The size text itself goes into
            // neither list of the piece.
            size = compatEncoded(parts[1].trimmed());
        } else if (label == QLatin1String("COMMENT")) {
            made.text = parts[1].trimmed();
            piece.texts.append(made);
        } else {
            if (label == QLatin1String("PIECE"))
                made.text.replace(0, 6, QStringLiteral("PIECE NAME:"));
            piece.infoTexts.append(made);
        }
    }
    return size;
}

TIIPProcessor::TIIPProcessor()
    : GradedDXFProcessor(kOptionsKey, kTolerance), m_scale(1.0), m_places(new PointGrid(kTolerance))
{
}

TIIPProcessor::~TIIPProcessor() {}

bool TIIPProcessor::initProcessing(QIODevice&, QString const& fileName)
{
    m_scale = takeOptions(fileName);
    return true;
}

void TIIPProcessor::onBeginBlock(ParseState const& state)
{
    GradedDXFProcessor::onBeginBlock(state);
    m_places->clear();
}

void TIIPProcessor::place(VertexList* points)
{
    if (points && !points->empty())
        m_places->add(&points->back());
}

bool TIIPProcessor::keepSinglePoint(Point const& point, int layer)
{
    if (!keepPoint(point, layer, false))
        return false;
    place(m_keptPoints);
    return true;
}

void TIIPProcessor::onNewPoint(ParseState const& state)
{
    // The base class may add no point. Entering the last one regardless would put an older point
    // in the grid twice, and a single rule text would then reach it twice and set its flag through
    // takeRule.
    std::size_t const before = m_points ? m_points->size() : 0;
    AbstractDXFProcessor::onNewPoint(state);
    if (m_points && m_points->size() > before)
        place(m_points);
}

void TIIPProcessor::onBeginPolyline(ParseState const& state)
{
    AbstractDXFProcessor::onBeginPolyline(state);
    if (m_polylines && m_vertices)
        m_polylines->back().layer = tiipLayer(codesOf(state)[0], state.layer);
}

void TIIPProcessor::onNewVertex(ParseState const& state)
{
    if (!m_vertices)
        return;
    std::vector<short> const codes = codesOf(state);
    Point vertex;
    vertex.notchAngle = 0.0;
    vertex.layer = tiipLayer(codes[0], state.layer);
    vertex.x = state.x;
    vertex.y = state.y;
    // The second code counts only when the first is at least 1. "1,2" gives a curve point on layer
    // 1; "1,9" gives a plain vertex there and a single point at the same place.
    if (codes[0] >= 1) {
        if (codes[1] == 2) {
            vertex.type = Point::CurvePoint;
            vertex.attr1 = state.curveValues[0];
            vertex.notchAngle = state.curveValues[1];
            vertex.attr3 = state.curveValues[2];
        } else if (isSinglePointCode(codes[1]) && !keepSinglePoint(vertex, vertex.layer)) {
            return; // outside a block
        }
    }
    // This comes after the single point is kept, so a repeated vertex is dropped but its single
    // point stays.
    if (!m_vertices->empty() && isSamePos(m_vertices->back(), vertex, kSameVertex))
        return;
    appendVertex(std::move(vertex));
    place(m_vertices);
}

void TIIPProcessor::onNewLine(ParseState const& state)
{
    if (!m_lines)
        return;
    short const code = codesOf(state)[0];
    // Both ends of such a line become single points, and the line itself is still added below if
    // it has a length.
    if (isSinglePointCode(code)) {
        if (!keepSinglePoint(singlePoint(state.x, state.y), 0))
            return;
        keepSinglePoint(singlePoint(state.x2, state.y2), 0);
    }
    Point const start = singlePoint(state.x, state.y);
    if (isSamePos(start, singlePoint(state.x2, state.y2), kSameVertex)) {
        // No line: a point of the piece.
        keepSinglePoint(start, 0);
        return;
    }
    AbstractDXFProcessor::onNewLine(state);
    // The base call has to come first, since back() must be the new line. Its two ends go into the
    // grid so that rule texts find them as they find vertices.
    Line& line = m_lines->back();
    line.layer = tiipLayer(code, state.layer);
    m_places->add(&line.start);
    m_places->add(&line.end);
}

void TIIPProcessor::onNewText(ParseState const& state)
{
    int rule = 0;
    // A rule text is used up here and does not reach the base class. It finds only points that
    // were read before it.
    if (!isRuleText(QString::fromLatin1(state.text.c_str()), rule)) {
        AbstractDXFProcessor::onNewText(state);
        return;
    }
    Point place;
    place.x = state.x;
    place.y = state.y;
    // Every vertex, line end, point and single point of the block at the text's place.
    for (Point* point : m_places->near(place))
        takeRule(*point, rule);
}

// The POINTs of layers 3 and 4 mark the vertices and line ends they lie on, in their order; a
// marker that marked something has done its work and leaves the block's points, so that only
// the others become drill holes.
void TIIPProcessor::onEndBlock(ParseState const& state)
{
    if (m_points && m_polylines && !m_points->empty()) {
        PointGrid markers(m_tolerance);
        std::vector<VertexList::iterator> byIndex;
        for (auto point = m_points->begin(); point != m_points->end(); ++point) {
            // Markers and iterators are added in step, so that index n from nearIndexes is the
            // marker at byIndex[n].
            markers.add(&*point);
            byIndex.push_back(point);
        }
        // Markers are erased only after all targets were visited, because one marker can lie on
        // several, such as vertices of two polylines. Erasing earlier would also leave dead
        // pointers in the grid.
        std::vector<bool> used(byIndex.size(), false);
        auto mark = [&](Point& target, bool onLine) {
            for (std::size_t index : markers.nearIndexes(target)) {
                Point const& marker = *byIndex[index];
                if (marker.layer == NotchMarkers)
                    takeNotch(target, marker);
                else if (marker.layer == CurveMarkers && !onLine)
                    target.type = Point::CurvePoint; // over a notch marked before it too
                else
                    continue;
                used[index] = true;
            }
        };
        for (Polyline& polyline : *m_polylines)
            for (Point& vertex : polyline.vertices)
                mark(vertex, false);
        for (Line& line : *m_lines) {
            mark(line.start, true);
            mark(line.end, true);
        }
        for (std::size_t index = 0; index < byIndex.size(); ++index)
            if (used[index])
                m_points->erase(byIndex[index]);
    }
    // The grid may still point at markers erased just above, so it is emptied before anything else
    // can look there.
    m_places->clear();
    GradedDXFProcessor::onEndBlock(state);
}

bool TIIPProcessor::buildDocument(Document* target)
{
    DocumentPat* document = dynamic_cast<DocumentPat*>(target);
    // This also turns away a null target, since the cast then gives null.
    if (!document)
        return false;
    GetInfoBox()->setIntValue(kProgressField, 5);
    PattDXFMaths maths(ImpExpDxf);

    // The rule table: the file the drawing names, else the drawing's own sizes.
    RuleTable rules;
    std::string ruleFile;
    bool const fromFile = loadRuleTable(maths, m_sections, m_fileName, rules, ruleFile);
    settleUnit(maths, rules, fromFile);

    GradedPieces pieces(maths, rules, fromFile);
    pieces.expect(blockCount());
    takeBlocks(maths, [&](Block& block) {
        PattDxfPiece piece;
        std::string size = dealText(block, piece);
        readLayers(block, piece, GrainDirection::FromEnd);
        piece.pieceName = block.name;
        piece.sizeName = size;
        // The assignment replaces the whole list, so the drill holes have to be appended after it.
        piece.internalPoints = std::move(block.keptPoints);
        // The points that marked nothing are drill holes.
        for (Point& point : block.points) {
            point.type = Point::DrillHole;
            piece.internalPoints.push_back(point);
        }
        // A block without a boundary is left out together with the texts and points gathered for
        // it.
        if (!piece.boundary.empty())
            pieces.add(std::move(piece));
    });
    return pieces.build(*document, m_codec, m_options, m_factor, true,
                        tr("Could not import, because the file contains no valid piece."),
                        tr("Some piece could not import grading."));
}

} // namespace Import
} // namespace QorSystem
