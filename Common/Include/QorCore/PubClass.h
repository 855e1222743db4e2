#pragma once

#include <QorCore/AssertionError.h>

#include <QIODevice>
#include <QString>
#include <QTextStream>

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
        static QString const pattern = QStringLiteral("%1\n%2\n");
        QString const code = QString::number(mCode).rightJustified(3, QLatin1Char(' '));
        static_cast<QTextStream&>(*this) << pattern.arg(code, groupValue(value));
        mCode = -1;
    }

private:
    // Doubles in 'g' with 6 significant digits; QString::number always uses the C locale.
    template <typename T>
    static QString groupValue(T const& value)
    {
        if constexpr (std::is_array<T>::value || std::is_same<T, char const*>::value)
            return QString::fromLatin1(value);
        else if constexpr (std::is_same<T, QString>::value)
            return value;
        else if constexpr (std::is_floating_point<T>::value)
            return QString::number(static_cast<double>(value), 'g', 6);
        else {
            static_assert(std::is_integral<T>::value, "DXF group values are numbers or texts");
            return QString::number(static_cast<qlonglong>(value));
        }
    }

    int mCode;
};

} // namespace QorSystem
