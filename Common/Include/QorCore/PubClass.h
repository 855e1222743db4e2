#pragma once

#include <QorCore/AssertionError.h>

#include <QIODevice>
#include <QString>
#include <QTextStream>

#include <array>
#include <charconv>
#include <type_traits>

namespace QorSystem {

// The text stream of the DXF writers. A group is two lines: the code, right-aligned in three
// characters, and the value. An int streamed while no code waits becomes the code; any other
// value, or an int while a code waits, is written as that code's value.
class DXFStream : public QTextStream
{
public:
    explicit DXFStream(QIODevice* device) : QTextStream(device), mCode(-1) {}
    explicit DXFStream(QString* text, QIODevice::OpenMode mode = QIODevice::ReadWrite)
        : QTextStream(text, mode), mCode(-1)
    {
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
        QTextStream& text = *this;
        writeCode(text, mCode);
        writeValue(text, value);
        text << QLatin1Char('\n');
        mCode = -1;
    }

private:
    // The code right-aligned in three characters, and the line's end.
    static void writeCode(QTextStream& text, int code)
    {
        char digits[16] = {' ', ' ', ' '};
        char* const end = std::to_chars(digits + 3, digits + sizeof digits - 1, code).ptr;
        int const length = int(end - digits) - 3;
        *end = '\n';
        int const start = length < 3 ? length : 3;
        text << QLatin1String(digits + start, length + 4 - start);
    }

    // A text value on its one line: a CR or LF in it becomes a blank.
    static void writeText(QTextStream& text, QString const& value)
    {
        if (!value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n'))) {
            text << value;
            return;
        }
        QString line = value;
        line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        text << line;
    }

    // Doubles in 'g' with 6 significant digits, in the C locale.
    template <typename T>
    static void writeValue(QTextStream& text, T const& value)
    {
        if constexpr (std::is_array<T>::value || std::is_same<T, char const*>::value)
            text << QLatin1String(value);
        else if constexpr (std::is_same<T, QString>::value)
            writeText(text, value);
        else if constexpr (std::is_floating_point<T>::value)
        {
            char digits[32];
            text << QLatin1String(digits, numberText(digits, sizeof digits, double(value), std::chars_format::general, 6));
        }
        else {
            static_assert(std::is_integral<T>::value, "DXF group values are numbers or texts");
            text << QString::number(static_cast<qlonglong>(value));
        }
    }

    int mCode;
};

} // namespace QorSystem
