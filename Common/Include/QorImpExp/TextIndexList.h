#pragma once

#include <QVector>

namespace QorSystem {

// The chosen columns of the "Text File" export, in output order, kept in the user's preferences.
class TextIndexList : public QVector<int>
{
public:
    TextIndexList() {}
    TextIndexList(QVector<int> const& indices) : QVector<int>(indices) {}

    // The saved list; empty when none was saved.
    static TextIndexList loadFromPreferences();
    void saveAsPreferences() const;
};

} // namespace QorSystem
