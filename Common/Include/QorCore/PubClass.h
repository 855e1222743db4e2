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
        text << codeText(mCode) << QLatin1Char('\n');
        writeValue(text, value);
        text << QLatin1Char('\n');
        mCode = -1;
    }

private:
    // The code right-aligned in three characters; codes below 100 are made once.
    static QString codeText(int code)
    {
        static std::array<QString, 100> const fields = [] {
            std::array<QString, 100> made;
            for (int c = 0; c < 100; ++c)
                made[size_t(c)] = codeField(c);
            return made;
        }();
        return code < 100 ? fields[size_t(code)] : codeField(code);
    }
    static QString codeField(int code) { return QString::number(code).rightJustified(3, QLatin1Char(' ')); }

    // A double as printf's "%.6g" in the C locale (as QString::number(value, 'g', 6)), without
    // allocating.
    static std::array<char, 32> numberText(double value)
    {
        std::array<char, 32> digits{};
        std::to_chars(digits.data(), digits.data() + digits.size() - 1, value, std::chars_format::general, 6);
        return digits;
    }

    // Doubles in 'g' with 6 significant digits, in the C locale.
    template <typename T>
    static void writeValue(QTextStream& text, T const& value)
    {
        if constexpr (std::is_array<T>::value || std::is_same<T, char const*>::value)
            text << QLatin1String(value);
        else if constexpr (std::is_same<T, QString>::value)
            text << value;
        else if constexpr (std::is_floating_point<T>::value)
            text << QLatin1String(numberText(static_cast<double>(value)).data());
        else {
            static_assert(std::is_integral<T>::value, "DXF group values are numbers or texts");
            text << QString::number(static_cast<qlonglong>(value));
        }
    }

    int mCode;
};

} // namespace QorSystem
