/*
 * Turns the blocks of a drawing into graded pieces and adds them to a pattern document. readLayers
 * sorts a block's geometry into a piece, statedUnit finds the unit the drawing or its rule file
 * declares, and loadRuleTable settles sizes and rules. GradedPieces takes the pieces in drawing
 * order through add, where they are either gathered into groups of sizes or graded from the rule
 * file; build closes the last group and passes the result to addGradedPieces. The rule table must
 * be loaded before GradedPieces is constructed, because the constructor reads its sizes and sample
 * size.
 */
#include "GradedDXFImport.h"

#include "ReaderOptions.h"
#include "PattDXFMaths.h"

#include <QorCore/AssertionError.h>
#include <QorCore/Logger.h>
#include <QorCore/QorApplication.h>
#include <QorImpExp/ImportWarning.h>
#include <QorImpExp/PackedVertices.h>
#include <QorImpExp/RuleTable.h>
#include <Shapebase/DocumentPat.h>

#include <QorImpExp/ImportWarning.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QTextCodec>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace QorSystem {
namespace Import {

namespace {

// A layer number not listed here reaches the default branches in readLayers, so its geometry
// becomes internal lines.
enum Layer {
    Boundary = 1,
    GradeReference = 5,
    MirrorLine = 6,
    GrainLine = 7,
    InternalLines = 8,
    SewLines = 14,
    BoundaryCurve = 84,
    InternalCurve = 85,
    CutOutCurve = 86,
    SewCurve = 87,
    Ignored = 100
};

// The angle is in radians. A line from (0,0) to (0,5) gives pi/2 read from its start and -pi/2
// read from its end.
double grainAngle(Line const& line, GrainDirection grain)
{
    Point const& from = grain == GrainDirection::FromStart ? line.start : line.end;
    Point const& to = grain == GrainDirection::FromStart ? line.end : line.start;
    return std::atan2(to.y - from.y, to.x - from.x);
}

} // namespace

QString compatDecoded(std::string const& text)
{
    // The application object must exist by now. Both conversions stop at the first zero byte,
    // since c_str passes no length.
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
    result.text = compatDecoded(text.value);
    result.style = compatDecoded(text.style);
    return result;
}

void copyNotch(Point& vertex, Point const& notch)
{
    // The vertex keeps its own position and whatever else is not assigned here.
    vertex.attr1 = notch.attr1;
    vertex.attr3 = notch.attr3;
    vertex.notchAngle = notch.notchAngle;
    vertex.attrFlag = notch.attrFlag;
    vertex.type = Point::Notch;
}

Polyline twoPointPolyline(Line const& line)
{
    Polyline polyline;
    polyline.layer = 0;
    polyline.number = line.number;
    // Any value but 1 leaves a polyline open in closedIfFlagged.
    polyline.flags = -1;
    polyline.vertices.push_back(line.start);
    polyline.vertices.push_back(line.end);
    return polyline;
}

Polyline closedIfFlagged(Polyline polyline)
{
    // A flagged square of four vertices comes out with five, the last a copy of the first. One
    // that already ends where it starts, or has a single vertex, is left alone.
    if (polyline.flags == 1 && !polyline.vertices.empty()
        && !isSamePos(polyline.vertices.back(), polyline.vertices.front(), 1e-12))
        polyline.vertices.push_back(polyline.vertices.front());
    return polyline;
}

void fileInOrder(std::map<int, Polyline>& lines, Polyline polyline)
{
    // The key is one past the largest, not the map's size: after keys 0, 1 and 4 comes 5. Walking
    // the map therefore gives the order of filing, and the polyline's own number is replaced by
    // its key.
    int const key = lines.empty() ? 0 : lines.rbegin()->first + 1;
    polyline.number = key;
    lines.emplace_hint(lines.end(), key, std::move(polyline));
}

// Single lines are filed before polylines, so the polyline checks already see the edges drawn as
// lines. Filed polylines are moved out of the block, so anything that needs the block's vertices,
// such as largestNumber or drawnPoints, has to run earlier.
void readLayers(Block& block, PattDxfPiece& piece, GrainDirection grain)
{
    PattDXFMaths maths(ImpExpDxf);
    for (Line const& line : block.lines) {
        switch (line.layer) {
        case Boundary:
            fileInOrder(piece.boundary, twoPointPolyline(line));
            break;
        case GradeReference:
            // The piece holds one such line, so a later line on this layer replaces an earlier
            // one; the same goes for the mirror line.
            piece.gradeReferenceLine = line;
            break;
        case MirrorLine:
            piece.mirrorLine = line;
            break;
        case GrainLine:
            // Zero stands for no grain angle yet. The first line with a nonzero angle sets it, and
            // later ones are kept as internal lines; a piece that arrives with an angle keeps it.
            if (std::fabs(piece.grainAngle) <= 1e-12)
                piece.grainAngle = grainAngle(line, grain);
            else
                fileInOrder(piece.internalLines, twoPointPolyline(line));
            break;
        case SewLines:
            fileInOrder(piece.sewLines, twoPointPolyline(line));
            break;
        // Single lines on the curve layers are dropped; curves are taken from polylines alone.
        case BoundaryCurve:
        case InternalCurve:
        case CutOutCurve:
        case SewCurve:
        case Ignored:
            break;
        default:
            fileInOrder(piece.internalLines, twoPointPolyline(line));
            break;
        }
    }
    for (Polyline& polyline : block.polylines) {
        switch (polyline.layer) {
        case Boundary:
            fileInOrder(piece.boundary, std::move(polyline));
            break;
        case GradeReference:
        case GrainLine:
        case Ignored:
            break;
        case InternalLines:
            // The test sees only the boundary filed so far, so the order of polylines within the
            // block matters. One that matches is dropped.
            if (!maths.isOverLine(polyline, piece.boundary))
                fileInOrder(piece.internalLines, closedIfFlagged(std::move(polyline)));
            break;
        case SewLines:
            fileInOrder(piece.sewLines, closedIfFlagged(std::move(polyline)));
            break;
        case BoundaryCurve: {
            // A curve is not filed as a line of its own here: it goes to optimizeCurve together
            // with the lines gathered so far. Unlike the other curve layers, this one is not
            // closed by its flag first.
            Polyline curve = std::move(polyline);
            maths.optimizeCurve(curve, piece.boundary);
            break;
        }
        case InternalCurve:
        case CutOutCurve: {
            Polyline curve = closedIfFlagged(std::move(polyline));
            maths.optimizeCurve(curve, piece.internalLines);
            break;
        }
        case SewCurve: {
            Polyline curve = closedIfFlagged(std::move(polyline));
            maths.optimizeCurve(curve, piece.sewLines);
            break;
        }
        default: // the mirror line's layer and any other
            fileInOrder(piece.internalLines, closedIfFlagged(std::move(polyline)));
            break;
        }
    }
}

int indexOf(std::vector<std::string> const& sizes, std::string const& name)
{
    // A name listed twice gives its first place.
    auto found = std::find(sizes.begin(), sizes.end(), name);
    return found == sizes.end() ? -1 : int(found - sizes.begin());
}

namespace {
std::size_t vertexCount(PattDxfPiece const& piece)
{
    std::size_t count = 0;
    // Internal points are left out, so they do not count towards the vertex limit that add applies
    // to a group.
    for (std::map<int, Polyline> const* lines : {&piece.boundary, &piece.sewLines, &piece.internalLines})
        for (auto const& line : *lines)
            count += line.second.vertices.size();
    return count;
}

// The offsets of all graded points together: 1 GiB of grading.
const double kMaxGradedOffsets = double(1 << 26);

QString importText(char const* text)
{
    return QCoreApplication::translate("QorSystem::DXFImporter", text);
}

// The points the blocks of a drawing draw, each of which a rule file grades in every size.
double drawnPoints(std::list<Section> const& sections)
{
    double points = 0.0;
    for (Section const& section : sections) {
        for (Block const& block : section.blocks) {
            for (Polyline const& polyline : block.polylines)
                points += double(polyline.vertices.size());
            // A line counts for its two ends and an arc for one point, so 10 lines and 3 arcs add
            // 23. Packed vertices are counted without being unpacked.
            points += double(block.packedVertexCount + block.points.size() + block.keptPoints.size() +
                             2 * block.lines.size() + block.arcs.size());
        }
    }
    return points;
}
} // namespace

bool isMetric(Processor::Unit unit)
{
    return unit == Processor::Centimeter || unit == Processor::Millimeter;
}

namespace {
bool headerValue(PattDXFMaths const& maths, std::list<Section>& sections, char const* name, QByteArray& value)
{
    std::string text;
    if (!maths.extractVariable(name, sections, text))
        return false;
    // Trimming and upper case let callers compare with plain words such as METRIC. When the
    // variable is absent, value keeps its earlier content.
    value = QByteArray::fromStdString(text).trimmed().toUpper();
    return true;
}
} // namespace

// The drawing's UNITS goes before the rule file's, $INSUNITS refines either or stands in for both,
// and $MEASUREMENT counts only when none of them says anything.
StatedUnit statedUnit(PattDXFMaths const& maths, std::list<Section>& sections, RuleTable const* rules)
{
    StatedUnit stated;
    QByteArray value;
    if (headerValue(maths, sections, "UNITS", value)
        && (value == "METRIC" || value == "ENGLISH" || value == "IMPERIAL")) {
        stated.stated = true;
        stated.unit = value == "METRIC" ? Processor::Millimeter : Processor::Inch;
        stated.statement = QStringLiteral("UNITS: %1").arg(QString::fromLatin1(value));
    } else if (rules) {
        stated.stated = true;
        stated.unit = rules->units() == RuleTable::Metric ? Processor::Millimeter : Processor::Inch;
        stated.statement = importText("the grade rule file's UNITS: %1")
                               .arg(rules->units() == RuleTable::Metric ? QStringLiteral("METRIC")
                                                                        : QStringLiteral("ENGLISH"));
    }

    // $INSUNITS names the metric unit, or states the unit of a drawing that says no more.
    bool ok = false;
    int const insUnits = headerValue(maths, sections, "INSUNITS", value) ? value.toInt(&ok) : 0;
    // A missing variable, text that is no number and any other code leave $INSUNITS out. The unit
    // in exact falls back to inch for those, so it means something only when named is true.
    bool const named = ok && (insUnits == 1 || insUnits == 4 || insUnits == 5);
    Processor::Unit const exact =
        insUnits == 4 ? Processor::Millimeter : insUnits == 5 ? Processor::Centimeter : Processor::Inch;
    QString const insStatement = QStringLiteral("$INSUNITS %1").arg(insUnits);
    // UNITS: METRIC alone means millimetres; with $INSUNITS 5 it becomes centimetres. With
    // $INSUNITS 1 the two disagree on metric or inch, so millimetres stay and the clash is logged.
    if (named && !stated.stated)
        stated = StatedUnit{true, true, exact, insStatement};
    else if (named && isMetric(exact) == isMetric(stated.unit))
        stated = StatedUnit{true, true, exact, stated.statement + QStringLiteral(", ") + insStatement};
    else if (named)
        LogLine(LogLevel2) << "The drawing states" << stated.statement << "and" << insStatement << "; read by the first";
    if (stated.stated)
        return stated;

    if (headerValue(maths, sections, "MEASUREMENT", value) && (value == "0" || value == "1"))
        stated = StatedUnit{true, false, value == "1" ? Processor::Millimeter : Processor::Inch,
                            QStringLiteral("$MEASUREMENT %1").arg(QString::fromLatin1(value))};
    return stated;
}

double largestNumber(std::list<Section> const& sections)
{
    double largest = 0.0;
    // std::max keeps its first argument when the comparison fails, so a nan leaves the result
    // unchanged. A drawing without numbers gives 0.
    auto take = [&largest](double value) { largest = std::max(largest, std::fabs(value)); };
    auto takePoint = [&take](Point const& point) {
        take(point.x);
        take(point.y);
    };
    auto takeText = [&take](Text const& text) {
        take(text.x);
        take(text.y);
        take(text.height);
    };
    for (Section const& section : sections) {
        std::for_each(section.texts.begin(), section.texts.end(), takeText);
        for (Block const& block : section.blocks) {
            for (Polyline const& polyline : block.polylines)
                std::for_each(polyline.vertices.begin(), polyline.vertices.end(), takePoint);
            visitPackedVertices(block, takePoint);
            std::for_each(block.points.begin(), block.points.end(), takePoint);
            std::for_each(block.keptPoints.begin(), block.keptPoints.end(), takePoint);
            for (Line const& line : block.lines) {
                takePoint(line.start);
                takePoint(line.end);
            }
            std::for_each(block.texts.begin(), block.texts.end(), takeText);
            for (Arc const& arc : block.arcs) {
                // Centre and radius are taken apart, not added: an arc at (10,0) with radius 4
                // counts as 10, not 14.
                takePoint(arc.centre);
                take(arc.radius);
            }
        }
    }
    return largest;
}

// A rule file that the drawing names and that is there but refused ends the import: the
// drawing alone would come in ungraded. One that is missing, no regular file or cannot be
// opened leaves the drawing's own sizes, with a warning that names it.
bool loadRuleTable(PattDXFMaths const& maths, std::list<Section>& sections, QString const& fileName,
                   RuleTable& rules, std::string& ruleFile)
{
    bool fromFile = false;
    maths.extractVariable("GRADE RULE TABLE", sections, ruleFile);
    if (!ruleFile.empty()) {
        QString const named = QString::fromLatin1(ruleFile.c_str()).trimmed();
        QString const path = maths.ruleFilePath(fileName, ruleFile);
        // Opening the file first separates one that cannot be opened, which costs a warning, from
        // one that opens but is refused, which ends the import.
        QFile probe(path);
        if (path.isEmpty()) {
            showImportWarning(importText("The grade rule file \"%1\" that the drawing names is not a file in "
                                         "the drawing's folder; the drawing's own sizes are used.")
                                  .arg(named));
        } else if (!probe.open(QIODevice::ReadOnly)) {
            showImportWarning(importText("The grade rule file %1 cannot be read (%2); the drawing's own sizes "
                                         "are used.")
                                  .arg(QFileInfo(path).fileName(), probe.errorString()));
        } else {
            probe.close();
            QString refused;
            fromFile = maths.readRuleTable(fileName, ruleFile, rules, 1.0, &refused);
            if (!fromFile)
                QOR_THROW_ASSERTION(importText("the grade rule file %1").arg(refused));
        }
    }
    // The table is filled on either path from here on, so the size limit below holds for a
    // drawing's own sizes as well as for a rule file's.
    if (!fromFile)
        rules.initRuleTable(sections, 1.0, ImpExpDxf);
    if (int(rules.getSizeList().size()) > RuleTable::kMaxSizes)
        QOR_THROW_ASSERTION(importText("the drawing names %1 sizes; at most %2 sizes can be held")
                                .arg(rules.getSizeList().size())
                                .arg(RuleTable::kMaxSizes));
    // Graded by a rule file, every point of the drawing carries an offset per size.
    std::size_t const sizes = std::max(rules.getSizeList().size(),
                                       rules.rules().empty() ? 0 : rules.rules().begin()->second.size());
    double const points = fromFile ? drawnPoints(sections) : 0.0;
    // The limit is 67,108,864 offsets: a million points pass in 67 sizes and are refused in 68.
    // Without a rule file points is 0 and nothing is refused here.
    if (points * double(sizes) > kMaxGradedOffsets)
        QOR_THROW_ASSERTION(importText("%1 points in %2 sizes are more offsets than can be held (at most %3)")
                                .arg(points, 0, 'f', 0)
                                .arg(sizes)
                                .arg(kMaxGradedOffsets, 0, 'f', 0));
    return fromFile;
}

// Sizes count as drawn one by one when there is a sample size, at least two sizes and no rule
// file; add then works in groups. An index of -1 means that no size, or no sample piece, has been
// seen yet.
GradedPieces::GradedPieces(PattDXFMaths& maths, RuleTable& rules, bool fromFile, std::size_t unpackedVertices)
    : m_maths(maths),
      m_rules(rules),
      m_fromFile(fromFile),
      m_sampleSize(rules.baseSizeName()),
      m_sizes(rules.getSizeList()),
      m_baseIndex(rules.sizeIndex(m_sampleSize)),
      m_everySizeDrawn(!m_sampleSize.empty() && m_sizes.size() >= 2 && !fromFile),
      m_lastIndex(-1),
      m_groupBase(-1),
      m_allGraded(true),
      m_unpackedVertices(unpackedVertices)
{
}

void GradedPieces::expect(std::size_t blocks)
{
    // With sizes drawn one by one, several blocks can merge into one graded piece, so the block
    // count would reserve too much.
    if (!m_everySizeDrawn)
        m_result.reserve(blocks);
}

void GradedPieces::add(PattDxfPiece piece)
{
    if (m_everySizeDrawn) {
        int index = m_rules.sizeIndex(piece.sizeName);
        if (index < 0)
            QOR_THROW_ASSERTION(invalidOperationText());
        // Size indexes must not fall within a group, so a fall starts a new one: 0, 1, 2, 0, 1, 2
        // makes two groups. The old group is closed before this piece is stored, because closing
        // clears the group and its sample position.
        if (index < m_lastIndex)
            completeGroup();
        // Taken before the push, so the current length is the position this piece will get.
        if (index == m_baseIndex)
            m_groupBase = int(m_group.size());
        // Beyond its first vertices a group is held packed until it is graded: a drawing may
        // draw very many sizes.
        m_groupLines.emplace_back();
        std::size_t const vertices = vertexCount(piece);
        // With a limit of 1000, pieces of 400 and 500 vertices stay unpacked and one of 300 is
        // packed. Packed vertices are not added to the count, so a later piece of 100 still fits.
        // m_groupLines gets an entry either way, to stay in step with m_group.
        if (m_groupVertices + vertices > m_unpackedVertices)
            packLines(piece, m_groupLines.back());
        else
            m_groupVertices += vertices;
        m_group.push_back(std::move(piece));
        m_lastIndex = index;
        return;
    }
    if (m_fromFile) {
        dealPointGrand(piece.boundary, piece.sewLines);
        // setPointGrand works on polylines, so the loose internal points are wrapped as the
        // vertices of one and copied back afterwards.
        Polyline single;
        single.vertices = piece.internalPoints;
        std::vector<Polyline> singles(1, single);
        setPointGrand(m_rules, singles, ImpExpNone);
        piece.internalPoints = singles.front().vertices;
    }
    m_result.push_back(std::move(piece));
}

std::vector<PattDxfPiece> GradedPieces::finish()
{
    // No smaller size follows the last group to close it, so it is closed here. The result is
    // moved out, which makes this a call for the end of the import.
    if (!m_group.empty())
        completeGroup();
    return std::move(m_result);
}

// A group is graded into a copy of its sample size, so that a group that cannot be graded is
// imported size by size as it was drawn; a group without its sample size cannot be graded.
void GradedPieces::completeGroup()
{
    PattDxfPiece base;
    bool graded = m_groupBase >= 0;
    if (graded) {
        base = m_group[std::size_t(m_groupBase)];
        // add may have packed the sample piece too. The other sizes are passed on as they are
        // held, with m_groupLines beside them.
        unpackLines(base, m_groupLines[std::size_t(m_groupBase)]);
        graded = m_maths.setPointOffset(m_group, m_sampleSize, m_rules, base, &m_groupLines);
    }
    if (graded) {
        m_result.push_back(std::move(base));
    } else {
        // Later steps see the pieces without m_groupLines, so packed vertices have to be back in
        // place before the move.
        for (std::size_t i = 0; i < m_group.size(); ++i)
            unpackLines(m_group[i], m_groupLines[i]);
        std::move(m_group.begin(), m_group.end(), std::back_inserter(m_result));
        // One failed group is enough: the flag stays down for the rest of the import, and build
        // warns once.
        m_allGraded = false;
    }
    // The group's state is reset together, since m_groupBase is a position in m_group. m_lastIndex
    // is left to add, which sets it for the piece that follows.
    m_group.clear();
    m_groupLines.clear();
    m_groupVertices = 0;
    m_groupBase = -1;
}

bool GradedPieces::build(DocumentPat& document, QTextCodec* codec, ReaderOptions const& options, double factor,
                         bool templatePoints, QString const& noValidPiece, QString const& notGraded)
{
    // This has to come before the test of m_allGraded, because closing the last group can still
    // clear that flag.
    std::vector<PattDxfPiece> result = finish();
    if (result.empty()) {
        showImportWarning(noValidPiece);
        return false;
    }
    if (!m_allGraded) {
        showImportWarning(notGraded);
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    if (templatePoints)
        m_maths.setPieceTemPoint(result);
    addGradedPieces(m_maths, document, m_rules, std::move(result), codec, options, factor);
    return true;
}

void addGradedPieces(PattDXFMaths& maths, DocumentPat& document, RuleTable& rules, std::vector<PattDxfPiece> pieces,
                     QTextCodec* codec, ReaderOptions const& options, double factor)
{
    if (!rules.renumberedSizes().isEmpty())
        showImportWarning(importText("The sizes %1 are numbered by their place: a size number is at most %2.")
                              .arg(rules.renumberedSizes().join(QStringLiteral(", ")))
                              .arg(RuleTable::kMaxSizeNumber));
    // The new nest has to be in place while the pieces are added, so the old one is saved first.
    // If adding throws, the nest is put back and the exception goes on to the caller.
    GradingNest const previous = document.gradingNest();
    document.setGradingNest(rules.gradingNest());
    try {
        maths.addPieces(document, rules, std::move(pieces), codec, options.importSewingLine(), options.points(),
                        factor);
    } catch (...) {
        document.setGradingNest(previous);
        throw;
    }
}

} // namespace Import
} // namespace QorSystem
