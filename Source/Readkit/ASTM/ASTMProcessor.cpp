/*
 * Turns a DXF drawing on ASTM layers into graded pattern pieces. During the parse the handlers
 * gather a block's polylines, lines, points and texts; curve points and grade rules go onto
 * vertices already read, while notches wait for onEndBlock, when the block's geometry is complete.
 * buildDocument then loads the rule table, settles the unit and the tolerance, and lets takeBlocks
 * run validateBlock, which swaps polylines for their validation curves, and dealText and dealLine,
 * which fill a piece. Markers find their vertices by position, so tolerance and coordinates must
 * share one unit.
 */
#include "ASTM/ASTMProcessor.h"

#include "ReaderOptions.h"
#include "GradedDXFImport.h"
#include "PattDXFMaths.h"

#include <QorCore/InfoBox.h>
#include <QorImpExp/ImportWarning.h>
#include <QorImpExp/RuleTable.h>
#include <Shapebase/DocumentPat.h>

#include <QApplication>
#include <QCursor>
#include <QRegularExpression>
#include <QStringList>
#include <QTextCodec>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <utility>

namespace QorSystem {
namespace Import {

char const* const ASTMProcessor::kOptionsKey = "astm_import_options";

namespace {

// Every position comparison of the parse, in file units.
const double kTolerance = 0.0001;
const unsigned kProgressField = 0x80000;

// Layer numbers as the drawing uses them. The notch layers 4 and 80 to 83 have no names here, as
// isNotch tests the numbers. The four validation curve layers must stay consecutive, because
// isValidLine tests them as one range from 84 to 87.
enum Layer {
    Boundary = 1,
    TurnPoints = 2,
    CurvePoints = 3,
    GradeReference = 5,
    MirrorLine = 6,
    GrainLine = 7,
    InternalLines = 8,
    CutOuts = 11,
    DrillHoles = 13,
    SewLines = 14,
    Annotation = 15,
    BoundaryCurve = 84,
    InternalCurve = 85,
    CutOutCurve = 86,
    SewCurve = 87,
    Ignored = 100
};

bool isNotch(int layer)
{
    return layer == 4 || (layer >= 80 && layer <= 83);
}

// A quality validation curve.
bool isValidLine(Polyline const& polyline)
{
    return polyline.layer >= BoundaryCurve && polyline.layer <= SewCurve;
}

// The vertices of a polyline that is no validation curve take the block's markers.
bool takesMarkers(Polyline const& polyline)
{
    return !isValidLine(polyline);
}

// Makes notches of the vertices and line ends on `layer` at the notch's position.
bool dealNotch(std::list<Polyline>* polylines, std::list<Line>* lines, Point const& notch, int layer,
               double tolerance)
{
    bool marked = false;
    // Goes on after the first match, so a polyline that starts and ends at the same position gets
    // the notch on both vertices.
    auto mark = [&](Point& point) {
        if (isSamePos(point, notch, tolerance)) {
            copyNotch(point, notch);
            marked = true;
        }
    };
    if (polylines)
        for (Polyline& polyline : *polylines)
            if (polyline.layer == layer)
                std::for_each(polyline.vertices.begin(), polyline.vertices.end(), mark);
    if (lines)
        for (Line& line : *lines)
            if (line.layer == layer) {
                mark(line.start);
                mark(line.end);
            }
    return marked;
}

// The first identifier at a position sets the point's rule number; the same number arriving again
// sets the flag instead. From tag 0, a "# 5" gives tag 5, a second "# 5" sets the flag, and a
// later "# 7" changes the tag to 7 and leaves the flag as it is.
void takeRule(Point& point, Point const& identifier, double tolerance)
{
    if (!isSamePos(point, identifier, tolerance))
        return;
    if (point.tag == identifier.tag)
        point.flag = true;
    else
        point.tag = identifier.tag;
}

// Hands the identifier's grade rule to the last polyline's vertices, the last line's ends,
// the points and the kept points at its position, whatever their layer.
void dealGradeRuleIdentifier(std::list<Polyline>* polylines, std::list<Line>* lines, VertexList* keptPoints,
                             VertexList* points, Point const& identifier, double tolerance)
{
    // Of the polylines and lines just the latest one is searched, so a "# n" text has to come
    // after the entity it grades and before the next one of that kind.
    if (polylines && !polylines->empty())
        for (Point& vertex : polylines->back().vertices)
            takeRule(vertex, identifier, tolerance);
    if (lines && !lines->empty()) {
        takeRule(lines->back().start, identifier, tolerance);
        takeRule(lines->back().end, identifier, tolerance);
    }
    if (points)
        for (Point& point : *points)
            takeRule(point, identifier, tolerance);
    if (keptPoints)
        for (Point& point : *keptPoints)
            takeRule(point, identifier, tolerance);
}

// For example 84 becomes 1 and 87 becomes 14; a layer that is no validation layer comes back as it
// is.
int validatedLayer(int layer)
{
    switch (layer) {
    case BoundaryCurve: return Boundary;
    case InternalCurve: return InternalLines;
    case CutOutCurve: return CutOuts;
    case SewCurve: return SewLines;
    default: return layer;
    }
}

// Works on the raw bytes, so that the result keeps the encoding of the file.
std::string trimmedBytes(std::string const& text)
{
    return QByteArray::fromStdString(text).trimmed().toStdString();
}

// The curve takes the data of the polyline's vertices it passes through. A grade rule that
// a "# n" text gave the curve itself stays where the polyline's vertex has none. False, the
// curve unchanged, when the curve misses a vertex of the polyline (a coarser curve).
bool transferVertices(Polyline const& polyline, Polyline& curve, double tolerance)
{
    VertexList const before = curve.vertices;
    // The work is done on a copy, because a curve that turns out to miss a vertex has to come back
    // untouched.
    Polyline refined = curve;
    if (!PattDXFMaths::qualityValidationCurve(polyline, refined, tolerance))
        return false;
    curve = refined;
    // Walks the old vertices in step with the new ones, which relies on qualityValidationCurve
    // keeping the number and order of the curve's vertices.
    auto own = before.begin();
    for (Point& vertex : curve.vertices) {
        if (vertex.tag == 0 && own->tag != 0) {
            vertex.tag = own->tag;
            vertex.flag = own->flag;
        }
        ++own;
    }
    return true;
}

} // namespace

std::vector<Polyline> G_QualityValidationCurve(std::vector<Polyline> base, std::vector<Polyline> curves,
                                               double tolerance)
{
    // Nothing to inherit from: the curves stand in for the base polylines and so must move to the
    // base layer, where dealLine picks them up; it skips validation layers.
    if (base.empty()) {
        for (Polyline& curve : curves)
            curve.layer = validatedLayer(curve.layer);
        return curves;
    }
    // With equal counts the pairing is by index; numbers and start positions play no part.
    if (base.size() == curves.size()) {
        for (std::size_t i = 0; i < base.size(); ++i) {
            // The curve runs on through the polyline's ends: they lose their turn or curve
            // mark, but a notch or a drill hole stays what it is.
            Polyline reference = base[i];
            if (!reference.vertices.empty())
                for (Point* end : {&reference.vertices.front(), &reference.vertices.back()})
                    if (end->type != Point::Notch && end->type != Point::DrillHole)
                        end->type = Point::PlainPoint;
            // A curve that misses a vertex of its polyline leaves the polyline as it is.
            if (!transferVertices(reference, curves[i], tolerance))
                curves[i] = base[i];
        }
        return curves;
    }

    // When two curves share a number, the later one replaces the earlier. The map also yields the
    // curves in ascending number, which the choice among several candidates below depends on.
    std::map<int, Polyline> byNumber;
    for (Polyline const& curve : curves)
        byNumber[curve.number] = curve;
    std::vector<Polyline> result;
    // Number of the curve taken last. It grows as curves are taken from ambiguous starts, so that
    // polylines sharing a start position do not get the same curve twice in a row.
    int lastUsed = -1;
    for (Polyline const& polyline : base) {
        std::vector<int> candidates;
        if (!polyline.vertices.empty())
            for (auto const& entry : byNumber)
                if (!entry.second.vertices.empty()
                    && isSamePos(entry.second.vertices.front(), polyline.vertices.front(), tolerance))
                    candidates.push_back(entry.first);
        int chosen = -1;
        bool found = false;
        // A single curve at the start position is taken whatever its number is.
        if (candidates.size() == 1) {
            chosen = candidates.front();
            found = true;
        } else {
            // Takes the lowest number above both the last used curve and the polyline itself. With
            // polyline 4, last used 6 and candidates 3, 5 and 9, the numbers 3 and 5 are passed
            // over and 9 is chosen.
            for (int candidate : candidates)
                if (candidate > lastUsed && candidate > polyline.number) {
                    chosen = candidate;
                    found = true;
                    break;
                }
        }
        // A polyline without a fitting curve stays in the result, so that no base geometry is
        // lost; a curve that no polyline takes is left out.
        if (!found) {
            result.push_back(polyline);
            continue;
        }
        Polyline curve = byNumber[chosen];
        if (!transferVertices(polyline, curve, tolerance)) {
            result.push_back(polyline);
            continue;
        }
        result.push_back(curve);
        // Reached after a successful transfer, so a curve that missed a vertex does not count as
        // used.
        lastUsed = chosen;
    }
    return result;
}

void G_DeleteSamePointInLine(std::vector<Polyline>& polylines, double tolerance)
{
    for (Polyline& polyline : polylines) {
        if (polyline.vertices.empty())
            continue;
        Point previous = polyline.vertices.front();
        for (auto vertex = std::next(polyline.vertices.begin()); vertex != polyline.vertices.end();) {
            bool repeats = isSamePos(*vertex, previous, tolerance);
            // Compares with the vertex just before, even when that one was erased: at a tolerance
            // of 0.001, x positions 0, 0.0008 and 0.0016 shrink to the first. The copy is made
            // ahead of the erase, which invalidates the iterator.
            previous = *vertex;
            vertex = repeats ? polyline.vertices.erase(vertex) : std::next(vertex);
        }
    }
}

void validateBlock(Block& block, double tolerance)
{
    // The base layers with their validation layers, in the order the block gets them back.
    static const std::pair<int, int> kPairs[] = {
        {Boundary, BoundaryCurve}, {SewLines, SewCurve}, {InternalLines, InternalCurve}, {CutOuts, CutOutCurve}};
    // Reading a layer that has no polylines creates an empty list here, so each pair can be
    // handled without asking first.
    std::map<int, std::vector<Polyline>> byLayer;
    std::vector<Polyline> others;
    for (Polyline& polyline : block.polylines) {
        bool paired = std::any_of(std::begin(kPairs), std::end(kPairs), [&](std::pair<int, int> const& pair) {
            return polyline.layer == pair.first || polyline.layer == pair.second;
        });
        (paired ? byLayer[polyline.layer] : others).push_back(std::move(polyline));
    }
    // The polylines have been moved out, so their emptied shells must go before the result is
    // appended.
    block.polylines.clear();
    auto append = [&](std::vector<Polyline> polylines) {
        G_DeleteSamePointInLine(polylines, tolerance);
        std::move(polylines.begin(), polylines.end(), std::back_inserter(block.polylines));
    };
    for (auto const& pair : kPairs)
        append(G_QualityValidationCurve(byLayer[pair.first], byLayer[pair.second], tolerance));
    append(std::move(others));
}

// Goes through all the sections, so the last matching text wins. The text needs exactly one colon;
// the key is compared without regard to case, the value in capitals only.
void getTolerance(std::list<Section> const& sections, double& tolerance)
{
    static const QRegularExpression colon(QStringLiteral(":"));
    for (Section const& section : sections)
        for (Text const& text : section.texts) {
            QStringList parts = QString::fromLatin1(text.value.c_str()).split(colon);
            if (parts.size() != 2 || parts[0].trimmed().toUpper() != QLatin1String("UNITS"))
                continue;
            QString value = parts[1].trimmed();
            if (value == QLatin1String("METRIC"))
                tolerance = 0.001;
            else if (value == QLatin1String("ENGLISH") || value == QLatin1String("IMPERIAL"))
                tolerance = 1e-05;
        }
}

std::string dealText(PattDxfPiece& piece, Block const& block)
{
    static const QRegularExpression colon(QStringLiteral(":"));
    QListEx<QorText> infoTexts;
    QListEx<QorText> texts;
    std::string size = "0";
    for (Text const& text : block.texts) {
        QorText made = pieceText(text);
        QStringList parts = made.text.split(colon);
        // Attributes are texts on layers 1 to 3 that contain a colon. The others become texts of
        // the piece, colon or not.
        if (text.layer < 1 || text.layer > 3 || parts.size() < 2) {
            texts.append(made);
            continue;
        }
        // The key is put in capitals but not trimmed, so a blank before it counts; the fold key
        // below is therefore compared with its leading blank.
        QString const key = parts[0].toUpper();
        if (key == QLatin1String("SIZE")) {
            size = parts[1].trimmed().toLatin1().toStdString();
        } else if (key == QLatin1String("ROTATION")) {
            // Degrees in the file, radians in the piece: 90 becomes about 1.571. An unreadable
            // number reads as 0.
            piece.grainAngle = parts[1].toDouble() * 3.141592653589793 / 180.0;
        } else if (key == QLatin1String("FLIP")) {
            QString flip = parts[1].trimmed();
            if (flip == QLatin1String("X"))
                piece.symmetryType = 1;
            else if (flip == QLatin1String("Y"))
                piece.symmetryType = 2;
        } else if (key == QLatin1String("PIECE NAME")) {
            // The piece's own name: a drawing may number its blocks.
            piece.pieceName = trimmedBytes(text.value.substr(text.value.find(':') + 1));
        } else if (key != QLatin1String("TILT") && key != QLatin1String(" FOLD")) {
            // Attributes without a meaning of their own here are kept whole, key included, as
            // information texts; tilt and fold are dropped.
            infoTexts.append(made);
        }
    }
    // The information texts are set in any case, the piece's texts just when the block has some.
    piece.infoTexts = infoTexts;
    if (!texts.isEmpty())
        piece.texts = texts;
    return size;
}

bool dealLine(PattDxfPiece& piece, Block& block)
{
    PattDXFMaths maths(ImpExpDxf);
    // Lines go first and polylines second, so a boundary drawn as single lines is already in the
    // piece when isOverLine compares internal lines with it.
    for (Line const& line : block.lines) {
        switch (line.layer) {
        case GradeReference:
            // The piece holds one grade reference line; with several in the block the last one
            // stays.
            piece.gradeReferenceLine = line;
            break;
        case MirrorLine:
            piece.mirrorLine = line;
            break;
        case GrainLine:
        case BoundaryCurve:
        case InternalCurve:
        case CutOutCurve:
        case SewCurve:
        case Ignored:
            break;
        case Boundary:
            fileInOrder(piece.boundary, twoPointPolyline(line));
            break;
        case SewLines:
            fileInOrder(piece.sewLines, twoPointPolyline(line));
            break;
        // Whatever layer is not named above, the internal and cut-out layers among them, ends up
        // as an internal line.
        default:
            fileInOrder(piece.internalLines, twoPointPolyline(line));
            break;
        }
    }
    for (Polyline& polyline : block.polylines) {
        switch (polyline.layer) {
        case GradeReference:
        case GrainLine:
        case BoundaryCurve:
        case InternalCurve:
        case CutOutCurve:
        case SewCurve:
        case Ignored:
            break;
        case Boundary:
            fileInOrder(piece.boundary, std::move(polyline));
            break;
        case SewLines:
            fileInOrder(piece.sewLines, closedIfFlagged(std::move(polyline)));
            break;
        case InternalLines:
            // An internal line that runs over the boundary is left out. The test sees just what
            // has been filed so far, so boundary polylines have to stand ahead of those of layer
            // 8, which is the order validateBlock gives.
            if (!maths.isOverLine(polyline, piece.boundary))
                fileInOrder(piece.internalLines, closedIfFlagged(std::move(polyline)));
            break;
        default:
            fileInOrder(piece.internalLines, closedIfFlagged(std::move(polyline)));
            break;
        }
    }
    return !piece.boundary.empty();
}

// Starts with the default tolerance; getTolerance may replace it in buildDocument, once the texts
// outside blocks are known.
ASTMProcessor::ASTMProcessor() : GradedDXFProcessor(kOptionsKey, kTolerance), m_inEntities(false) {}

ASTMProcessor::~ASTMProcessor() {}

bool ASTMProcessor::initProcessing(QIODevice&, QString const& fileName)
{
    takeOptions(fileName);
    return true;
}

QString ASTMProcessor::decoded(std::string const& text) const
{
    return m_codec ? m_codec->toUnicode(text.c_str()) : compatDecoded(text);
}

void ASTMProcessor::onBeginSection(ParseState const& state)
{
    AbstractDXFProcessor::onBeginSection(state);
    // onNewText looks at this to decide whether a piece name opens a new block.
    m_inEntities = state.name == "ENTITIES";
}

void ASTMProcessor::onEndSection(ParseState const& state)
{
    AbstractDXFProcessor::onEndSection(state);
    m_inEntities = false;
}

void ASTMProcessor::onEndBlock(ParseState const& state)
{
    // What is still in m_points are markers that found no taker when they were read, such as a
    // notch drawn ahead of its polyline.
    if (m_points && m_polylines && !m_points->empty()) {
        for (Polyline& polyline : *m_polylines) {
            if (isValidLine(polyline))
                continue;
            // The loop does not stop at the first match. With a curve point and a notch at one
            // vertex the notch wins in either order, and of two notches the later one stays.
            for (Point& vertex : polyline.vertices)
                for (Point const& point : *m_points) {
                    if (!isSamePos(point, vertex, m_tolerance))
                        continue;
                    // A curve or turn point marker never takes a notch's place.
                    if (isNotch(point.layer))
                        copyNotch(vertex, point);
                    else if (vertex.type == Point::Notch)
                        continue;
                    else if (point.layer == CurvePoints)
                        vertex.type = Point::CurvePoint;
                    else if (point.layer == TurnPoints)
                        vertex.type = Point::TurnPoint;
                }
        }
        // Line ends take notches alone; a curve point has no meaning on a straight line.
        for (Line& line : *m_lines)
            for (Point const& point : *m_points) {
                if (!isNotch(point.layer))
                    continue;
                if (isSamePos(line.start, point, m_tolerance))
                    copyNotch(line.start, point);
                if (isSamePos(line.end, point, m_tolerance))
                    copyNotch(line.end, point);
            }
        placeLooseNotches(isNotch, takesMarkers);
    }
    // Comes last, because the marking above needs the lists of the block while it is still open.
    GradedDXFProcessor::onEndBlock(state);
}

void ASTMProcessor::onNewVertex(ParseState const& state)
{
    if (!m_vertices)
        return;
    Point vertex = vertexOf(state);
    vertex.notchAngle = 0.0;
    vertex.attr5 = state.vertexExtra;
    // Drops just exact repeats. Vertices that are merely close stay for now and go in
    // G_DeleteSamePointInLine, which uses the drawing's tolerance.
    if (!m_vertices->empty() && isSamePos(m_vertices->back(), vertex, 1e-12))
        return;
    appendVertex(std::move(vertex));
}

void ASTMProcessor::onNewPoint(ParseState const& state)
{
    // A point outside any block has no block to go to.
    if (!m_points)
        return;
    AbstractDXFProcessor::onNewPoint(state);
    // Relies on the base class having appended the point at the end of m_points. From here on a
    // return keeps the point for the block's end, while leaving the switch erases it.
    auto point = std::prev(m_points->end());
    if (isNotch(state.layer))
        return; // placed at the block's end
    switch (state.layer) {
    case CurvePoints: {
        // Before the first polyline the point waits for the block's end.
        if (!m_polylines || m_polylines->empty())
            return;
        Polyline& polyline = m_polylines->back();
        if (isValidLine(polyline))
            return;
        bool found = false;
        for (Point& vertex : polyline.vertices) {
            if (!isSamePos(vertex, *point, m_tolerance))
                continue;
            found = true;
            // A notch outranks a curve point here as in onEndBlock, yet the marker still counts as
            // placed.
            if (vertex.type != Point::Notch)
                vertex.type = Point::CurvePoint;
        }
        if (found)
            break;
        return;
    }
    case InternalLines:
    case DrillHoles:
        // A point that was taken over as a kept point must leave m_points; one that was refused
        // stays.
        if (keepPoint(*point, state.layer, state.layer == DrillHoles))
            break;
        return;
    default:
        break;
    }
    m_points->erase(point);
}

void ASTMProcessor::onNewText(ParseState const& state)
{
    if (state.layer == Annotation)
        return;
    QString const value = decoded(state.text);
    if (value == QLatin1String("NM"))
        return;

    if (m_inEntities) {
        static const QRegularExpression colon(QStringLiteral(":"));
        QStringList parts = value.split(colon);
        if (parts[0].trimmed() == QLatin1String("Piece Name")) {
            // A piece of the ENTITIES section runs from its name to the next piece's name;
            // it is a block named after the text.
            ParseState piece(state);
            std::string::size_type name = state.text.find(':');
            // The name is cut from the raw text, not from the decoded one, so that it is in the
            // same encoding as other block names.
            piece.name = trimmedBytes(name == std::string::npos ? std::string() : state.text.substr(name + 1));
            // Closes the run of the piece before, then opens the new one. The order matters, as
            // both work on the current block. The name text itself goes on to the base class
            // below.
            onEndBlock(piece);
            onBeginBlock(piece);
            if (m_blocks && !m_blocks->empty() && m_polylines)
                m_blocks->back().entities = true;
        }
    }

    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList words = value.split(blanks);
    // The text must start with the sign itself: a leading blank would make the first word empty.
    // "# 12" gives rule 12, and a second word that is no whole number gives rule 0.
    if (words.size() >= 2 && words[0] == QLatin1String("#")) {
        bool ok = false;
        int rule = words[1].toInt(&ok, 10);
        Point identifier;
        identifier.layer = state.layer;
        identifier.tag = ok ? rule : 0;
        identifier.x = state.x;
        identifier.y = state.y;
        identifier.notchAngle = 0.0;
        dealGradeRuleIdentifier(m_polylines, m_lines, m_keptPoints, m_points, identifier, m_tolerance);
        // A rule text is used up here and does not become a text of the piece.
        return;
    }
    AbstractDXFProcessor::onNewText(state);
}

// A "Link: n" attribute ties the notch of layer n at its second position to the vertices and
// line ends of its own layer there. They take the linked notch's own values and angle, and
// the notch is then used up, so that the block's end does not put it on other layers too.
void ASTMProcessor::onNewATTDEF(ParseState const& state)
{
    if (!m_points || m_points->empty())
        return;
    static const QRegularExpression colon(QStringLiteral(":"));
    QStringList parts = decoded(state.text).split(colon);
    if (parts.size() < 2 || parts[0].trimmed() != QLatin1String("Link"))
        return;
    bool ok = false;
    int link = parts[1].trimmed().toInt(&ok, 10);
    if (!ok)
        link = 0;
    Point end;
    end.x = state.x2;
    end.y = state.y2;
    // Searched from the end, so of several points at the position the one read last is linked. The
    // match is nearly exact, while dealNotch below uses the wider m_tolerance.
    auto found = std::find_if(m_points->rbegin(), m_points->rend(), [&](Point const& point) {
        return point.layer == link && isSamePos(point, end, 1e-12);
    });
    if (found == m_points->rend())
        return;
    Point notch = *found;
    notch.x = end.x;
    notch.y = end.y;
    // Erases the found point itself: the base of a reverse iterator lies one element further on,
    // hence the step. If no vertex took the notch, it stays for onEndBlock.
    if (dealNotch(m_polylines, m_lines, notch, state.layer, m_tolerance))
        m_points->erase(std::next(found).base());
}

bool ASTMProcessor::buildDocument(Document* target)
{
    // A null target fails here just like a document of another kind.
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

    // In file units, before any scaling.
    getTolerance(m_sections, m_tolerance);
    GradedPieces pieces(maths, rules, fromFile);
    pieces.expect(blockCount());
    takeBlocks(
        maths,
        [&](Block& block) {
            // Runs for a block handed over by takeBlocks. One without a boundary makes no piece,
            // and the block's name serves when no "Piece Name" text of layers 1 to 3 gave one.
            PattDxfPiece piece;
            std::string size = dealText(piece, block);
            if (!dealLine(piece, block))
                return;
            if (piece.pieceName.empty())
                piece.pieceName = block.name;
            piece.sizeName = size;
            if (!block.keptPoints.empty())
                piece.internalPoints = std::move(block.keptPoints);
            pieces.add(std::move(piece));
        },
        [this](Block& block) { validateBlock(block, m_tolerance); });
    // The options, the factor and the decoding codec come in at this last step; until here the
    // target document has not been touched.
    return pieces.build(*document, m_codec, m_options, m_factor, true,
                        tr("Could not import, because the file contains no valid piece."),
                        tr("Some piece could not import grading."));
}

} // namespace Import
} // namespace QorSystem
