#pragma once

#include "IbaFile.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <new>
#include <vector>

// The piece model of one loaded IBA file: its grading dimensions with their size lists and
// its lines of graded points. Plain structures; every function answers a small result code.
namespace QorSystem {

struct iba_size_entry
{
    std::int32_t numeric;
    std::int32_t value;
    char name[8];
};

struct iba_dimension
{
    std::uint32_t num_sizes;
    std::uint32_t base_index;
    std::uint32_t break_index;
    std::uint32_t active_index;
    iba_size_entry* sizes;
};

struct iba_delta
{
    std::int32_t dx;
    std::int32_t dy;
};

struct iba_delta_array
{
    std::int32_t dimension;
    std::int32_t mode;
    std::uint32_t count;
    iba_delta* delta;
};

struct iba_point
{
    std::uint32_t num_coords;
    std::int32_t (*coords)[2];
    std::int32_t notch;
    std::int32_t corner;
    std::int32_t arc_point;
    std::int32_t kind;
    std::int32_t attribute;
    std::int32_t line_type;
    std::uint32_t num_delta_arrays;
    iba_delta_array* deltas;
    // Set when the coordinates and delta arrays lie in the model's arena, not in arrays of
    // their own (ibadata_own_arrays gives them their own).
    std::int32_t in_arena;
};

struct iba_line
{
    std::uint32_t num_points;
    std::int32_t first_line;
    std::int32_t cutout;
    iba_point* points;
};

// Memory handed out in order and let go with the model, or block by block once nothing uses
// a block: the arrays of its intermediate points, many and small.
class IbaArena
{
public:
    IbaArena() = default;
    IbaArena(IbaArena const&) = delete;
    IbaArena& operator=(IbaArena const&) = delete;

    std::size_t blockCount() const { return m_blocks.size(); }
    // The bytes of the blocks still held.
    std::size_t heldBytes() const;
    // The block holding `room`, trying `hint` first; blockCount() when none held does.
    std::size_t blockOf(void const* room, std::size_t hint) const
    {
        return hint < m_blocks.size() && holds(hint, room) ? hint : searchBlockOf(room);
    }
    // Lets the block go; what it handed out must no longer be used.
    void release(std::size_t block);

    // Value-initialised room for `count` objects of a trivial type; null when memory runs out.
    template <typename T>
    T* take(std::size_t count)
    {
        static_assert(std::is_trivial<T>::value, "value-initialised as zero bytes");
        void* room = bytes(sizeof(T) * count);
        if (room)
            std::memset(room, 0, sizeof(T) * count);
        return static_cast<T*>(room);
    }

private:
    // Room in the current block when it has enough, inline: the reader takes it for every point.
    void* bytes(std::size_t size)
    {
        std::size_t const aligned = (size + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
        if (m_used + aligned > m_size)
            return bytesInNewBlock(aligned);
        void* room = m_blocks.back().get() + m_used;
        m_used += aligned;
        return room;
    }
    void* bytesInNewBlock(std::size_t aligned);
    bool holds(std::size_t block, void const* room) const
    {
        auto const start = reinterpret_cast<std::uintptr_t>(m_blocks[block].get());
        auto const at = reinterpret_cast<std::uintptr_t>(room);
        return start != 0 && at >= start && at - start < m_sizes[block];
    }
    std::size_t searchBlockOf(void const* room) const;

    std::vector<std::unique_ptr<unsigned char[]>> m_blocks;
    std::vector<std::size_t> m_sizes;
    std::size_t m_used = 0;
    std::size_t m_size = 0;
};

struct iba_file_data
{
    iba_file* file;
    std::uint32_t num_dimensions;
    iba_dimension* dimensions;
    std::uint32_t num_lines;
    iba_line* lines;
    double factor1;
    double factor2;
    char name[10];
    char text[32];
    QString base_name;
    QString fabric;
    QString quantity;
    std::uint32_t base_size_position;
    IbaArena arena;
};

// Load results.
enum IbaLoadResult
{
    IbaLoaded = 0,
    IbaLoadNoMemory = 1,
    IbaLoadMalformed = 2,
    IbaLoadMissingCoordinates = 4,
    IbaLoadTooLarge = 5,
};

// Bounds of one piece: its points times the sizes of all its dimensions (each point carries
// a delta per size), and the points one coordinate record may expand to (arcs included).
const std::uint64_t kIbaMaxGradedValues = 1000000;
const std::uint32_t kIbaMaxRecordPoints = 20000;

// Why the last IBADataLoadFile failed, in words a user can act on (empty after a success).
QString ibadata_load_failure();

// Accessor results.
enum IbaAccessResult
{
    IbaAccessOk = 0,
    IbaAccessOutOfRange = 3,
};

int IBADataLoadFile(QString path, void** handle, double factor1, double factor2, std::vector<iba_file_data*>& list);
int IBADataReleaseFile(void* handle);

int IBADataGetAttributes(void* handle, char** text, char** name);
int IBADataGetNumDimensions(void* handle, unsigned* n);
int IBADataGetNumSizes(void* handle, unsigned dim, unsigned* n);
int IBADataGetBaseSizeIndex(void* handle, unsigned dim, unsigned* i);
int IBADataGetSizeInfo(void* handle, unsigned dim, unsigned size, int* value, int* numeric, char** name);
int IBADataResetActiveSize(void* handle, unsigned dim);
int IBADataSetActiveSize(void* handle, unsigned dim, unsigned size);
int IBADataGetNumLines(void* handle, unsigned* n);
int IBADataGetNumPoints(void* handle, unsigned line, unsigned* n);
int IBADataGetLineType(void* handle, unsigned line, int* type);
int IBADataGetLineInfo(void* handle, unsigned line, int* first);
int IBADataGetLineCutoutInfo(void* handle, unsigned line, int* cutout);
int IBADataGetPointCoords(void* handle, unsigned line, unsigned point, int* x, int* y, int* corner, int* arc);
int IBADataGetPointDelta(void* handle, unsigned line, unsigned point, unsigned dim, unsigned size, int* dx, int* dy);
int IBADataGetNotchInfo(void* handle, unsigned line, unsigned point, int* has_notch, int* x, int* y, int* attribute);

// Appends a zero-filled point to the line, growing its array geometrically; null when it cannot.
iba_point* ibadata_append_point(iba_line* line);

// Frees a point's coordinates and delta arrays and clears it.
void ibadata_free_point(iba_point& point);
// Frees a line's points and leaves it empty.
void ibadata_free_line_points(iba_line& line);
// Frees a model's lines in order, one at a time, and each arena block as soon as no line
// still held uses it: for a reader that takes the lines one after another.
class IbaLineRelease
{
public:
    explicit IbaLineRelease(iba_file_data* model);
    // Frees the points of `line`, which is the line after the one freed before (0 first).
    void freeLine(std::uint32_t line);

private:
    iba_file_data* m_model;
    // (last line using the block, block), by line.
    std::vector<std::pair<std::uint32_t, std::size_t>> m_lastUse;
    std::size_t m_next = 0;
};

// Gives a point whose arrays lie in its model's arena arrays of its own, which can be
// replaced and freed one by one; 0, or 1 when memory runs out.
int ibadata_own_arrays(iba_point& point);

// Fills array[from..to] (either direction) from array[from] towards (x, y) in equal steps.
void ibadata_distribute_delta(iba_delta* array, int from, int to, int x, int y);

} // namespace QorSystem
