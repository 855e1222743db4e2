#pragma once

#include <QDateTime>
#include <QString>

namespace QorSystem {

// The document's summary record.
struct SummaryInfo
{
    QString comments;
    QString keywords;
    QDateTime date;
};

} // namespace QorSystem
