#pragma once

#include <QorImpExp/Block.h>

#include <cstddef>
#include <functional>
#include <list>
#include <vector>

namespace QorSystem {
namespace Import {

// The vertices of a block's polylines packed into a few bytes each, for a reader that holds
// a whole drawing before it builds it: a vertex writes only the fields that differ from the
// vertex before it. The polylines keep all else; their vertex lists are empty while packed.
// Their nodes go to `spare`, when given, for the vertices read next.
void packVertices(Block& block, VertexList* spare = nullptr);
// Gives the polylines back the vertices packed, exactly as they were; nothing when none are.
void unpackVertices(Block& block);
// Every packed vertex of the block, in order, left packed.
void visitPackedVertices(Block const& block, std::function<void(Point const&)> const& visit);

// One line's vertices packed the same way, read back whole or one vertex after another.
class PackedLine
{
public:
    PackedLine() = default;
    // Packs the vertices and empties the list.
    explicit PackedLine(VertexList& vertices);

    std::size_t size() const { return m_size; }
    // The type of the last vertex; a plain point for none.
    int lastType() const { return m_lastType; }
    VertexList unpacked() const;

    // Reads the vertices in order, each over the one before.
    class Reader
    {
    public:
        explicit Reader(PackedLine const& line) : m_next(line.m_bytes.data()) {}
        // The next vertex, written over `vertex`, which holds the one before (or is new).
        void next(Point& vertex);

    private:
        unsigned char const* m_next;
    };

private:
    std::vector<unsigned char> m_bytes;
    std::size_t m_size = 0;
    int m_lastType = Point::PlainPoint;
};

} // namespace Import
} // namespace QorSystem
