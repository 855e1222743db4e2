#include "GradedDXFProcessor.h"

#include "GradedDXFImport.h"

#include "Dialog/DXFOptionsWidget.h"
#include "PattDXFMaths.h"

#include <QorCore/Logger.h>
#include <QorCore/QorApplication.h>
#include <QorCore/AssertionError.h>
#include <QorGeo/GeoConstants.h>
#include <QorImpExp/ImpExpMaths.h>
#include <QorImpExp/ImportWarning.h>
#include <QorImpExp/PackedVertices.h>
#include <QorImpExp/RuleTable.h>

#include <QCoreApplication>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace QorSystem {
namespace Import {

namespace {

// Centimetres: a notch this near a vertex is on it, this near an edge lies on the edge.
const double kNotchReach = 0.01;

QString importText(char const* text)
{
    return QCoreApplication::translate("QorSystem::DXFImporter", text);
}

QString unitName(Processor::Unit unit)
{
    switch (unit) {
    case Processor::Centimeter:
        return importText("centimetres");
    case Processor::Millimeter:
        return importText("millimetres");
    case Processor::ThirtySecondInch:
        return importText("1/32 inches");
    default:
        return importText("inches");
    }
}

double distance(Point const& a, Point const& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// Where the point falls along a-b (0 at a, 1 at b), and its distance from the segment.
double alongSegment(Point const& p, Point const& a, Point const& b, double* away)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    double x = a.x + std::max(0.0, std::min(1.0, t)) * dx - p.x;
    double y = a.y + std::max(0.0, std::min(1.0, t)) * dy - p.y;
    *away = std::sqrt(x * x + y * y);
    return t;
}

// The notch as a vertex of the first edge of the polyline it lies on (the closing edge of a
// closed polyline too), at the notch's own position; false when it lies on none.
bool insertOnEdge(Polyline& polyline, Point const& notch, double reach)
{
    VertexList& vertices = polyline.vertices;
    if (vertices.size() < 2)
        return false;
    bool const closed = polyline.flags == 1 && !isSamePos(vertices.front(), vertices.back(), 1e-12);
    for (auto a = vertices.begin(); a != vertices.end(); ++a) {
        auto b = std::next(a);
        if (b == vertices.end() && !closed)
            break;
        Point const& end = b == vertices.end() ? vertices.front() : *b;
        double away = 0.0;
        double t = alongSegment(notch, *a, end, &away);
        if (away > reach || t <= 0.0 || t >= 1.0)
            continue;
        Point vertex = notch;
        vertex.layer = polyline.layer;
        vertex.type = Point::Notch;
        vertex.onEdge = true;
        vertex.grading.clear();
        vertices.insert(b, vertex);
        return true;
    }
    return false;
}

} // namespace

GradedDXFProcessor::GradedDXFProcessor(char const* optionsKey, double tolerance)
    : m_keptPoints(nullptr), m_codec(nullptr), m_factor(1.0),
      m_optionsKey(optionsKey)
{
    m_tolerance = tolerance;
    bool const restored = m_options.restoreOptions(QString::fromLatin1(m_optionsKey), 4);
    // The choice is kept with the unit it was made for. Options stored otherwise (before
    // choices were kept, or written by hand): a unit other than the panel's first was chosen.
    QStringList const chosen = QSettings().value(chosenKey()).toStringList();
    QString const unit = m_options.optionList(1).value(0);
    if (restored && chosen.size() == 2 && chosen[0] == unit)
        m_options.setUnitChosen(chosen[1] == QLatin1String("1"));
    else
        m_options.setUnitChosen(restored && m_options.unit() != Processor::Inch);
}

QString GradedDXFProcessor::chosenKey() const
{
    return QString::fromLatin1(m_optionsKey) + QStringLiteral("_unit_chosen");
}

GradedDXFProcessor::~GradedDXFProcessor() {}

QWidget* GradedDXFProcessor::optionsPanel()
{
    if (!m_panel) {
        m_panel.reset(new DXFOptionsWidget(&m_options));
        m_panel->setSewingAndPointOption(true);
    }
    return m_panel.get();
}

double GradedDXFProcessor::takeOptions(QString const& fileName)
{
    m_options.saveOptions(QString::fromLatin1(m_optionsKey), 4);
    QSettings().setValue(chosenKey(), QStringList{m_options.optionList(1).value(0),
                                                  m_options.unitChosen() ? QStringLiteral("1") : QStringLiteral("0")});
    m_codec = QorApplication::instance()->codecForCompat();
    // The options answer 1.0 for a scale a panel cannot read; a scale that is no positive number
    // never reaches the factor.
    double scale = m_options.scale();
    if (!std::isfinite(scale) || !(scale > 0.0))
        scale = 1.0;
    m_factor = m_options.factor();
    setCoordinateScale(m_factor);
    m_fileName = fileName;
    return scale;
}

void GradedDXFProcessor::settleUnit(PattDXFMaths const& maths, RuleTable& rules, bool fromFile)
{
    StatedUnit const stated = statedUnit(maths, m_sections, fromFile ? &rules : nullptr);
    Processor::Unit unit = m_options.unit();
    if (stated.stated && !m_options.unitChosen()) {
        unit = stated.unit;
    } else if (stated.stated && (isMetric(unit) != isMetric(stated.unit) || (stated.exact && unit != stated.unit))) {
        showImportWarning(importText("The file states its unit (%1): %2; it is read in %3, as the import "
                                     "options say.")
                              .arg(stated.statement, unitName(stated.unit), unitName(unit)));
    }
    // The rule file's offsets are millimetres or inches, as the drawing is metric or not.
    if (fromFile)
        rules.takeUnits(isMetric(unit) ? RuleTable::Metric : RuleTable::English);
    double const factor = m_options.scale() * Processor::centimetresPer(unit);
    if (factor == m_factor)
        return;
    if (!(largestNumber(m_sections) * factor <= kMaxCoordinate))
        QOR_THROW_ASSERTION(importText("The drawing's numbers are out of range in %1.").arg(unitName(unit)));
    m_factor = factor;
    setCoordinateScale(factor);
    factorChanged();
}

bool GradedDXFProcessor::keepPoint(Point point, int layer, bool drillHole)
{
    if (!m_keptPoints)
        return false;
    point.layer = layer;
    if (drillHole)
        point.type = Point::DrillHole;
    m_keptPoints->push_back(point);
    return true;
}

void GradedDXFProcessor::placeLooseNotches(bool (*isNotchLayer)(int), bool (*takesNotches)(Polyline const&))
{
    if (!m_points || !m_polylines || !m_lines)
        return;
    double const reach = kNotchReach / m_factor;
    for (Point const& notch : *m_points) {
        if (!isNotchLayer(notch.layer))
            continue;
        // Placed already on a vertex of a polyline that takes notches, or on a line end.
        auto on = [&](Point const& point) { return isSamePos(point, notch, m_tolerance); };
        bool placed = std::any_of(m_lines->begin(), m_lines->end(),
                                  [&](Line const& line) { return on(line.start) || on(line.end); });
        for (Polyline const& polyline : *m_polylines)
            placed = placed || (takesNotches(polyline) && std::any_of(polyline.vertices.begin(),
                                                                      polyline.vertices.end(), on));
        if (placed)
            continue;
        // The vertex (of any polyline, a validation curve's too) or line end nearest to it.
        Point* nearest = nullptr;
        double best = reach;
        auto consider = [&](Point& point) {
            double d = distance(point, notch);
            if (d <= best) {
                best = d;
                nearest = &point;
            }
        };
        for (Polyline& polyline : *m_polylines)
            std::for_each(polyline.vertices.begin(), polyline.vertices.end(), consider);
        for (Line& line : *m_lines) {
            consider(line.start);
            consider(line.end);
        }
        if (nearest) {
            copyNotch(*nearest, notch);
            continue;
        }
        for (Polyline& polyline : *m_polylines)
            placed = insertOnEdge(polyline, notch, reach) || placed;
        if (!placed) {
            std::string const piece = m_blocks && !m_blocks->empty() ? m_blocks->back().name : std::string();
            LogLine(LogLevel2) << "Notch at" << notch.x << notch.y << "of piece" << piece
                               << "lies on no line of the piece";
        }
    }
}

// What the header states, read before the first block, so that the positions of the parse
// are compared in the file's unit too.
void GradedDXFProcessor::takeHeaderUnit()
{
    m_headerUnitTaken = true;
    if (m_options.unitChosen())
        return;
    PattDXFMaths maths(ImpExpDxf);
    StatedUnit const stated = statedUnit(maths, m_sections, nullptr);
    if (!stated.stated)
        return;
    m_factor = m_options.scale() * Processor::centimetresPer(stated.unit);
    setCoordinateScale(m_factor);
    factorChanged();
}

void GradedDXFProcessor::onBeginBlock(ParseState const& state)
{
    if (!m_headerUnitTaken)
        takeHeaderUnit();
    packLastBlock();
    AbstractDXFProcessor::onBeginBlock(state);
    m_keptPoints = m_polylines && m_blocks && !m_blocks->empty() ? &m_blocks->back().keptPoints : nullptr;
}

void GradedDXFProcessor::onEndBlock(ParseState const& state)
{
    Block* const closed = m_polylines && m_blocks && !m_blocks->empty() ? &m_blocks->back() : nullptr;
    AbstractDXFProcessor::onEndBlock(state);
    m_keptPoints = nullptr;
    if (closed && closed != m_lastBlock) {
        packLastBlock();
        m_lastBlock = closed;
    }
}

void GradedDXFProcessor::packLastBlock()
{
    if (m_lastBlock)
        packVertices(*m_lastBlock, &m_spareVertices);
    m_lastBlock = nullptr;
}

void GradedDXFProcessor::takeBlocks(PattDXFMaths const& maths, std::function<void(Block&)> const& take,
                                    std::function<void(Block&)> const& asRead)
{
    m_lastBlock = nullptr;
    // The nodes no block took go back to the heap for the blocks unpacked here.
    m_spareVertices.clear();
    for (Section& section : m_sections) {
        Section texts; // the texts outside the blocks, scaled on their own
        texts.texts.swap(section.texts);
        maths.scaleObjectsInSection(texts, m_factor);
        texts.texts.swap(section.texts);
        // One block at a time, in one visit: all but its vertices scaled, its vertices
        // unpacked if packed, shown to `asRead` and then scaled.
        while (!section.blocks.empty()) {
            Section one;
            one.blocks.splice(one.blocks.end(), section.blocks, section.blocks.begin());
            Block& block = one.blocks.front();
            std::list<Polyline> polylines;
            polylines.swap(block.polylines);
            maths.scaleObjectsInSection(one, m_factor);
            polylines.swap(block.polylines);
            unpackVertices(block);
            if (asRead)
                asRead(block);
            for (Polyline& polyline : block.polylines)
                maths.scalePoints(polyline.vertices, m_factor);
            take(block);
        }
    }
}

std::size_t GradedDXFProcessor::blockCount() const
{
    std::size_t count = 0;
    for (Section const& section : m_sections)
        count += section.blocks.size();
    return count;
}

} // namespace Import
} // namespace QorSystem
