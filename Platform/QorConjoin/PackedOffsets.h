#pragma once

#include <QorGeo/GeoPoint2D.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace QorSystem {

// Per-size offsets stored in eight-byte items, in half the room where the values allow it.
// Offsets in graded files are mostly whole multiples of 1/200 cm, or a few units in the last
// place off one: such a component is kept as the multiple and the distance in bits, in four
// bytes, and reads back to the very same bits. A list with any other value is kept as plain
// numbers, sixteen bytes an offset.
class PackedOffsets
{
public:
    static constexpr std::size_t kItemSize = 8;

    // Whether every component of the list can be kept packed.
    static bool fits(std::vector<GeoPoint2D> const& deltas)
    {
        std::int32_t code;
        for (GeoPoint2D const& d : deltas) {
            if (!pack(d.x(), &code) || !pack(d.y(), &code))
                return false;
        }
        return true;
    }
    // Items a list of `count` offsets takes.
    static std::size_t items(std::size_t count, bool packed) { return packed ? count : 2 * count; }

    // Writes the list into `room` (items(deltas.size(), packed) items); `packed` only where it fits.
    static void write(void* room, bool packed, std::vector<GeoPoint2D> const& deltas)
    {
        if (packed) {
            std::int32_t* to = static_cast<std::int32_t*>(room);
            for (GeoPoint2D const& d : deltas) {
                pack(d.x(), to++);
                pack(d.y(), to++);
            }
            return;
        }
        double* to = static_cast<double*>(room);
        for (GeoPoint2D const& d : deltas) {
            *to++ = d.x();
            *to++ = d.y();
        }
    }

    // The offset of a 0-based size from what write() wrote.
    static GeoPoint2D read(void const* room, bool packed, std::size_t index)
    {
        if (packed) {
            std::int32_t const* codes = static_cast<std::int32_t const*>(room) + 2 * index;
            return GeoPoint2D(unpack(codes[0]), unpack(codes[1]));
        }
        double const* values = static_cast<double const*>(room) + 2 * index;
        return GeoPoint2D(values[0], values[1]);
    }
    // The x and y of a 0-based size into two numbers.
    static void read(void const* room, bool packed, std::size_t index, double* x, double* y)
    {
        GeoPoint2D const d = read(room, packed, index);
        *x = d.x();
        *y = d.y();
    }

private:
    static constexpr double kSteps = 200.0;
    // The multiple takes the top 24 bits of a code, the distance in bits the low 8.
    static constexpr double kLargestMultiple = 8388607.0;

    static std::int64_t bitsOf(double value)
    {
        std::int64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }
    static double fromBits(std::int64_t bits)
    {
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    static double unpack(std::int32_t code)
    {
        std::int32_t const multiple = code >> 8;
        std::int8_t const distance = std::int8_t(std::uint32_t(code) & 0xFFu);
        return fromBits(std::int64_t(std::uint64_t(bitsOf(double(multiple) / kSteps)) + std::uint64_t(distance)));
    }

    // The code of a value, false when it has none (the value reads back only as itself).
    static bool pack(double value, std::int32_t* code)
    {
        double const scaled = value * kSteps;
        if (!(std::fabs(scaled) <= kLargestMultiple))
            return false; // also NaN
        std::int32_t const multiple = std::int32_t(std::lround(scaled));
        std::int64_t const distance =
            std::int64_t(std::uint64_t(bitsOf(value)) - std::uint64_t(bitsOf(double(multiple) / kSteps)));
        if (distance < -128 || distance > 127)
            return false;
        *code = std::int32_t((std::uint32_t(multiple) << 8) | (std::uint32_t(distance) & 0xFFu));
        return bitsOf(unpack(*code)) == bitsOf(value);
    }
};

} // namespace QorSystem
