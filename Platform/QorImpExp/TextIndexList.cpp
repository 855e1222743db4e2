/*
 * Keeps a list of indices in QSettings as decimal strings, in list order, so a load after a save
 * gives the same non-negative numbers back.
 */
#include <QorImpExp/TextIndexList.h>

#include <QSettings>
#include <QStringList>

namespace QorSystem {

namespace {
const char* const kColumnsKey = "text_export_columns";
}

TextIndexList TextIndexList::loadFromPreferences()
{
    TextIndexList list;
    QStringList const items = QSettings().value(QLatin1String(kColumnsKey)).toStringList();
    for (QString const& item : items) {
        bool ok = false;
        int index = item.toInt(&ok);
        // Text that is no number and negative numbers are dropped; a missing key gives an empty
        // list.
        if (ok && index >= 0)
            list.append(index);
    }
    return list;
}

void TextIndexList::saveAsPreferences() const
{
    QStringList items;
    for (int index : *this)
        items << QString::number(index);
    QSettings().setValue(QLatin1String(kColumnsKey), items);
}

} // namespace QorSystem
