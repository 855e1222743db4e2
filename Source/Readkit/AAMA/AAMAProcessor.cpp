#include "AAMA/AAMAProcessor.h"

#include "Dialog/DXFOptionsWidget.h"
#include "PattDXFMaths.h"

#include <QorCore/AssertionError.h>
#include <QorCore/InfoBox.h>
#include <QorCore/QorApplication.h>
#include <QorGeo/GeoConstants.h>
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
#include <utility>
#include <vector>

namespace QorSystem {
namespace Import {

char const* const AAMAProcessor::kOptionsKey = "aama_import_options";

namespace {

// Every position comparison of the parse, in centimetres.
const double kTolerance = 0.001;
const unsigned kProgressField = 0x80000;

// Centimetres per file unit: inch, centimetre, millimetre, 1/32 inch.
const double kUnitFactors[] = {2.5396825396825, 1.0, 0.1, 0.07936507936507813};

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

void takeNotch(Point& vertex, Point const& notch, double angle)
{
    vertex.attr1 = notch.attr1;
    vertex.attr3 = notch.attr3;
    vertex.notchAngle = angle;
    vertex.attrFlag = notch.attrFlag;
    vertex.type = Point::Notch;
}

// What a point of layer 2, 3 or 4 makes of a vertex it lies on at the block's end.
void placeLeftPoint(Point& vertex, Point const& point)
{
    if (point.layer == CurvePoints)
        vertex.type = Point::CurvePoint;
    else if (point.layer == TurnPoints)
        vertex.type = Point::TurnPoint;
    else if (point.layer == Notches)
        takeNotch(vertex, point, point.notchAngle);
}

void takeRule(Point& point, Point const& info, double tolerance)
{
    if (!isSamePos(point, info, tolerance))
        return;
    if (point.tag != info.tag)
        point.tag = info.tag;
    else
        point.flag = true;
}

QString decoded(std::string const& text)
{
    QTextCodec* codec = QorApplication::instance()->codecForCompat();
    return codec ? codec->toUnicode(text.c_str()) : QString::fromLatin1(text.c_str());
}

QorText pieceText(Text const& text)
{
    QorText result;
    result.x = text.x;
    result.y = text.y;
    result.height = text.height;
    result.rotation = text.rotation;
    result.text = decoded(text.value);
    result.style = decoded(text.style);
    return result;
}

// Files the block's texts in the piece; answers the size the block names, "0" when none.
std::string dealText(Block const& block, PattDxfPiece& piece)
{
    static const QRegularExpression colon(QStringLiteral(":"));
    std::string size = "0";
    for (Text const& text : block.texts) {
        QorText made = pieceText(text);
        QStringList parts = made.text.split(colon);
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

Polyline twoPointPolyline(Line const& line)
{
    Polyline polyline;
    polyline.layer = 0;
    polyline.number = line.number;
    polyline.flags = -1;
    polyline.vertices.push_back(line.start);
    polyline.vertices.push_back(line.end);
    return polyline;
}

// A closed polyline ends on its first vertex.
Polyline closedIfFlagged(Polyline polyline)
{
    if (polyline.flags == 1 && !polyline.vertices.empty()
        && !isSamePos(polyline.vertices.back(), polyline.vertices.front(), 1e-12))
        polyline.vertices.push_back(polyline.vertices.front());
    return polyline;
}

int indexOf(std::vector<std::string> const& sizes, std::string const& name)
{
    auto found = std::find(sizes.begin(), sizes.end(), name);
    return found == sizes.end() ? -1 : int(found - sizes.begin());
}

// Files a polyline under the next number of its map. Keys count within the block, so that
// the same line of every size of a piece has the same key; the order of the file is kept.
void file(PattDXFMaths const& maths, std::map<int, Polyline>& lines, Polyline polyline)
{
    polyline.number = lines.empty() ? 0 : lines.rbegin()->first + 1;
    maths.addToPolylineMap(lines, polyline);
}

bool namesPiece(Text const& text)
{
    return QString::fromLatin1(text.value.c_str()).contains(QLatin1String("Piece Name"), Qt::CaseInsensitive);
}

} // namespace

void GradingNestInfo(std::list<Polyline>* polylines, std::list<Line>* lines, std::list<Point>* keptPoints,
                     std::list<Point>* points, Point info, double tolerance, int)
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
    return first != a.texts.end() && second != b.texts.end() && first->value == second->value;
}

void sortBlocksByPieceName(std::list<Block>& blocks)
{
    std::list<Block> sorted;
    while (!blocks.empty()) {
        sorted.splice(sorted.end(), blocks, blocks.begin());
        Block const& lead = sorted.back();
        for (auto block = blocks.begin(); block != blocks.end();) {
            auto next = std::next(block);
            if (compareBlockByPieceName(lead, *block))
                sorted.splice(sorted.end(), blocks, block);
            block = next;
        }
    }
    blocks.swap(sorted);
}

AAMAProcessor::AAMAProcessor()
    : m_options(new DXFOptionsWidget), m_keptPoints(nullptr), m_codec(nullptr), m_factor(1.0), m_scale(1.0)
{
    m_tolerance = kTolerance;
    m_options->setSewingAndPointOption(true);
    m_options->restoreOptions(QString::fromLatin1(kOptionsKey), 4);
}

AAMAProcessor::~AAMAProcessor() {}

QWidget* AAMAProcessor::optionsPanel()
{
    return m_options.get();
}

bool AAMAProcessor::initProcessing(QIODevice&, QString const& fileName)
{
    m_options->saveOptions(QString::fromLatin1(kOptionsKey), 4);
    m_codec = QorApplication::instance()->codecForCompat();
    int unit = int(m_options->unit());
    QOR_CHECK_CONDITION(unsigned(m_options->unit()) < sizeof(kUnitFactors) / sizeof(kUnitFactors[0]));
    // The panel answers 1.0 for a scale it cannot read; a scale that is no positive number
    // never reaches the factor.
    m_scale = m_options->scale();
    if (!std::isfinite(m_scale) || !(m_scale > 0.0))
        m_scale = 1.0;
    m_factor = m_scale * kUnitFactors[unit];
    // In file units, from the constructor's value: a second call gives the same tolerance.
    m_tolerance = kTolerance / m_factor;
    m_fileName = fileName;
    return true;
}

void AAMAProcessor::onBeginBlock(ParseState const& state)
{
    AbstractDXFProcessor::onBeginBlock(state);
    m_keptPoints = m_polylines && m_blocks && !m_blocks->empty() ? &m_blocks->back().keptPoints : nullptr;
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
                if (point.layer != Notches)
                    continue;
                if (isSamePos(line.start, point, m_tolerance))
                    takeNotch(line.start, point, point.notchAngle);
                if (isSamePos(line.end, point, m_tolerance))
                    takeNotch(line.end, point, point.notchAngle);
            }
    }
    AbstractDXFProcessor::onEndBlock(state);
    m_keptPoints = nullptr;
}

void AAMAProcessor::onNewPoint(ParseState const& state)
{
    // A point outside any block has no block to go to.
    if (!m_points)
        return;
    AbstractDXFProcessor::onNewPoint(state);
    auto point = std::prev(m_points->end());
    switch (state.layer) {
    case TurnPoints:
    case CurvePoints:
    case Notches: {
        if (!m_polylines || m_polylines->empty()) {
            m_points->erase(point);
            return;
        }
        Polyline& polyline = m_polylines->back();
        if (polyline.vertices.empty())
            return;
        bool found = false;
        for (Point& vertex : polyline.vertices) {
            if (!isSamePos(vertex, *point, m_tolerance))
                continue;
            found = true;
            if (state.layer == Notches) {
                bool noAngle = point->attr1 == 0.0 || point->attr1 == kInfinity;
                takeNotch(vertex, *point, noAngle ? 720.0 : point->notchAngle);
            } else if (vertex.type != Point::Notch) {
                vertex.type = state.layer == TurnPoints ? Point::TurnPoint : Point::CurvePoint;
            }
        }
        if (found)
            m_points->erase(point);
        return;
    }
    case InternalLines:
    case DrillHoles:
        if (m_keptPoints) {
            Point kept = *point;
            kept.layer = state.layer;
            if (state.layer == DrillHoles)
                kept.type = Point::DrillHole;
            m_keptPoints->push_back(kept);
            m_points->erase(point);
        }
        return;
    default:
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
    if (m_points && m_lines && m_keptPoints)
        GradingNestInfo(m_polylines, m_lines, m_keptPoints, m_points, info, m_tolerance, state.layer);
}

void AAMAProcessor::readBlock(Block const& block, PattDxfPiece& piece) const
{
    PattDXFMaths maths(ImpExpDxf);
    for (Line const& line : block.lines) {
        switch (line.layer) {
        case Boundary:
            file(maths, piece.boundary, twoPointPolyline(line));
            break;
        case GradeReference:
            piece.gradeReferenceLine = line;
            break;
        case MirrorLine:
            piece.mirrorLine = line;
            break;
        case GrainLine:
            if (std::fabs(piece.grainAngle) <= 1e-12)
                piece.grainAngle = std::atan2(line.end.y - line.start.y, line.end.x - line.start.x);
            else
                file(maths, piece.internalLines, twoPointPolyline(line));
            break;
        case SewLines:
            file(maths, piece.sewLines, twoPointPolyline(line));
            break;
        case BoundaryCurve:
        case InternalCurve:
        case CutOutCurve:
        case SewCurve:
        case Ignored:
            break;
        default:
            file(maths, piece.internalLines, twoPointPolyline(line));
            break;
        }
    }
    for (Polyline const& polyline : block.polylines) {
        switch (polyline.layer) {
        case Boundary:
            file(maths, piece.boundary, polyline);
            break;
        case GradeReference:
        case GrainLine:
        case Ignored:
            break;
        case InternalLines:
            if (!maths.isOverLine(polyline, piece.boundary))
                file(maths, piece.internalLines, closedIfFlagged(polyline));
            break;
        case SewLines:
            file(maths, piece.sewLines, closedIfFlagged(polyline));
            break;
        case BoundaryCurve: {
            Polyline curve = polyline;
            maths.optimizeCurve(curve, piece.boundary);
            break;
        }
        case InternalCurve:
        case CutOutCurve: {
            Polyline curve = closedIfFlagged(polyline);
            maths.optimizeCurve(curve, piece.internalLines);
            break;
        }
        case SewCurve: {
            Polyline curve = closedIfFlagged(polyline);
            maths.optimizeCurve(curve, piece.sewLines);
            break;
        }
        default: // the mirror line's layer and any other
            file(maths, piece.internalLines, closedIfFlagged(polyline));
            break;
        }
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
    bool fromFile = false;
    bool sortBlocks = false;
    std::string ruleFile;
    maths.extractVariable("GRADE RULE TABLE", m_sections, ruleFile);
    if (ruleFile.empty()) {
        std::string gradingTable;
        maths.extractVariable("GRADING RULE TABLE", m_sections, gradingTable);
        sortBlocks = !gradingTable.empty();
    } else {
        fromFile = maths.readRuleTable(m_fileName, ruleFile, rules, 1.0);
    }
    if (!fromFile)
        rules.initRuleTable(m_sections, 1.0, ImpExpDxf);

    std::vector<std::string> const sizes = rules.getSizeList();
    int const baseIndex = indexOf(sizes, rules.baseSizeName());
    bool const everySizeDrawn = !rules.baseSizeName().empty() && sizes.size() >= 2 && !fromFile;

    std::vector<PattDxfPiece> result;
    std::vector<PattDxfPiece> group;
    int lastIndex = -1;
    int groupBase = -1; // the base-size piece's place in the group
    bool allGraded = true;
    // A group is graded on a copy, so that a group that cannot be graded is imported size
    // by size as it was drawn; a group without its base size cannot be graded.
    auto completeGroup = [&]() {
        std::vector<PattDxfPiece> sized = group;
        PattDxfPiece base;
        bool graded = groupBase >= 0;
        if (graded) {
            base = group[std::size_t(groupBase)];
            graded = maths.setPointOffset(sized, rules.baseSizeName(), rules, base);
        }
        if (graded) {
            result.push_back(std::move(base));
        } else {
            std::move(group.begin(), group.end(), std::back_inserter(result));
            allGraded = false;
        }
        group.clear();
        groupBase = -1;
    };

    for (Section& section : m_sections) {
        maths.scaleObjectsInSection(section, m_factor);
        if (sortBlocks)
            sortBlocksByPieceName(section.blocks);
        for (Block const& block : section.blocks) {
            PattDxfPiece piece;
            std::string size = dealText(block, piece);
            readBlock(block, piece);
            piece.pieceName = block.name;
            piece.sizeName = size;
            if (!block.keptPoints.empty())
                piece.internalPoints = block.keptPoints;
            if (piece.boundary.empty())
                continue;

            if (everySizeDrawn) {
                int index = indexOf(sizes, piece.sizeName);
                if (index < 0)
                    QOR_THROW_ASSERTION(invalidOperationText());
                if (index < lastIndex)
                    completeGroup();
                if (index == baseIndex)
                    groupBase = int(group.size());
                group.push_back(std::move(piece));
                lastIndex = index;
            } else if (fromFile) {
                dealPointGrand(piece.boundary, piece.sewLines);
                Polyline single;
                single.vertices = piece.internalPoints;
                std::vector<Polyline> singles(1, single);
                setPointGrand(rules, singles, ImpExpNone);
                piece.internalPoints = singles.front().vertices;
                result.push_back(std::move(piece));
            } else {
                result.push_back(std::move(piece));
            }
        }
    }
    if (!group.empty())
        completeGroup();

    if (result.empty()) {
        showImportWarning(tr("Could not import, because the file contains no valid piece."));
        return false;
    }
    if (!allGraded) {
        showImportWarning(tr("Some piece could not import grading."));
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    if (m_options->points())
        maths.setPieceTemPoint(result);

    GradingNest const previous = document->gradingNest();
    document->setGradingNest(rules.gradingNest());
    try {
        maths.addPieces(*document, rules, std::move(result), m_codec, m_options->importSewingLine(), m_options->points(),
                        m_factor);
    } catch (...) {
        document->setGradingNest(previous);
        throw;
    }
    return true;
}

} // namespace Import
} // namespace QorSystem
