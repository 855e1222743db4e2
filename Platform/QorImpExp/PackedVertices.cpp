/*
 * Packs the vertices of polylines into a byte stream and reads them back. A vertex is stored as a
 * two-byte mask followed by the fields that differ from the vertex before it, so a stream can be
 * read only from its start and in order. VertexWriter and VertexReader must agree on the mask
 * bits, the field order and the field types. A Block holds one stream with a 64-bit count before
 * each polyline's vertices; a PackedLine holds the stream of one line and keeps the count beside
 * it.
 */
#include <QorImpExp/PackedVertices.h>

#include <cstdint>
#include <cstring>

namespace QorSystem {
namespace Import {

namespace {

// One bit a field: set when the field is written, else it is the previous vertex's. The
// four flags are bits of their own.
enum Field : std::uint16_t {
    // The values go into the stream. A vertex that differs only in x and y gets the mask 8 + 16 =
    // 24, and takes 18 bytes with eight-byte coordinates.
    Layer = 1 << 0,
    Tag = 1 << 1,
    Type = 1 << 2,
    X = 1 << 3,
    Y = 1 << 4,
    Attr1 = 1 << 5,
    NotchAngle = 1 << 6,
    Attr3 = 1 << 7,
    Attr5 = 1 << 8,
    Grading = 1 << 9,
    Flag = 1 << 10,
    AttrFlag = 1 << 11,
    OnEdge = 1 << 12,
    DrawnVertex = 1 << 13
};

bool same(int a, int b)
{
    return a == b;
}

// Bit for bit: -0.0 stays -0.0.
bool same(double a, double b)
{
    // With == a NaN would never equal itself and would be stored again for every vertex; compared
    // by bits, a repeated one counts as unchanged.
    std::uint64_t x = 0, y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

class VertexWriter
{
public:
    explicit VertexWriter(std::vector<unsigned char>& bytes) : m_bytes(bytes) {}
    ~VertexWriter() { flush(); }

    // Staged, and appended a vertex at a time.
    template <typename T>
    void put(T const& value)
    {
        // A value is never split over two flushes, so its type may take at most the 128 bytes of
        // the stage. A long grading may flush several times within one vertex.
        if (m_staged + sizeof(T) > sizeof(m_stage))
            flush();
        std::memcpy(m_stage + m_staged, &value, sizeof(T));
        m_staged += sizeof(T);
    }

    void flush()
    {
        if (m_staged == 0)
            return;
        std::size_t const at = m_bytes.size();
        // Reserving twice the need keeps many small appends from reallocating each time: 100 bytes
        // held and 20 staged reserve 240.
        if (m_bytes.capacity() < at + m_staged)
            m_bytes.reserve(2 * (at + m_staged));
        m_bytes.resize(at + m_staged);
        std::memcpy(m_bytes.data() + at, m_stage, m_staged);
        m_staged = 0;
    }

    void vertex(Point const& point, Point const& previous)
    {
        std::uint16_t fields = 0;
        fields |= same(point.layer, previous.layer) ? 0 : Layer;
        fields |= same(point.tag, previous.tag) ? 0 : Tag;
        fields |= same(point.type, previous.type) ? 0 : Type;
        fields |= same(point.x, previous.x) ? 0 : X;
        fields |= same(point.y, previous.y) ? 0 : Y;
        fields |= same(point.attr1, previous.attr1) ? 0 : Attr1;
        fields |= same(point.notchAngle, previous.notchAngle) ? 0 : NotchAngle;
        fields |= same(point.attr3, previous.attr3) ? 0 : Attr3;
        fields |= same(point.attr5, previous.attr5) ? 0 : Attr5;
        // Grading is not compared with the previous vertex: a filled one is written whole, and a
        // missing bit means empty, not unchanged.
        fields |= point.grading.empty() ? 0 : Grading;
        fields |= point.flag ? Flag : 0;
        fields |= point.attrFlag ? AttrFlag : 0;
        fields |= point.onEdge ? OnEdge : 0;
        fields |= point.drawnVertex ? DrawnVertex : 0;
        put(fields);
        // The order of these writes is the stream format; VertexReader::vertex must read in the
        // same order.
        if (fields & Layer)
            put(point.layer);
        if (fields & Tag)
            put(point.tag);
        if (fields & Type)
            put(point.type);
        if (fields & X)
            put(point.x);
        if (fields & Y)
            put(point.y);
        if (fields & Attr1)
            put(point.attr1);
        if (fields & NotchAngle)
            put(point.notchAngle);
        if (fields & Attr3)
            put(point.attr3);
        if (fields & Attr5)
            put(point.attr5);
        if (fields & Grading) {
            put(std::uint32_t(point.grading.size()));
            for (PointOffset const& offset : point.grading) {
                put(offset.x());
                put(offset.y());
            }
        }
        flush();
    }

private:
    std::vector<unsigned char>& m_bytes;
    unsigned char m_stage[128];
    std::size_t m_staged = 0;
};

// Walks a bare pointer without a length: the bytes must stay in place while it is used, and the
// caller must ask for no more than was written.
class VertexReader
{
public:
    explicit VertexReader(unsigned char const* bytes) : m_next(bytes) {}
    unsigned char const* position() const { return m_next; }

    template <typename T>
    void get(T& value)
    {
        // Values lie unaligned in the stream, the first one two bytes after the start of its mask,
        // so they are copied out rather than read through a cast pointer.
        std::memcpy(&value, m_next, sizeof(T));
        m_next += sizeof(T);
    }

    // The vertex after `point`, read over it.
    void vertex(Point& point)
    {
        // On entry the point must still hold the vertex read before, or a new Point for the first
        // one, since fields without a bit are left as they are.
        std::uint16_t fields = 0;
        get(fields);
        if (fields & Layer)
            get(point.layer);
        if (fields & Tag)
            get(point.tag);
        if (fields & Type)
            get(point.type);
        if (fields & X)
            get(point.x);
        if (fields & Y)
            get(point.y);
        if (fields & Attr1)
            get(point.attr1);
        if (fields & NotchAngle)
            get(point.notchAngle);
        if (fields & Attr3)
            get(point.attr3);
        if (fields & Attr5)
            get(point.attr5);
        // Must be emptied even when no grading follows, or the previous vertex's offsets would
        // stay.
        point.grading.clear();
        if (fields & Grading) {
            std::uint32_t count = 0;
            get(count);
            point.grading.reserve(count);
            for (std::uint32_t i = 0; i < count; ++i) {
                double x = 0.0, y = 0.0;
                get(x);
                get(y);
                point.grading.emplace_back(x, y);
            }
        }
        // The flags come from each mask afresh and are never carried over.
        point.flag = fields & Flag;
        point.attrFlag = fields & AttrFlag;
        point.onEdge = fields & OnEdge;
        point.drawnVertex = fields & DrawnVertex;
    }

private:
    unsigned char const* m_next;
};

// Each vertex against the one before it; the first against a new point.
void writeVertices(VertexWriter& writer, VertexList const& vertices)
{
    // Stands for the new Point that readers start from; both must have the same default values, or
    // fields left out of the first vertex would come back different.
    static Point const none;
    Point const* previous = &none;
    for (Point const& vertex : vertices) {
        writer.vertex(vertex, *previous);
        previous = &vertex;
    }
}

// Runs `write` on a buffer kept from one call to the next and appends what it wrote to
// `bytes` in one block of the exact size.
template <typename Write>
void appendPacked(std::vector<unsigned char>& bytes, Write write)
{
    // Keeps its capacity between calls, one buffer per thread. `write` must therefore not call
    // appendPacked itself.
    static thread_local std::vector<unsigned char> scratch;
    scratch.clear();
    {
        // The writer has to be destroyed before scratch is read, because its destructor flushes.
        // The count of an empty last polyline is still staged at that point.
        VertexWriter writer(scratch);
        write(writer);
    }
    if (bytes.empty()) {
        std::vector<unsigned char> exact(scratch.begin(), scratch.end());
        bytes.swap(exact);
    } else {
        bytes.insert(bytes.end(), scratch.begin(), scratch.end());
        bytes.shrink_to_fit();
    }
}

} // namespace

// Replaces the vertices by one stream in the order of block.polylines. While packed, polylines
// must not be added, removed or reordered, as readPacked matches the counts to them by position.
void packVertices(Block& block, VertexList* spare)
{
    appendPacked(block.packedVertices, [&block, spare](VertexWriter& writer) {
        for (Polyline& polyline : block.polylines) {
            writer.put(std::uint64_t(polyline.vertices.size()));
            writeVertices(writer, polyline.vertices);
            block.packedVertexCount += polyline.vertices.size();
            // Splicing hands the list nodes over without copying and leaves the polyline empty as
            // well, so the caller can reuse them.
            if (spare)
                spare->splice(spare->end(), polyline.vertices);
            else
                polyline.vertices.clear();
        }
    });
}

namespace {

// Reads the block's packed vertices in order: `start` takes each polyline before its own.
template <typename BlockType, typename Start, typename Visit>
void readPacked(BlockType& block, Start start, Visit visit)
{
    VertexReader reader(block.packedVertices.data());
    for (auto& polyline : block.polylines) {
        std::uint64_t count = 0;
        reader.get(count);
        start(polyline);
        // A new Point for each polyline, because writeVertices starts each one against a new point
        // too. The visitor gets this same object every time and must copy what it wants to keep.
        Point vertex;
        for (std::uint64_t i = 0; i < count; ++i) {
            reader.vertex(vertex);
            visit(vertex);
        }
    }
}

} // namespace

void unpackVertices(Block& block)
{
    // No bytes means nothing is packed; even an empty polyline would have left its eight-byte
    // count.
    if (block.packedVertices.empty())
        return;
    VertexList* vertices = nullptr;
    readPacked(block, [&vertices](Polyline& polyline) { vertices = &polyline.vertices; },
               [&vertices](Point const& vertex) { vertices->push_back(vertex); });
    block.packedVertices.clear();
    // clear() alone would keep the memory allocated.
    block.packedVertices.shrink_to_fit();
    block.packedVertexCount = 0;
}

void visitPackedVertices(Block const& block, std::function<void(Point const&)> const& visit)
{
    if (!block.packedVertices.empty())
        readPacked(block, [](Polyline const&) {}, visit);
}

PackedLine::PackedLine(VertexList& vertices) : m_size(vertices.size())
{
    appendPacked(m_bytes, [&vertices](VertexWriter& writer) { writeVertices(writer, vertices); });
    // Size and last type are taken before the list is cleared; the caller's list is empty
    // afterwards.
    m_lastType = vertices.empty() ? int(Point::PlainPoint) : vertices.back().type;
    vertices.clear();
}

VertexList PackedLine::unpacked() const
{
    VertexList vertices;
    Reader reader(*this);
    Point vertex;
    for (std::size_t i = 0; i < m_size; ++i) {
        reader.next(vertex);
        vertices.push_back(vertex);
    }
    return vertices;
}

// Reads one vertex and remembers where the next begins. The caller passes the same Point each
// time, starting with a new one, because it carries the unchanged fields.
void PackedLine::Reader::next(Point& vertex)
{
    VertexReader reader(m_next);
    reader.vertex(vertex);
    m_next = reader.position();
}

} // namespace Import
} // namespace QorSystem
