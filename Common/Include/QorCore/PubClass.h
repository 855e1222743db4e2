#pragma once

#include <QorCore/AssertionError.h>

#include <QIODevice>
#include <QString>
#include <QTextCodec>
#include <QTextStream>

#include <cstdint>
#include <cstring>
#include <string>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <charconv>
#include <type_traits>
#include <vector>

namespace QorSystem {

// The text stream of the DXF writers. A group is two lines: the code, right-aligned in three
// characters, and the value. An int streamed while no code waits becomes the code; any other
// value, or an int while a code waits, is written as that code's value. Doubles are written in
// fixed notation with 6 decimals, trailing zeros dropped (12.5, 0.000001, 1200000): every
// position of a drawing keeps a millionth of its unit. On a device the groups are gathered as
// bytes (texts in the locale's codec, as a text stream writes them) and handed to the device in
// large pieces; flush() hands over the rest.
class DXFStream : public QTextStream
{
public:
    // Decimals of a double group value.
    static constexpr int kValueDecimals = 6;
    // Room that numberText needs for any double.
    static constexpr int kNumberRoom = 340;

    explicit DXFStream(QIODevice* device)
        : QTextStream(device), mCode(-1), mDevice(device), mCodec(QTextCodec::codecForLocale()),
          mBytes(new char[kChunk]), mUsed(0)
    {
    }
    explicit DXFStream(QString* text, QIODevice::OpenMode mode = QIODevice::ReadWrite)
        : QTextStream(text, mode), mCode(-1), mDevice(nullptr), mCodec(nullptr), mUsed(0)
    {
    }
    ~DXFStream() { flush(); }
    DXFStream(DXFStream const&) = delete;
    DXFStream& operator=(DXFStream const&) = delete;

    // Hands what is gathered to the device.
    void flush()
    {
        if (mDevice && mUsed != 0) {
            mDevice->write(mBytes.get(), qint64(mUsed));
            mUsed = 0;
        }
        QTextStream::flush();
    }

    // The value times 10^decimals rounded to the nearest integer, when that is exact in a
    // double; false for a value too large (or not finite).
    static constexpr unsigned long long power10(int n) { return n == 0 ? 1ULL : 10ULL * power10(n - 1); }

    static bool scaledDecimal(double value, int decimals, long long& scaled)
    {
        static constexpr double kPowers[] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
        double const product = value * kPowers[decimals];
        if (!(std::fabs(product) < 9e15))
            return false;
        // Halves away from zero, as llround, without its call.
        scaled = static_cast<long long>(product < 0.0 ? product - 0.5 : product + 0.5);
        return true;
    }

    // A number in fixed notation with 0 to 9 decimals, in the C locale; trimmed, without its
    // trailing zeros and point. A value that rounds to zero has no sign. `digits` holds
    // kNumberRoom characters; answers the length.
    static int numberText(char* digits, double value, int decimals, bool trimmed)
    {
        switch (decimals) {
        case 0: return fixedText<0>(digits, value, trimmed);
        case 1: return fixedText<1>(digits, value, trimmed);
        case 2: return fixedText<2>(digits, value, trimmed);
        case 3: return fixedText<3>(digits, value, trimmed);
        case 4: return fixedText<4>(digits, value, trimmed);
        case 5: return fixedText<5>(digits, value, trimmed);
        case 6: return fixedText<6>(digits, value, trimmed);
        case 7: return fixedText<7>(digits, value, trimmed);
        case 8: return fixedText<8>(digits, value, trimmed);
        default: return fixedText<9>(digits, value, trimmed);
        }
    }

    // The same with the decimals known where it is called, so that no division waits on them.
    template <int Decimals>
    static int fixedText(char* digits, double value, bool trimmed)
    {
        static_assert(Decimals >= 0 && Decimals <= 9, "0 to 9 decimals");
        constexpr unsigned long long kUnit = power10(Decimals);
        long long scaled = 0;
        if (!scaledDecimal(value, Decimals, scaled)) {
            char* end = std::to_chars(digits, digits + kNumberRoom, value, std::chars_format::fixed, Decimals).ptr;
            return int((trimmed ? trimmedEnd(digits, end) : end) - digits);
        }
        char* end = digits;
        if (scaled < 0)
            *end++ = '-';
        unsigned long long const magnitude = scaled < 0 ? 0ULL - static_cast<unsigned long long>(scaled)
                                                        : static_cast<unsigned long long>(scaled);
        end = writeWhole(end, magnitude / kUnit);
        if constexpr (Decimals > 0) {
            unsigned long long const fraction = magnitude % kUnit;
            if (trimmed && fraction == 0)
                return int(end - digits);
            *end++ = '.';
            writeFraction(end, fraction, Decimals);
            end += Decimals;
            // A fraction that is not zero ends in a digit that is not.
            while (trimmed && end[-1] == '0')
                --end;
        }
        return int(end - digits);
    }

