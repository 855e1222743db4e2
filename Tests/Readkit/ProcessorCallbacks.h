/*
 * Feeds hand-made ParseState records to a processor in the order a drawing would, so that a test
 * needs no DXF text. The constructor opens a section and usually a block, the entity methods add
 * to it, and endBlock and endSection close what is open. The accessors then read from the last
 * section and its last block, so they need one to exist.
 */
#pragma once

// Drives the parse callbacks of a DXF processor by hand.
#include <QorImpExp/AbstractDXFProcessor.h>
#include <QorImpExp/Block.h>
#include <QorImpExp/PackedVertices.h>

#include <initializer_list>
#include <iterator>
#include <list>
#include <string>
#include <utility>

namespace QorSystem {
namespace Testing {

typedef std::initializer_list<std::pair<double, double>> Vertices;

// The callbacks of one processor, inside one block "P" of a section.
template <typename Processor>
struct ProcessorCallbacks
{
    Processor processor;

    // With openBlock false the section stays without a block, so block() and what builds on it
    // must not be called until one is begun.
    explicit ProcessorCallbacks(char const* section = "BLOCKS", bool openBlock = true)
    {
        Import::ParseState state;
        state.name = section;
        processor.onBeginSection(state);
        if (openBlock) {
            state.name = "P";
            processor.onBeginBlock(state);
        }
    }

    // Sends begin, vertices and end with one state, so the layer is also set on each vertex and
    // the end still carries the last coordinates.
    void polyline(int layer, Vertices vertices)
    {
        Import::ParseState state;
        state.layer = layer;
        processor.onBeginPolyline(state);
        for (auto const& vertex : vertices) {
            state.x = vertex.first;
            state.y = vertex.second;
            processor.onNewVertex(state);
        }
        processor.onEndPolyline(state);
    }
    void line(int layer, double x1, double y1, double x2, double y2)
    {
        Import::ParseState state;
        state.layer = layer;
        state.x = x1;
        state.y = y1;
        state.x2 = x2;
        state.y2 = y2;
        processor.onNewLine(state);
    }
    // The notch value travels in pointZ and the angle in pointAngle.
    void point(int layer, double x, double y, double notchValue = 0.0, double angle = 720.0)
    {
        Import::ParseState state;
        state.layer = layer;
        state.x = x;
        state.y = y;
        state.pointZ = notchValue;
        state.pointAngle = angle;
        processor.onNewPoint(state);
    }
    void text(int layer, double x, double y, std::string const& value)
    {
        Import::ParseState state;
        state.layer = layer;
        state.x = x;
        state.y = y;
        state.text = value;
        processor.onNewText(state);
    }
    // Unlike a text, an attribute definition passes its place in x2 and y2; x and y keep their
    // defaults.
    void attribute(int layer, double x, double y, std::string const& value)
    {
        Import::ParseState state;
        state.layer = layer;
        state.x2 = x;
        state.y2 = y;
        state.text = value;
        processor.onNewATTDEF(state);
    }
    // A processor may pack a finished block's vertices until the drawing is built; the
    // checks read them unpacked, as the build does.
    void endBlock()
    {
        // Checked beforehand because back() on an empty list is undefined, and a test may end a
        // block where none was begun.
        bool const open = !processor.sections().empty() && !blocks().empty();
        processor.onEndBlock(Import::ParseState());
        if (open)
            Import::unpackVertices(const_cast<Block&>(blocks().back()));
    }

    // Ends the section; the checks read its blocks unpacked.
    void endSection()
    {
        processor.onEndSection(Import::ParseState());
        for (Block const& ended : blocks())
            Import::unpackVertices(const_cast<Block&>(ended));
    }

    // Needs a begun section. After endBlock the last block is still the ended one, so tests can go
    // on reading it.
    std::list<Block> const& blocks() const { return processor.sections().back().blocks; }
    Block const& block() const { return blocks().back(); }
    // Walks the list from its start; the index must be below the number of polylines.
    Polyline const& polyline(int index) const { return *std::next(block().polylines.begin(), index); }
    Point const& vertex(int polyline, int index) const
    {
        // The parameter hides the method of the same name, hence the explicit this.
        return *std::next(this->polyline(polyline).vertices.begin(), index);
    }
};

} // namespace Testing
} // namespace QorSystem
