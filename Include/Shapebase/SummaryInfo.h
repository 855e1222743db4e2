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
    QString version; // the version of the application that wrote the record; empty when unknown

    // Whether a date stamp was really set: a valid date after the epoch (a zero time is the
    // mark of a document never stamped).
    static bool isValidStamped(QDateTime const& stamp)
    {
        return stamp.isValid() && stamp.toMSecsSinceEpoch() > 0;
    }
};

} // namespace QorSystem
