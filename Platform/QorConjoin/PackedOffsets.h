#pragma once

#include <QorGeo/GeoPoint2D.h>

#include <cmath>
#include <emmintrin.h>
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

    // Items a list of `count` offsets takes.
    static std::size_t items(std::size_t count, std::uint8_t form)
    {
        return form == Narrow ? (count + 1) / 2 : form == Wide ? count : 2 * count;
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
    static constexpr double kRounding = 6755399441055744.0; // 1.5 · 2^52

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

    // The multiples' own values: what a code's distance counts from.
    static double baseOf(std::int32_t multiple) { return double(multiple) * (1.0 / kSteps); }

    // A code of `Code`: the multiple in its top bits, the distance in its low DistanceBits. The
    // base is worked out alike both ways, so a value reads back to the very same bits.
    template <class CodeType, int DistanceBits>
    struct Coding
    {
        using Code = CodeType;
        static constexpr int kMultipleBits = int(8 * sizeof(Code)) - DistanceBits;
        static constexpr std::int32_t kLargestMultiple = (std::int32_t(1) << (kMultipleBits - 1)) - 1;
        static constexpr std::int64_t kLargestDistance = (std::int64_t(1) << (DistanceBits - 1)) - 1;
        static constexpr std::uint32_t kDistanceMask = (std::uint32_t(1) << DistanceBits) - 1;

        // Whether a code holds the multiple and the distance.
        static bool holds(std::int32_t multiple, std::int64_t distance)
        {
            return std::uint32_t(multiple) + std::uint32_t(kLargestMultiple) <= std::uint32_t(2 * kLargestMultiple)
                   && std::uint64_t(distance) + std::uint64_t(kLargestDistance + 1) <= std::uint64_t(2 * kLargestDistance + 1);
        }

        static double unpack(Code code)
        {
            std::int32_t const whole = code;
            std::int32_t const multiple = whole >> DistanceBits;
            std::int32_t const distance = std::int32_t(std::uint32_t(whole) << (32 - DistanceBits)) >> (32 - DistanceBits);
            return fromBits(std::int64_t(std::uint64_t(bitsOf(baseOf(multiple))) + std::uint64_t(std::int64_t(distance))));
        }

        // The code of a multiple and distance it holds.
        static Code code(std::int32_t multiple, std::int64_t distance)
        {
            return Code((std::uint32_t(multiple) << DistanceBits) | (std::uint32_t(distance) & kDistanceMask));
        }
    };
    // Multiples up to ±41 943 cm and distances up to ±127 units; up to ±10.235 cm and ±8 units.
    using WideCode = Coding<std::int32_t, 8>;
    using NarrowCode = Coding<std::int16_t, 4>;

public:
    // A list split once into multiples and distances: the smallest form it fits, and what it
    // writes in that form.
    class Encoded
    {
    public:
        explicit Encoded(std::vector<GeoPoint2D> const& deltas) : m_deltas(deltas)
        {
            std::size_t const components = 2 * deltas.size();
            if (components > kInlineComponents)
                m_heap.resize(components);
            m_codes = components > kInlineComponents ? m_heap.data() : m_inline;
            // Most lists fit two bytes: tried first, in a pass of few steps.
            if (codeAll<NarrowCode>(deltas, reinterpret_cast<NarrowCode::Code*>(m_codes)))
                m_form = Narrow;
            else if (codeAll<WideCode>(deltas, m_codes))
                m_form = Wide;
        }
        Encoded(Encoded const&) = delete;
        Encoded& operator=(Encoded const&) = delete;

        Form form() const { return m_form; }
        // Writes the list into `room` (items(count, form()) items).
        void write(void* room) const
        {
            std::size_t const components = 2 * m_deltas.size();
            if (m_form == Narrow) {
                std::memcpy(room, m_codes, components * sizeof(NarrowCode::Code));
            } else if (m_form == Wide) {
                std::memcpy(room, m_codes, components * sizeof(WideCode::Code));
            } else {
                double* to = static_cast<double*>(room);
                for (GeoPoint2D const& d : m_deltas) {
                    *to++ = d.x();
                    *to++ = d.y();
                }
            }
        }

    private:
        static constexpr std::size_t kInlineComponents = 64;

        // Codes every component into `to`; false when one does not fit.
        template <class Coding>
        static bool codeAll(std::vector<GeoPoint2D> const& deltas, typename Coding::Code* to)
        {
            std::uint32_t misfits = 0;
            for (GeoPoint2D const& d : deltas) {
                misfits |= codePair<Coding>(d.x(), d.y(), to);
                to += 2;
            }
            return misfits == 0;
        }

        // Both components at once: each one's nearest multiple (rounded by the sum's own
        // rounding, |scaled| < 2^51; what lies beyond converts to INT32_MIN, which no code
        // holds) and its distance in bits from that multiple's base; nonzero when one does not
        // fit.
        template <class Coding>
        static std::uint32_t codePair(double x, double y, typename Coding::Code* to)
        {
            __m128d const values = _mm_set_pd(y, x);
            __m128d const rounding = _mm_set1_pd(kRounding);
            __m128d const scaled = _mm_mul_pd(values, _mm_set1_pd(kSteps));
            __m128i const multiples = _mm_cvttpd_epi32(_mm_sub_pd(_mm_add_pd(scaled, rounding), rounding));
            __m128d const bases = _mm_mul_pd(_mm_cvtepi32_pd(multiples), _mm_set1_pd(1.0 / kSteps));
            __m128i const distances = _mm_sub_epi64(_mm_castpd_si128(values), _mm_castpd_si128(bases));
            std::int32_t const first = _mm_cvtsi128_si32(multiples);
            std::int32_t const second = _mm_cvtsi128_si32(_mm_srli_si128(multiples, 4));
            std::int64_t const firstDistance = _mm_cvtsi128_si64(distances);
            std::int64_t const secondDistance = _mm_cvtsi128_si64(_mm_unpackhi_epi64(distances, distances));
            to[0] = Coding::code(first, firstDistance);
            to[1] = Coding::code(second, secondDistance);
            return std::uint32_t(!Coding::holds(first, firstDistance)) | std::uint32_t(!Coding::holds(second, secondDistance));
        }

        std::vector<GeoPoint2D> const& m_deltas;
        Form m_form = Plain;
        // The codes, of either size (room for the wider).
        WideCode::Code m_inline[kInlineComponents];
        std::vector<WideCode::Code> m_heap;
        WideCode::Code* m_codes;
    };

private:
    template <class Coding>
    static void readCodes(void const* room, std::size_t index, double* x, double* y)
    {
        typename Coding::Code const* codes = static_cast<typename Coding::Code const*>(room) + 2 * index;
        *x = Coding::unpack(codes[0]);
        *y = Coding::unpack(codes[1]);
    }
};

} // namespace QorSystem
