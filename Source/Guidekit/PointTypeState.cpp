/*
 * Reports each point of a piece that has neither a point type nor a feature code, with its
 * coordinates in the user's unit and its number, and passes the piece when there is none.
 */
#include "PointTypeState.h"
#include "ReportRecord.h"
#include "StateFactory.h"

#include <QorConjoin/CDbGroupObject.h>
#include <QorConjoin/CDbPointQOR.h>

#include <QCoreApplication>

QOR_REGISTER_STATE(QorSystem::CPointTypeState, "Point Type")

namespace QorSystem {

bool CPointTypeState::isValid(CDbGroupObject* piece) const
{
    QorLocale const locale;
    QString report;
    // A null piece counts as one without points: it passes with an empty report.
    QList<CDbPointQOR*> const points = piece ? piece->vectors() : QList<CDbPointQOR*>();
    for (CDbPointQOR const* point : points) {
        // Either mark is enough to accept the point; both must be missing for a record.
        if (point->type() != CDbPointQOR::NoType || point->featureCode() != PointFeature::NoFeature)
            continue;
        // Two lines: category and message, then the number.
        report += QStringLiteral("Point Type//")
                  + QCoreApplication::translate("CPointTypeState", "Error point type at (%1,%2).")
                        .arg(ReportRecord::length(locale, point->x()))
                        .arg(ReportRecord::length(locale, point->y()))
                  + QStringLiteral("\n") + QStringLiteral("//%1\n").arg(ReportRecord::number(point));
    }
    setReport(report);
    return report.isEmpty();
}

} // namespace QorSystem
