#include "TIIP/TIIPProcessor.h"

#include "AAMA/AAMAProcessor.h"
#include "Dialog/DXFOptionsWidget.h"
#include "GradedDXFImport.h"
#include "PattDXFMaths.h"

#include <QorCore/InfoBox.h>
#include <QorCore/QorApplication.h>
#include <QorImpExp/ImportWarning.h>
#include <QorImpExp/RuleTable.h>
#include <Shapebase/DocumentPat.h>

#include <QApplication>
#include <QCursor>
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

bool isSinglePointCode(short code)
{
    return code >= 9 && code <= 11;
}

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

void takeNotch(Point& point, Point const& marker)
{
    point.attr1 = marker.attr1;
    point.notchAngle = marker.notchAngle;
    point.attr3 = marker.attr3;
    point.attrFlag = marker.attrFlag;
    point.type = Point::Notch;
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
        if (parts.size() != 2)
            continue;
        QString const label = parts[0].toUpper();
        if (label == QLatin1String("SIZE")) {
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

TIIPProcessor::TIIPProcessor() : GradedDXFProcessor(kOptionsKey, kTolerance), m_scale(1.0) {}

TIIPProcessor::~TIIPProcessor() {}

bool TIIPProcessor::initProcessing(QIODevice&, QString const& fileName)
{
    m_scale = takeOptions(fileName);
    return true;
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
    if (codes[0] >= 1) {
        if (codes[1] == 2) {
            vertex.type = Point::CurvePoint;
            vertex.attr1 = state.curveValues[0];
            vertex.notchAngle = state.curveValues[1];
            vertex.attr3 = state.curveValues[2];
        } else if (isSinglePointCode(codes[1]) && !keepPoint(vertex, vertex.layer, false)) {
            return; // outside a block
        }
    }
    if (!m_vertices->empty() && isSamePos(m_vertices->back(), vertex, kSameVertex))
        return;
    m_vertices->push_back(vertex);
}

void TIIPProcessor::onNewLine(ParseState const& state)
{
    if (!m_lines)
        return;
    short const code = codesOf(state)[0];
    if (isSinglePointCode(code)) {
        if (!m_keptPoints)
            return;
        m_keptPoints->push_back(singlePoint(state.x, state.y));
        m_keptPoints->push_back(singlePoint(state.x2, state.y2));
    }
    Point const start = singlePoint(state.x, state.y);
    if (isSamePos(start, singlePoint(state.x2, state.y2), kSameVertex)) {
        // No line: a point of the piece.
        if (m_keptPoints)
            m_keptPoints->push_back(start);
        return;
    }
    AbstractDXFProcessor::onNewLine(state);
    m_lines->back().layer = tiipLayer(code, state.layer);
}

void TIIPProcessor::onNewText(ParseState const& state)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList parts = QString::fromLatin1(state.text.c_str()).split(blanks);
    if (parts.size() < 2 || parts[0] != QLatin1String("#")) {
        AbstractDXFProcessor::onNewText(state);
        return;
    }
    bool ok = false;
    int rule = parts[1].toInt(&ok, 10);
    Point info;
    info.tag = ok ? rule : 0;
    info.x = state.x;
    info.y = state.y;
    GradingNestInfo(m_polylines, m_lines, m_keptPoints, m_points, info, m_tolerance, state.layer);
}

// The POINTs of layers 3 and 4 mark the vertices and line ends they lie on; a marker that
// marked something has done its work and leaves the block's points, so that only the
// others become drill holes.
void TIIPProcessor::onEndBlock(ParseState const& state)
{
    if (m_points && m_polylines && !m_points->empty()) {
        std::vector<bool> used(m_points->size(), false);
        auto mark = [&](Point& target, bool onLine) {
            std::size_t index = 0;
            for (Point const& marker : *m_points) {
                bool marks = marker.layer == NotchMarkers || (marker.layer == CurveMarkers && !onLine);
                if (marks && isSamePos(target, marker, m_tolerance)) {
                    if (marker.layer == NotchMarkers)
                        takeNotch(target, marker);
                    else
                        target.type = Point::CurvePoint;
                    used[index] = true;
                }
                ++index;
            }
        };
        for (Polyline& polyline : *m_polylines)
            for (Point& vertex : polyline.vertices)
                mark(vertex, false);
        for (Line& line : *m_lines) {
            mark(line.start, true);
            mark(line.end, true);
        }
        std::size_t index = 0;
        for (auto point = m_points->begin(); point != m_points->end(); ++index)
            point = used[index] ? m_points->erase(point) : std::next(point);
    }
    GradedDXFProcessor::onEndBlock(state);
}

bool TIIPProcessor::buildDocument(Document* target)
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

    GradedPieces pieces(maths, rules, fromFile);
    for (Section& section : m_sections) {
        maths.scaleObjectsInSection(section, m_factor);
        for (Block& block : section.blocks) {
            PattDxfPiece piece;
            std::string size = dealText(block, piece);
            readLayers(block, piece, GrainDirection::FromEnd);
            piece.pieceName = block.name;
            piece.sizeName = size;
            piece.internalPoints = block.keptPoints;
            // The points that marked nothing are drill holes.
            for (Point& point : block.points) {
                point.type = Point::DrillHole;
                piece.internalPoints.push_back(point);
            }
            if (piece.boundary.empty())
                continue;
            pieces.add(std::move(piece));
        }
    }
    std::vector<PattDxfPiece> result = pieces.finish();

    if (result.empty()) {
        showImportWarning(tr("Could not import, because the file contains no valid piece."));
        return false;
    }
    if (!pieces.allGraded()) {
        showImportWarning(tr("Some piece could not import grading."));
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    maths.setPieceTemPoint(result);

    addGradedPieces(maths, *document, rules, std::move(result), m_codec, *m_options, m_factor);
    return true;
}

} // namespace Import
} // namespace QorSystem
