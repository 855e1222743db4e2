#pragma once

#include <QorCore/AssertionError.h>

#include <QIODevice>
#include <QString>
#include <QTextCodec>
#include <QTextStream>

#include <cstdint>
#include <cstring>
#include <string>

#include <array>
#include <charconv>
#include <type_traits>
#include <vector>

namespace QorSystem {

// The text stream of the DXF writers. A group is two lines: the code, right-aligned in three
// characters, and the value. An int streamed while no code waits becomes the code; any other
// value, or an int while a code waits, is written as that code's value. On a device the groups
// are gathered as bytes (texts in the locale's codec, as a text stream writes them) and handed
// to the device in large pieces; flush() hands over the rest.
class DXFStream : public QTextStream
{
public:
    explicit DXFStream(QIODevice* device)
        : QTextStream(device), mCode(-1), mDevice(device), mCodec(QTextCodec::codecForLocale())
    {
        mBytes.reserve(kChunk + 256);
    }
    explicit DXFStream(QString* text, QIODevice::OpenMode mode = QIODevice::ReadWrite)
        : QTextStream(text, mode), mCode(-1), mDevice(nullptr), mCodec(nullptr)
    {
    }
    ~DXFStream() { flush(); }
    DXFStream(DXFStream const&) = delete;
    DXFStream& operator=(DXFStream const&) = delete;

    // Hands what is gathered to the device.
    void flush()
    {
        if (mDevice && !mBytes.empty()) {
            mDevice->write(mBytes.data(), qint64(mBytes.size()));
            mBytes.clear();
        }
        QTextStream::flush();
    }

    // A number as QString::number writes it ('g' or 'f' with the precision: printf's in the C
    // locale, and a negative zero as 0), without allocating; answers its length.
    static int numberText(char* digits, int size, double value, std::chars_format format, int precision)
    {
        if (value == 0.0)
            value = 0.0;
        return int(std::to_chars(digits, digits + size, value, format, precision).ptr - digits);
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

    // Writes the waiting code with this value; a value without a code is a programming error.
    template <typename T>
    void writeGroup(T const& value)
    {
        QOR_CHECK_CONDITION(mCode >= 0);
        writeCode(mCode);
        writeValue(value);
        writeAscii("\n", 1);
        mCode = -1;
    }

private:
    static constexpr std::size_t kChunk = 1 << 16;
    static constexpr std::size_t kNumberSlots = 1024;

    struct NumberText
    {
        std::uint64_t bits = 0;
        std::uint8_t length = 0;
        char digits[32];
    };

    void writeAscii(char const* text, std::size_t length)
    {
        if (!mDevice) {
            static_cast<QTextStream&>(*this) << QLatin1String(text, int(length));
            return;
        }
        mBytes.append(text, length);
        if (mBytes.size() >= kChunk)
            flush();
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
        int const length = value.size();
        QChar const* const chars = value.constData();
        for (int i = 0; i < length; ++i)
            if (chars[i].unicode() < 0x20 || chars[i].unicode() > 0x7E)
                return false;
        std::size_t const start = mBytes.size();
        mBytes.resize(start + std::size_t(length));
        for (int i = 0; i < length; ++i)
            mBytes[start + std::size_t(i)] = char(chars[i].unicode());
        if (mBytes.size() >= kChunk)
            flush();
        return true;
    }

    // The text of a double, from a small cache: a position is written as a vertex, a point
    // and the point's rule text, each time in the same form.
    void writeNumber(double value)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        NumberText& slot = mNumbers[(bits ^ (bits >> 29) ^ (bits >> 47)) % kNumberSlots];
        if (slot.length == 0 || slot.bits != bits) {
            slot.bits = bits;
            slot.length = std::uint8_t(numberText(slot.digits, sizeof slot.digits, value, std::chars_format::general, 6));
        }
        writeAscii(slot.digits, slot.length);
    }

    // The code right-aligned in three characters, and the line's end.
    void writeCode(int code)
    {
        char digits[16] = {' ', ' ', ' '};
        char* const end = std::to_chars(digits + 3, digits + sizeof digits - 1, code).ptr;
        int const length = int(end - digits) - 3;
        *end = '\n';
        int const start = length < 3 ? length : 3;
        writeAscii(digits + start, std::size_t(length + 4 - start));
    }

    // Doubles in 'g' with 6 significant digits, in the C locale.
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
                writeNumber(double(value));
                return;
            }
            char digits[32];
            writeAscii(digits, std::size_t(numberText(digits, sizeof digits, double(value), std::chars_format::general, 6)));
        } else {
            static_assert(std::is_integral<T>::value, "DXF group values are numbers or texts");
            char digits[24];
            writeAscii(digits, std::size_t(std::to_chars(digits, digits + sizeof digits, static_cast<qlonglong>(value)).ptr - digits));
        }
    }

    int mCode;
    QIODevice* mDevice;
    QTextCodec* mCodec;
    std::string mBytes;
    std::vector<NumberText> mNumbers = std::vector<NumberText>(kNumberSlots);
};

} // namespace QorSystem
