/*
 * Turns one sewing into a line of report text: the contours of the group are searched in order,
 * the first sewing with the wanted identifier is formatted, and the search ends there.
 */
#include "SeamReport.h"
#include "ReportFormat.h"

#include <QorConjoin/CDbGroupObject.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/Sewing.h>

namespace QorSystem {

namespace {
using ReportFormat::fixed;
using ReportFormat::yesNo;

QString corner(SeamEndCorner const& c)
{
    return QStringLiteral("%1/%2").arg(c.type).arg(fixed(c.cut));
}

QString number(CDbPointQOR const* p)
{
    return p ? QStringLiteral("#%1").arg(p->number()) : QStringLiteral("#?");
}
} // namespace

QString SeamReport::describe(CDbGroupObject const* group, long identifier)
{
    for (GabaritObject const* contour : group->gabarits())
        for (Sewing const* s : contour->sewings()) {
            if (s->identifier() != identifier)
                continue;
            // The first nine values go in together and fill %1 to %9; the second arg call then
            // fills %10, the only marker left. A line that is not among the group's lines has
            // index -1 and is written as 0.
            return QStringLiteral("seam allowance side 1 %1 side 2 %2 notches %3 %4 follow %5 corners %6 %7 run %8-%9 "
                                  "line %10")
                .arg(fixed(s->allowanceSide1()), fixed(s->allowanceSide2()), yesNo(s->notchSide1()),
                     yesNo(s->notchSide2()), yesNo(s->followNotchOrientation()), corner(s->corner(0)),
                     corner(s->corner(1)), number(s->runStart()), number(s->runEnd()))
                .arg(group->lines().indexOf(s->line()) + 1);
        }
    return QStringLiteral("seam allowance none");
}

} // namespace QorSystem
