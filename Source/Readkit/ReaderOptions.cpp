/*
 * Checks the import options and converts them between plain values, panel text and settings. A
 * scale that is set passes through its percentage text, so that the value used is the value shown.
 * Saving and restoring share one string list, whose order both sides must keep.
 */
#include "ReaderOptions.h"

#include <QorCore/AssertionError.h>
#include <QorCore/QorLocale.h>

#include <QSettings>

#include <cmath>

namespace QorSystem {
namespace Import {

namespace {

bool isUnit(int unit)
{
    return unit >= Processor::Inch && unit <= Processor::ThirtySecondInch;
}

} // namespace

Processor::Unit ReaderOptions::unit() const
{
    // m_unit can hold any number, -1 included, so the range is checked before the cast. optionList
    // therefore saves an unknown unit as Inch.
    return isUnit(m_unit) ? Processor::Unit(m_unit) : Processor::Inch;
}

void ReaderOptions::setScale(double scale)
{
    QOR_CHECK_CONDITION(scale > 0.0);
    m_scale = shownScale(scale);
}

double ReaderOptions::factor() const
{
    return scale() * Processor::centimetresPer(unit());
}

QString ReaderOptions::textOfScale(double scale)
{
    return QorLocale().formatPercentage(scale, QorLocale::WithSymbol);
}

double ReaderOptions::scaleOfText(QString const& text)
{
    QorLocale::ParseResult result = QorLocale().parsePercentage(text);
    bool positive = result.ok && std::isfinite(result.value) && result.value > 0.0;
    return positive ? result.value : 1.0;
}

double ReaderOptions::shownScale(double scale)
{
    // With two decimals of a percentage, 0.12348 becomes 12.35 % and returns as 0.1235, while
    // 0.00001 becomes 0.00 %, which is not positive and so returns as 1.0.
    return scaleOfText(textOfScale(scale));
}

double ReaderOptions::storedScale(QVariant const& value)
{
    bool ok = false;
    double scale = value.toDouble(&ok);
    // The answer is above 0 in every case, as setScale requires of its argument.
    return ok && std::isfinite(scale) && scale > 1e-12 ? scale : 1.0;
}

QStringList ReaderOptions::optionList(int count) const
{
    QStringList items;
    items << QStringLiteral("%1").arg(int(unit())) << QStringLiteral("%1").arg(scale(), 0, 'g', -1)
          << QStringLiteral("%1").arg(importSewingLine() ? 1 : 0) << QStringLiteral("%1").arg(points() ? 1 : 0);
    return items.mid(0, count);
}

// A stored unit or scale that a panel cannot show is skipped: setScale requires a positive
// scale, and an unknown unit would leave no unit selected.
bool ReaderOptions::restoreOptionList(QStringList const& items, int count)
{
    // The length must match exactly: a list saved with a count of 2 restores nothing when 4 items
    // are asked for.
    if (items.size() != count)
        return false;
    bool ok = false;
    int storedUnit = items.value(0).toInt(&ok, 10);
    if (ok && isUnit(storedUnit))
        setUnit(Processor::Unit(storedUnit));
    double storedScale = items.value(1).toDouble(&ok);
    if (ok && std::isfinite(storedScale) && storedScale > 0.0)
        setScale(storedScale);
    if (count > 2) {
        setImportSewingLine(items.value(2).toInt() > 0);
        setPoints(items.value(3).toInt() > 0);
    }
    return true;
}

void ReaderOptions::saveOptions(QString const& key, int count) const
{
    QSettings().setValue(key, optionList(count));
}

bool ReaderOptions::restoreOptions(QString const& key, int count)
{
    return restoreOptionList(QSettings().value(key).toStringList(), count);
}

} // namespace Import
} // namespace QorSystem