    template <typename T>
    DXFStream& operator<<(T const& value)
    {
        if constexpr (std::is_same<T, int>::value) {
            if (mCode < 0) {
                mCode = value;
                return *this;
            }
        }
        writeGroup(value);
        return *this;
    }

    // The two groups that start an entity: code 0 with its type, then code 8 with its layer.
    template <std::size_t N>
    void writeEntityStart(char const (&type)[N], int layer)
    {
        QOR_CHECK_CONDITION(mCode < 0);
        if (!mDevice) {
            *this << 0 << type << 8 << layer;
            return;
        }
        char* const line = room(4 + N + 4 + 12);
        writeShortCode(line, 0);
        std::memcpy(line + 4, type, N - 1);
        line[3 + N] = '\n';
        char* const layerLine = line + 4 + N;
        writeShortCode(layerLine, 8);
        char* const end = std::to_chars(layerLine + 4, layerLine + 4 + 12, layer).ptr;
        *end = '\n';
        mUsed += std::size_t(end + 1 - line);
    }

    // Writes the waiting code with this value; a value without a code is a programming error.
    template <typename T>
    void writeGroup(T const& value)
    {
        QOR_CHECK_CONDITION(mCode >= 0);
        if constexpr (std::is_arithmetic<T>::value) {
            if (mDevice && mCode < 100) {
                writeNumberGroup(value);
                mCode = -1;
                return;
            }
        }
        if constexpr (std::is_array<T>::value || std::is_same<T, char const*>::value) {
            std::size_t const length = std::strlen(value);
            if (mDevice && mCode < 100 && length <= kChunk / 2) {
                // The code, the text and the line's end in one piece.
                char* const line = room(4 + length + 1);
                writeShortCode(line, mCode);
                std::memcpy(line + 4, value, length);
                line[4 + length] = '\n';
                mUsed += 4 + length + 1;
                mCode = -1;
                return;
            }
        }
        writeCode(mCode);
        writeValue(value);
        writeAscii("\n", 1);
        mCode = -1;
    }

private:
    static constexpr std::size_t kChunk = 1 << 16;

    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";

    // A whole number's digits; answers their end.
    static char* writeWhole(char* text, unsigned long long whole)
    {
        if (whole < 10) {
            *text = char('0' + whole);
            return text + 1;
        }
        if (whole < 100) {
            std::memcpy(text, kPairs + 2 * whole, 2);
            return text + 2;
        }
        if (whole < 10000) {
            int const digits = whole < 1000 ? 3 : 4;
            writeFraction(text, whole, digits);
            return text + digits;
        }
        return std::to_chars(text, text + 24, whole).ptr;
    }

    // The `places` lowest digits of a number, leading zeros kept, two at a time.
    static void writeFraction(char* text, unsigned long long fraction, int places)
    {
        if (places == 6) {
            unsigned const high = unsigned(fraction / 10000), low = unsigned(fraction % 10000);
            std::memcpy(text, kPairs + 2 * high, 2);
            std::memcpy(text + 2, kPairs + 2 * (low / 100), 2);
            std::memcpy(text + 4, kPairs + 2 * (low % 100), 2);
            return;
        }
        int i = places;
        for (; i >= 2; i -= 2, fraction /= 100)
            std::memcpy(text + i - 2, kPairs + 2 * (fraction % 100), 2);
        if (i == 1)
            text[0] = char('0' + fraction % 10);
    }

    // The end of a fixed number without its trailing zeros, nor a point left last.
    static char* trimmedEnd(char* digits, char* end)
    {
        if (std::find(digits, end, '.') == end)
            return end;
        while (end[-1] == '0')
            --end;
        return end[-1] == '.' ? end - 1 : end;
    }

