/*
 * Turns each close pair from checkOverlapPoint into one report line if both points carry a notch
 * orientation, and passes the piece when no such line was written.
 */
#include "NotchState.h"
#include "ReportRecord.h"
#include "StateFactory.h"

#include <QorConjoin/CDbPointQOR.h>

#include <QCoreApplication>

QOR_REGISTER_STATE(QorSystem::CNotchState, "Notch")

namespace QorSystem {

namespace {
// Points closer than this lie on top of each other.
const double kOverlapTolerance = 0.02;
} // namespace

bool CNotchState::isValid(CDbGroupObject* piece) const
{
    QString report;
    for (PointPair const& pair : checkOverlapPoint(piece, kOverlapTolerance)) {
        if (!pair.first->isNotchOriented() || !pair.second->isNotchOriented())
            continue;
        report += QStringLiteral("Notch//") + QCoreApplication::translate("CNotchState", "Notch Overlapped Error")
                  + QStringLiteral("//%1,%2\n")
                        .arg(ReportRecord::number(pair.first))
                        .arg(ReportRecord::number(pair.second));
    }
    // Set even when empty, so a second run on a corrected piece does not keep the earlier
    // findings.
    setReport(report);
    return report.isEmpty();
}

} // namespace QorSystem
