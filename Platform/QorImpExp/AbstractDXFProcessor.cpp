/*
 * Collects parsed DXF entities into sections and their blocks. Opening a section, a block or a
 * polyline adds an element to the list above it and aims member pointers at the lists inside that
 * element. The entity handlers append through these pointers and drop what arrives while the
 * pointer is null, so the order of calls alone decides where an entity lands. Closing only resets
 * pointers; the collected data stays in m_sections.
 */
#include <QorImpExp/AbstractDXFProcessor.h>

#include <utility>

namespace QorSystem {
namespace Import {

AbstractDXFProcessor::AbstractDXFProcessor()
    : m_blocks(nullptr)
    , m_sectionTexts(nullptr)
    , m_polylines(nullptr)
    , m_points(nullptr)
    , m_lines(nullptr)
    , m_texts(nullptr)
    , m_arcs(nullptr)
    , m_vertices(nullptr)
    , m_tolerance(0.001)
    , m_entityCounter(0)
{
}

AbstractDXFProcessor::~AbstractDXFProcessor() {}

QWidget* AbstractDXFProcessor::optionsPanel()
{
    return nullptr;
}

bool AbstractDXFProcessor::canImport(Document const*) const
{
    return true;
}

bool AbstractDXFProcessor::initProcessing(QIODevice&, QString const&)
{
    return true;
}

void AbstractDXFProcessor::onNewATTDEF(ParseState const&) {}

void AbstractDXFProcessor::onNewVertex(ParseState const& state)
{
    if (m_vertices)
        appendVertex(vertexOf(state));
}

// Reuses a list node from m_spareVertices while there is one: the splice relinks it to the end
// without allocating, and the assignment overwrites its old content. m_vertices must not be null,
// which onNewVertex checks.
void AbstractDXFProcessor::appendVertex(Point&& vertex)
{
    if (m_spareVertices.empty()) {
        m_vertices->push_back(std::move(vertex));
        return;
    }
    m_vertices->splice(m_vertices->end(), m_spareVertices, m_spareVertices.begin());
    m_vertices->back() = std::move(vertex);
}

Point AbstractDXFProcessor::vertexOf(ParseState const& state)
{
    Point vertex;
    vertex.layer = state.layer;
    vertex.x = state.x;
    vertex.y = state.y;
    return vertex;
}

void AbstractDXFProcessor::onNewPoint(ParseState const& state)
{
    if (!m_points)
        return;
    Point point;
    point.layer = state.layer;
    point.x = state.x;
    point.y = state.y;
    point.attr1 = state.pointZ;
    point.notchAngle = state.pointAngle;
    point.attr3 = state.pointWidth;
    m_points->push_back(std::move(point));
}

void AbstractDXFProcessor::onNewText(ParseState const& state)
{
    // Texts inside a block go to the block, those between blocks to the section, and those outside
    // any section are dropped.
    std::list<Text>* texts = m_texts ? m_texts : m_sectionTexts;
    if (!texts)
        return;
    Text text;
    text.layer = state.layer;
    text.x = state.x;
    text.y = state.y;
    text.height = state.height;
    text.rotation = state.rotation;
    text.value = state.text;
    text.style = state.style;
    texts->push_back(std::move(text));
}

void AbstractDXFProcessor::onNewLine(ParseState const& state)
{
    if (!m_lines)
        return;
    Line line;
    line.layer = state.layer;
    line.start.x = state.x;
    line.start.y = state.y;
    line.end.x = state.x2;
    line.end.y = state.y2;
    // The line takes the layer's index before the index moves on. With the counter at 0 and a
    // layer not seen before, the first line gets 1 and the update stores 2; a second line on that
    // layer gets 2 and leaves 3.
    line.number = layerIndex(state.layer);
    updateLayerIndex(state.layer);
    m_lines->push_back(std::move(line));
}

// A circle is collected as the arc that goes once round it.
void AbstractDXFProcessor::onNewCircle(ParseState const& state)
{
    // The state is const, so the angles are set on a copy, which keeps the centre and the radius.
    ParseState arc(state);
    arc.startAngle = 0.0;
    arc.endAngle = 360.0;
    onNewArc(arc);
}

void AbstractDXFProcessor::onNewArc(ParseState const& state)
{
    if (m_arcs)
        m_arcs->push_back(arcOf(state));
}

Arc AbstractDXFProcessor::arcOf(ParseState const& state)
{
    Arc arc;
    arc.centre.x = state.x;
    arc.centre.y = state.y;
    arc.radius = state.radius;
    arc.startAngle = state.startAngle;
    arc.endAngle = state.endAngle;
    return arc;
}

void AbstractDXFProcessor::onNewEntity(ParseState const&) {}

void AbstractDXFProcessor::onBeginPolyline(ParseState const& state)
{
    // Reset first, so that without an open block the coming vertices are dropped instead of
    // joining the polyline before.
    m_vertices = nullptr;
    if (!m_polylines)
        return;
    Polyline polyline;
    polyline.layer = state.layer;
    polyline.number = layerIndex(state.layer);
    polyline.flags = state.flags;
    updateLayerIndex(state.layer);
    m_polylines->push_back(std::move(polyline));
    // The address is taken from the stored element after the move, because the vertices arrive in
    // later calls, when the local polyline is gone.
    m_vertices = &m_polylines->back().vertices;
}

void AbstractDXFProcessor::onEndPolyline(ParseState const&)
{
    m_vertices = nullptr;
}

void AbstractDXFProcessor::onBeginBlock(ParseState const& state)
{
    // A block that begins before the last one has ended closes it here, without a call of
    // onEndBlock. Outside a section the lists then stay null, and the block's entities are
    // dropped.
    closeBlock();
    if (!m_blocks)
        return;
    Block block;
    block.layer = state.layer;
    block.name = state.name;
    block.flags = state.flags;
    block.baseX = state.x;
    block.baseY = state.y;
    m_blocks->push_back(std::move(block));
    Block& opened = m_blocks->back();
    m_polylines = &opened.polylines;
    m_points = &opened.points;
    m_lines = &opened.lines;
    m_texts = &opened.texts;
    m_arcs = &opened.arcs;
}

void AbstractDXFProcessor::onEndBlock(ParseState const&)
{
    closeBlock();
}

void AbstractDXFProcessor::onNewInsert(ParseState const&) {}

void AbstractDXFProcessor::onBeginSection(ParseState const& state)
{
    // A non-null m_blocks means a section is still open. It is ended first, with the state of the
    // section that is about to begin.
    if (m_blocks)
        onEndSection(state);
    Section section;
    section.name = state.name;
    m_sections.push_back(std::move(section));
    m_blocks = &m_sections.back().blocks;
    m_sectionTexts = &m_sections.back().texts;
}

// A block still open at the section's end is closed through the virtual onEndBlock, so that
// a processor that opens blocks of its own gets their end.
void AbstractDXFProcessor::onEndSection(ParseState const& state)
{
    if (m_polylines)
        onEndBlock(state);
    // Repeated because an override of onEndBlock need not have reset the lists.
    closeBlock();
    m_blocks = nullptr;
    m_sectionTexts = nullptr;
}

void AbstractDXFProcessor::updateLayerIndex(int layer)
{
    m_layerIndex[layer] = ++m_entityCounter;
}

// A layer asked for the first time takes the next number of the counter that entities use too, so
// a lookup can also move the counter on.
int AbstractDXFProcessor::layerIndex(int layer)
{
    auto found = m_layerIndex.find(layer);
    if (found == m_layerIndex.end())
        found = m_layerIndex.insert(std::make_pair(layer, ++m_entityCounter)).first;
    return found->second;
}

void AbstractDXFProcessor::startEntity(ParseState& state)
{
    state.number = ++m_entityCounter;
    m_layerIndex[state.layer] = state.number;
}

void AbstractDXFProcessor::addHeaderEntry(std::string const& name, std::string const& value)
{
    // Entries go to the section opened last, even after its end; before the first section there is
    // no place for them.
    if (m_sections.empty())
        return;
    m_sections.back().headers.push_back(HeaderEntry{name, value});
}

// Leaves m_blocks and m_sectionTexts alone, so that another block or a section text can follow.
// Calling it with no block open changes nothing.
void AbstractDXFProcessor::closeBlock()
{
    m_polylines = nullptr;
    m_points = nullptr;
    m_lines = nullptr;
    m_texts = nullptr;
    m_arcs = nullptr;
    m_vertices = nullptr;
}

} // namespace Import
} // namespace QorSystem