    // Room for `length` more bytes in the gathered ones.
    char* room(std::size_t length)
    {
        if (mUsed + length > kChunk)
            flush();
        return mBytes.get() + mUsed;
    }

    void writeAscii(char const* text, std::size_t length)
    {
        if (!mDevice) {
            static_cast<QTextStream&>(*this) << QLatin1String(text, int(length));
            return;
        }
        if (length > kChunk) {
            flush();
            mDevice->write(text, qint64(length));
            return;
        }
        std::memcpy(room(length), text, length);
        mUsed += length;
    }

    // A text value on its one line: a CR or LF in it becomes a blank.
    void writeText(QString const& value)
    {
        if (mDevice && writeAsciiText(value))
            return;
        QString line = value;
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')))
            line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (!mDevice) {
            static_cast<QTextStream&>(*this) << line;
            return;
        }
        QByteArray const bytes = mCodec ? mCodec->fromUnicode(line) : line.toUtf8();
        writeAscii(bytes.constData(), std::size_t(bytes.size()));
    }

    // A text of printable ASCII alone, which every codec writes as it is; false (nothing
    // written) for any other text.
    bool writeAsciiText(QString const& value)
    {
        std::size_t const length = std::size_t(value.size());
        QChar const* const chars = value.constData();
        for (std::size_t i = 0; i < length; ++i)
            if (chars[i].unicode() < 0x20 || chars[i].unicode() > 0x7E)
                return false;
        if (length > kChunk) {
            writeAscii(value.toLatin1().constData(), length);
            return true;
        }
        char* const bytes = room(length);
        for (std::size_t i = 0; i < length; ++i)
            bytes[i] = char(chars[i].unicode());
        mUsed += length;
        return true;
    }

    // A code line of a code below 100.
    static void writeShortCode(char* line, int code)
    {
        line[0] = ' ';
        line[1] = code < 10 ? ' ' : char('0' + code / 10);
        line[2] = char('0' + code % 10);
        line[3] = '\n';
    }

    // A group of a number on a device, straight into the gathered bytes.
    template <typename T>
    void writeNumberGroup(T const& value)
    {
        char* const line = room(4 + kNumberRoom + 1);
        writeShortCode(line, mCode);
        char* const digits = line + 4;
        int length = 0;
        if constexpr (std::is_floating_point<T>::value)
            length = fixedText<kValueDecimals>(digits, double(value), true);
        else
            length = int(std::to_chars(digits, digits + kNumberRoom, static_cast<qlonglong>(value)).ptr - digits);
        digits[length] = '\n';
        mUsed += std::size_t(4 + length + 1);
    }

    // The code right-aligned in three characters, and the line's end.
    void writeCode(int code)
    {
        if (code >= 0 && code < 100) {
            char line[4];
            writeShortCode(line, code);
            writeAscii(line, sizeof line);
            return;
        }
        char digits[16] = {' ', ' ', ' '};
        char* const end = std::to_chars(digits + 3, digits + sizeof digits - 1, code).ptr;
        int const length = int(end - digits) - 3;
        *end = '\n';
        int const start = length < 3 ? length : 3;
        writeAscii(digits + start, std::size_t(length + 4 - start));
    }

    template <typename T>
    void writeValue(T const& value)
    {
        if constexpr (std::is_array<T>::value || std::is_same<T, char const*>::value) {
            char const* text = value;
            writeAscii(text, std::strlen(text));
        } else if constexpr (std::is_same<T, QString>::value) {
            writeText(value);
        } else if constexpr (std::is_floating_point<T>::value) {
            if (mDevice) {
                char* const digits = room(kNumberRoom);
                mUsed += std::size_t(fixedText<kValueDecimals>(digits, double(value), true));
                return;
            }
            char digits[kNumberRoom];
            writeAscii(digits, std::size_t(numberText(digits, double(value), kValueDecimals, true)));
        } else {
            static_assert(std::is_integral<T>::value, "DXF group values are numbers or texts");
            char digits[24];
            writeAscii(digits, std::size_t(std::to_chars(digits, digits + sizeof digits, static_cast<qlonglong>(value)).ptr - digits));
        }
    }

    int mCode;
    QIODevice* mDevice;
    QTextCodec* mCodec;
    std::unique_ptr<char[]> mBytes;
    std::size_t mUsed;
};

} // namespace QorSystem
