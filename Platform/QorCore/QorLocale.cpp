/*
 * Turns lengths, areas, angles and percentages into text and parses all but areas back. Callers
 * deal in centimetres, degrees and fractions; the user's unit appears only in the text. That unit
 * is a single process-wide setting, while the locale given to an instance affects nothing but the
 * decimal separator accepted in parsing. Output is written with '.' whatever the locale.
 */
#include <QorCore/QorLocale.h>

#include <QStringList>

#include <cmath>

namespace QorSystem {

namespace {
const int kDecimals = 2;
const int kPlainDecimals = 4;
const QChar kDegree(0x00B0);

LengthUnit& userUnitStore()
{
    static LengthUnit unit;
    return unit;
}

// Plain number: up to 4 decimals, trailing zeros dropped, '.' as separator.
QString plainNumber(double value)
{
    QString text = QString::number(value, 'f', kPlainDecimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        // 2.5000 becomes "2.5", while 3.0000 is cut to "3." and loses its point here.
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A tiny negative such as -0.00001 rounds to "-0.0000" and is trimmed to "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}
} // namespace

QorLocale::QorLocale() : m_locale(QLocale::c()) {}

QorLocale::QorLocale(QLocale const& locale) : m_locale(locale) {}

void QorLocale::setUserUnit(LengthUnit const& unit)
{
    // Takes effect at once for existing QorLocale objects too, since none of them keeps a copy.
    userUnitStore() = unit;
}

LengthUnit QorLocale::userUnit()
{
    return userUnitStore();
}

LengthUnit QorLocale::lengthUnit() const
{
    return userUnitStore();
}

QString QorLocale::formatNumber(double value, Options options) const
{
    if (options & PlainNumber)
        return plainNumber(value);
    return QString::number(value, 'f', kDecimals);
}

QString QorLocale::formatLength(double centimeters, Options options) const
{
    LengthUnit unit = lengthUnit();
    double value = unit.fromCentimeter(centimeters);
    QString text = formatNumber(value, options);
    if (options & WithSymbol)
        text += QLatin1Char(' ') + unit.symbol();
    return text;
}

QString QorLocale::formatAngle(double degrees, Options options) const
{
    QString text = formatNumber(degrees, options);
    if (options & WithSymbol)
        text += kDegree;
    return text;
}

QString QorLocale::formatPercentage(double fraction, Options options) const
{
    QString text = formatNumber(fraction * 100.0, options);
    if (options & WithSymbol)
        text += QStringLiteral(" %");
    return text;
}

QString QorLocale::formatArea(double squareCentimeters, Options options) const
{
    // An area scales with the square of the unit: with a factor of 2.54, 6.4516 square centimetres
    // come out as 1.00.
    double f = lengthUnit().factor();
    QString text = formatNumber(squareCentimeters / (f * f), options);
    if (options & WithSymbol)
        text += QLatin1Char(' ') + lengthUnit().symbol() + QChar(0x00B2);
    return text;
}

// Reports two levels of success. ok means the text starts with a number; acceptable also asks that
// the rest be empty or one of the suffixes, in any letter case. With the suffix "deg", "90 DEG" is
// acceptable, while "90 x" gives ok and 90 but is not acceptable.
QorLocale::ParseResult QorLocale::parseWithSuffixes(QString const& text, QStringList const& suffixes) const
{
    ParseResult result{false, false, 0.0, text.toStdString()};
    QString trimmed = text.trimmed();
    // The longest numeric prefix: sign, digits, one separator, digits, exponent.
    int i = 0;
    int n = trimmed.size();
    if (i < n && (trimmed[i] == QLatin1Char('-') || trimmed[i] == QLatin1Char('+')))
        ++i;
    // Counts digits on both sides of the separator, so ".5" and "5." pass while "-" or "." alone
    // fails.
    int digits = 0;
    while (i < n && trimmed[i].isDigit()) {
        ++i;
        ++digits;
    }
    QChar separator = m_locale.decimalPoint();
    if (i < n && (trimmed[i] == QLatin1Char('.') || trimmed[i] == separator)) {
        ++i;
        while (i < n && trimmed[i].isDigit()) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return result;
    if (i < n && (trimmed[i] == QLatin1Char('e') || trimmed[i] == QLatin1Char('E'))) {
        // Looks ahead without moving i, since an 'e' with no digits after it belongs to the rest:
        // "5e" reads as 5 followed by "e".
        int j = i + 1;
        if (j < n && (trimmed[j] == QLatin1Char('-') || trimmed[j] == QLatin1Char('+')))
            ++j;
        int expDigits = 0;
        while (j < n && trimmed[j].isDigit()) {
            ++j;
            ++expDigits;
        }
        if (expDigits > 0)
            i = j;
    }
    QString number = trimmed.left(i);
    number.replace(separator, QLatin1Char('.'));
    bool converted = false;
    double value = number.toDouble(&converted);
    if (!converted)
        return result;
    result.ok = true;
    result.value = value;
    QString rest = trimmed.mid(i).trimmed();
    bool knownRest = rest.isEmpty();
    for (QString const& suffix : suffixes)
        if (rest.compare(suffix, Qt::CaseInsensitive) == 0)
            knownRest = true;
    result.acceptable = knownRest && std::isfinite(value);
    return result;
}

QorLocale::ParseResult QorLocale::parseLength(QString const& text) const
{
    LengthUnit unit = lengthUnit();
    ParseResult r = parseWithSuffixes(text, QStringList() << unit.symbol());
    // Converts even when the rest of the text was refused, so callers have to check acceptable
    // before using the value.
    if (r.ok)
        r.value = unit.toCentimeter(r.value);
    return r;
}

QorLocale::ParseResult QorLocale::parseAngle(QString const& text) const
{
    return parseWithSuffixes(text, QStringList() << QString(kDegree) << QStringLiteral("deg"));
}

QorLocale::ParseResult QorLocale::parsePercentage(QString const& text) const
{
    ParseResult r = parseWithSuffixes(text, QStringList() << QStringLiteral("%"));
    // The sign is optional: "50" and "50 %" both give 0.5.
    if (r.ok)
        r.value /= 100.0;
    return r;
}

} // namespace QorSystem
