#pragma once

#include <QorCore/QorLocale.h>
#include <QorCore/QorValidatorBase.h>

#include <QString>

#include <climits>
#include <utility>

namespace QorSystem {

// Validator of a numeric line edit in the user's unit: parses with Parse, writes a fixed-up
// text with Format, and checks a range whose defaults are the template's integer bounds.
// Range tests allow 1e-12 on each side; validate() never tests the range.
template <QorLocale::ParseResult (QorLocale::*Parse)(QString const&) const,
          QString (QorLocale::*Format)(double, QorLocale::Options) const, int DefaultLower, int DefaultUpper>
class QorValidator : public QorValidatorBase
{
public:
    explicit QorValidator(QObject* parent)
        : QorValidatorBase(parent), m_lower(DefaultLower), m_upper(DefaultUpper)
    {
    }

    QorValidator(double lower, double upper, QObject* parent)
        : QorValidatorBase(parent), m_lower(lower), m_upper(upper)
    {
    }

    State validate(QString& input, int&) const override
    {
        QString text = input.trimmed();
        if (text.isEmpty())
            return m_allowEmpty ? Acceptable : Intermediate;
        return isUsable(parse(text)) ? Acceptable : Intermediate;
    }

    // Keeps the longest prefix that parses and rewrites it in the locale's format.
    void fixup(QString& input) const override
    {
        QString text = input.trimmed();
        for (; !text.isEmpty(); text.chop(1)) {
            QorLocale::ParseResult result = parse(text);
            if (isUsable(result)) {
                input = format(result.value);
                return;
            }
        }
    }

    std::pair<bool, bool> validAndInRange(QString const& input) const override
    {
        QString text = input.trimmed();
        if (text.isEmpty())
            return std::make_pair(m_allowEmpty, m_allowEmpty);
        QorLocale::ParseResult result = parse(text);
        if (!isUsable(result))
            return std::make_pair(false, false);
        bool inRange = m_lower - kRangeSlack <= result.value && result.value <= m_upper + kRangeSlack;
        return std::make_pair(true, inRange);
    }

    std::pair<QString, QString> valueRangeStr() const override
    {
        return std::make_pair(format(m_lower), format(m_upper));
    }

    std::pair<double, double> valueRange() const override { return std::make_pair(m_lower, m_upper); }

private:
    static constexpr double kRangeSlack = 1e-12;

    static bool isUsable(QorLocale::ParseResult const& result) { return result.ok && result.acceptable; }

    QorLocale::ParseResult parse(QString const& text) const { return (QorLocale(locale()).*Parse)(text); }

    QString format(double value) const
    {
        return (QorLocale(locale()).*Format)(value, QorLocale::Options(QorLocale::WithSymbol));
    }

    double m_lower;
    double m_upper;
};

typedef QorValidator<&QorLocale::parseLength, &QorLocale::formatLength, INT_MIN, INT_MAX> LengthValidator;
typedef QorValidator<&QorLocale::parseAngle, &QorLocale::formatAngle, -360, 360> AngleValidator;
typedef QorValidator<&QorLocale::parsePercentage, &QorLocale::formatPercentage, 0, INT_MAX> PercentageValidator;

} // namespace QorSystem
