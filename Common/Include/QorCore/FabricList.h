#pragma once

#include <QColor>
#include <QMap>
#include <QString>

namespace QorSystem {

// The user's fabrics and the colour each is drawn in, kept in the settings under
// "fabric_colors/" + the fabric's name as a colour name ("#rrggbb" or a named colour):
// `qorhost option fabric_colors/Denim "#1f3a93"` sets one.
class FabricList
{
public:
    // The list as the settings hold it now; unreadable colours are left out.
    static FabricList loadFromPreferences();

    // The fabric's colour; `fallback` for a fabric the list does not know.
    QColor color(QString const& fabric, QColor const& fallback) const;
    void setColor(QString const& fabric, QColor const& color);
    int count() const { return m_colors.size(); }

    static char const* const kSettingsGroup;

private:
    QMap<QString, QColor> m_colors;
};

} // namespace QorSystem
