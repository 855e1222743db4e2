/*
 * Holds the notch length and text letter size for plots and moves them to and from QSettings. Each
 * stored value is checked separately, and a missing or unusable one leaves the constructor's
 * default.
 */
#include <QorCore/PlotOptions.h>

#include <QSettings>

#include <cmath>

namespace QorSystem {

namespace {
const char* const kNotchLengthKey = "plot/notch_length";
const char* const kTextLetterSizeKey = "plot/text_letter_size";
const double kDefaultNotchLength = 0.5;
const short kDefaultTextLetterSize = 10;
} // namespace

PlotOptions::PlotOptions() : m_notchLength(kDefaultNotchLength), m_textLetterSize(kDefaultTextLetterSize) {}

PlotOptions PlotOptions::loadFromPreferences()
{
    QSettings settings;
    PlotOptions options;
    bool ok = false;
    double length = settings.value(QLatin1String(kNotchLengthKey)).toDouble(&ok);
    if (ok && std::isfinite(length) && length > 0.0)
        options.m_notchLength = length;
    int size = settings.value(QLatin1String(kTextLetterSizeKey)).toInt(&ok);
    // 32767 is the largest value a 16-bit short holds, so the cast can't change the number: a
    // stored 40000 is refused and the size stays 10.
    if (ok && size > 0 && size <= 32767)
        options.m_textLetterSize = static_cast<short>(size);
    return options;
}

void PlotOptions::saveAsPreferences() const
{
    QSettings settings;
    settings.setValue(QLatin1String(kNotchLengthKey), m_notchLength);
    settings.setValue(QLatin1String(kTextLetterSizeKey), int(m_textLetterSize));
}

} // namespace QorSystem
