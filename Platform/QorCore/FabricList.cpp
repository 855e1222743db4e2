/*
 * Maps fabric names to colours loaded from one settings group; looking up an unlisted name gives
 * the caller's fallback.
 */
#include <QorCore/FabricList.h>

#include <QSettings>

namespace QorSystem {

char const* const FabricList::kSettingsGroup = "fabric_colors";

FabricList FabricList::loadFromPreferences()
{
    FabricList list;
    QSettings settings;
    settings.beginGroup(QLatin1String(kSettingsGroup));
    for (QString const& fabric : settings.childKeys()) {
        QColor const color(settings.value(fabric).toString());
        // Text that doesn't parse as a colour is dropped, so color() later answers with the
        // fallback for it.
        if (color.isValid())
            list.setColor(fabric, color);
    }
    return list;
}

QColor FabricList::color(QString const& fabric, QColor const& fallback) const
{
    return m_colors.value(fabric, fallback);
}

void FabricList::setColor(QString const& fabric, QColor const& color)
{
    m_colors.insert(fabric, color);
}

} // namespace QorSystem
