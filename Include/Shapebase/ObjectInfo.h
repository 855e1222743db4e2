#pragma once

#include <QString>
#include <QStringList>

namespace QorSystem {

// The information about a picked object that the host shows in debugging mode. The
// stand-in keeps a one-line description and records each showing.
class ObjectInfo
{
public:
    explicit ObjectInfo(QString const& description = QString()) : m_description(description) {}

    QString const& description() const { return m_description; }
    // Shows the information (recorded).
    void show() const;

    // What was shown, oldest first, and forgetting it.
    static QStringList shown();
    static void clearShown();

private:
    QString m_description;
};

} // namespace QorSystem
