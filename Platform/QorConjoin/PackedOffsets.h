#pragma once

#include <QorGeo/GeoPoint2D.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace QorSystem {

// Per-size offsets stored in eight-byte items, in a half or a quarter of the room where the
// values allow it. Offsets in graded files are mostly whole multiples of 1/200 cm, or a few
// units in the last place off one: such a component is kept as the multiple and the distance
// in bits, in four bytes (or two, for small multiples and distances), and reads back to the
// very same bits. A list with any other value is kept as plain numbers, sixteen bytes an offset.
class PackedOffsets
{
public:
    static constexpr std::size_t kItemSize = 8;
    // How a list is kept: its numbers, four-byte codes or two-byte codes.
    enum Form : std::uint8_t { Plain = 0, Wide = 1, Narrow = 2 };

    // The smallest form every component of the list fits.
    static Form formOf(std::vector<GeoPoint2D> const& deltas)
    {
        if (allFit<NarrowCode>(deltas))
            return Narrow;
        return allFit<WideCode>(deltas) ? Wide : Plain;
    }
    // Items a list of `count` offsets takes.
    static std::size_t items(std::size_t count, std::uint8_t form)
    {
        return form == Narrow ? (count + 1) / 2 : form == Wide ? count : 2 * count;
    }

    // Writes the list into `room` (items(deltas.size(), form) items) in a form it fits.
    static void write(void* room, std::uint8_t form, std::vector<GeoPoint2D> const& deltas)
    {
        if (form == Narrow)
            writeCodes<NarrowCode>(room, deltas);
        else if (form == Wide)
            writeCodes<WideCode>(room, deltas);
        else
            writePlain(room, deltas);
    }

    // The offset of a 0-based size from what write() wrote.
    static GeoPoint2D read(void const* room, std::uint8_t form, std::size_t index)
    {
        double x;
        double y;
        read(room, form, index, &x, &y);
        return GeoPoint2D(x, y);
    }
    static void read(void const* room, std::uint8_t form, std::size_t index, double* x, double* y)
    {
        if (form == Narrow) {
            readCodes<NarrowCode>(room, index, x, y);
        } else if (form == Wide) {
            readCodes<WideCode>(room, index, x, y);
        } else {
            double const* values = static_cast<double const*>(room) + 2 * index;
            *x = values[0];
            *y = values[1];
        }
    }

private:
    static constexpr double kSteps = 200.0;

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

    // A code of `Code`: the multiple in its top bits, the distance in its low kDistanceBits.
    template <class CodeType, int DistanceBits>
    struct Coding
    {
        using Code = CodeType;
        static constexpr int kDistanceBits = DistanceBits;
        static constexpr int kMultipleBits = int(8 * sizeof(Code)) - DistanceBits;
        static constexpr std::int64_t kLargestMultiple = (std::int64_t(1) << (kMultipleBits - 1)) - 1;
        static constexpr std::int64_t kLargestDistance = (std::int64_t(1) << (DistanceBits - 1)) - 1;
        static constexpr std::uint32_t kDistanceMask = (std::uint32_t(1) << DistanceBits) - 1;

        static double unpack(Code code)
        {
            std::int32_t const whole = code;
            std::int32_t const multiple = whole >> DistanceBits;
            std::int32_t const distance = std::int32_t(std::uint32_t(whole) << (32 - DistanceBits)) >> (32 - DistanceBits);
            return fromBits(std::int64_t(std::uint64_t(bitsOf(double(multiple) / kSteps)) + std::uint64_t(std::int64_t(distance))));
        }

        // The code of a value, false when it has none.
        static bool pack(double value, Code* code)
        {
            double const scaled = value * kSteps;
            if (!(std::fabs(scaled) <= double(kLargestMultiple)))
                return false; // also NaN
            std::int32_t const multiple = std::int32_t(std::lround(scaled));
            std::int64_t const distance =
                std::int64_t(std::uint64_t(bitsOf(value)) - std::uint64_t(bitsOf(double(multiple) / kSteps)));
            if (distance < -kLargestDistance - 1 || distance > kLargestDistance)
                return false;
            *code = Code((std::uint32_t(multiple) << DistanceBits) | (std::uint32_t(distance) & kDistanceMask));
            return bitsOf(unpack(*code)) == bitsOf(value);
        }
    };
    // Multiples up to ±41 943 cm and distances up to ±127 units; up to ±10.235 cm and ±8 units.
    using WideCode = Coding<std::int32_t, 8>;
    using NarrowCode = Coding<std::int16_t, 4>;

    template <class Coding>
    static bool allFit(std::vector<GeoPoint2D> const& deltas)
    {
        typename Coding::Code code;
        for (GeoPoint2D const& d : deltas) {
            if (!Coding::pack(d.x(), &code) || !Coding::pack(d.y(), &code))
                return false;
        }
        return true;
    }

    template <class Coding>
    static void writeCodes(void* room, std::vector<GeoPoint2D> const& deltas)
    {
        typename Coding::Code* to = static_cast<typename Coding::Code*>(room);
        for (GeoPoint2D const& d : deltas) {
            Coding::pack(d.x(), to++);
            Coding::pack(d.y(), to++);
        }
    }

    template <class Coding>
    static void readCodes(void const* room, std::size_t index, double* x, double* y)
    {
        typename Coding::Code const* codes = static_cast<typename Coding::Code const*>(room) + 2 * index;
        *x = Coding::unpack(codes[0]);
        *y = Coding::unpack(codes[1]);
    }

    static void writePlain(void* room, std::vector<GeoPoint2D> const& deltas)
    {
        double* to = static_cast<double*>(room);
        for (GeoPoint2D const& d : deltas) {
            *to++ = d.x();
            *to++ = d.y();
        }
    }
};

} // namespace QorSystem
