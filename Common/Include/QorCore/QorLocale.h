#pragma once

#include <QorCore/LengthUnit.h>

#include <QFlags>
#include <QLocale>
#include <QString>

#include <string>

namespace QorSystem {

// Formats and parses lengths, angles and percentages in the user's unit.
// Lengths are in centimetres and angles in degrees; percentages are fractions (0.25 = 25 %).
class QorLocale
{
public:
    enum Option {
        NoOption = 0,
        WithSymbol = 2, // "2.50 cm", "45.00°", "25.00 %"
        PlainNumber = 4 // a plain number with up to 4 decimals, '.' as separator
    };
    Q_DECLARE_FLAGS(Options, Option)

    struct ParseResult
    {
        bool ok;         // a number was read
        bool acceptable; // also finite, with nothing unknown after it
        double value;
        std::string text;
    };

    QorLocale();
    explicit QorLocale(QLocale const& locale);

    LengthUnit lengthUnit() const;

    QString formatLength(double centimeters, Options options = NoOption) const;
    QString formatAngle(double degrees, Options options = NoOption) const;
    QString formatPercentage(double fraction, Options options = NoOption) const;
    QString formatArea(double squareCentimeters, Options options = NoOption) const;
    QString formatNumber(double value, Options options = NoOption) const;

    ParseResult parseLength(QString const& text) const;
    ParseResult parseAngle(QString const& text) const;
    ParseResult parsePercentage(QString const& text) const;

    // The user's unit for every default-built locale (ours; a test or the host sets it).
    static void setUserUnit(LengthUnit const& unit);
    static LengthUnit userUnit();

private:
    ParseResult parseWithSuffixes(QString const& text, QStringList const& suffixes) const;

    QLocale m_locale;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(QorLocale::Options)

} // namespace QorSystem
