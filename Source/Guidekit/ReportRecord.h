#pragma once

#include <QorConjoin/CDbPointQOR.h>
#include <QorCore/QorLocale.h>

#include <QString>

namespace QorSystem {

// Pieces of the checks' report records: "Category//" + message + "//" + point numbers.
namespace ReportRecord {

// A coordinate inside a message: in the user's unit, with its symbol.
inline QString length(QorLocale const& locale, double centimeters)
{
    return locale.formatLength(centimeters, QorLocale::WithSymbol);
}

// A point number as QString::arg writes it: plain decimal, a minus sign when negative.
inline qlonglong number(CDbPointQOR const* point)
{
    return qlonglong(point->number());
}

} // namespace ReportRecord
} // namespace QorSystem
