/*
 * Reports points of a piece that lie on top of each other, folding neighbouring pairs with the
 * same first point into one record. isValid walks the pairs from checkOverlapPoint and feeds them
 * to a PointGroup, which gathers coordinates and point numbers in two separate texts. The texts
 * are joined when the run ends, because the numbers must follow the whole message.
 */
#include "PointState.h"
#include "ReportRecord.h"
#include "StateFactory.h"

#include <QorConjoin/CDbPointQOR.h>

#include <QCoreApplication>

QOR_REGISTER_STATE(QorSystem::CPointState, "Point")

namespace QorSystem {

namespace {
// Points closer than this lie on top of each other.
const double kOverlapTolerance = 0.02;

// One record: a run of pairs with the same first point.
class PointGroup
{
public:
    explicit PointGroup(QorLocale const& locale) : m_locale(locale), m_first(nullptr) {}

    // Relies on start() putting a non-empty category into the message; before the first start()
    // the group is closed.
    bool isOpen() const { return !m_message.isEmpty(); }
    CDbPointQOR const* first() const { return m_first; }

    // Overwrites the previous run, so its record() has to be taken first.
    void start(CDbPointQOR const* first, CDbPointQOR const* second)
    {
        m_first = first;
        m_numbers = QCoreApplication::translate("CPointState", "//%1,%2")
                        .arg(ReportRecord::number(first))
                        .arg(ReportRecord::number(second));
        m_message = QStringLiteral("Point//")
                    + QCoreApplication::translate("CPointState", "Point (%1,%2) overlapped with point (%3,%4).")
                          .arg(ReportRecord::length(m_locale, first->x()))
                          .arg(ReportRecord::length(m_locale, first->y()))
                          .arg(ReportRecord::length(m_locale, second->x()))
                          .arg(ReportRecord::length(m_locale, second->y()));
    }

    // After pairs (4,7) and (4,9) the untranslated number part reads "//4,7,9"; the shared first
    // point is not repeated.
    void extend(CDbPointQOR const* further)
    {
        m_numbers += QStringLiteral(",")
                     + QCoreApplication::translate("CPointState", "%1").arg(ReportRecord::number(further));
        // Plain centimetres, six significant digits.
        m_message += QCoreApplication::translate("CPointState", "Point (%1, %2)")
                         .arg(further->x(), 0, 'g', -1)
                         .arg(further->y(), 0, 'g', -1);
    }

    QString record() const { return m_message + m_numbers + QStringLiteral("\n"); }

private:
    // Held by reference: the locale must outlive the group.
    QorLocale const& m_locale;
    CDbPointQOR const* m_first;
    QString m_message;
    QString m_numbers;
};
} // namespace

bool CPointState::isValid(CDbGroupObject* piece) const
{
    QList<PointPair> const pairs = checkOverlapPoint(piece, kOverlapTolerance);
    QorLocale const locale;
    PointGroup group(locale);
    QString report;
    for (PointPair const& pair : pairs) {
        // Merges neighbours only: pairs (A,B), (C,D), (A,E) give three records.
        if (group.isOpen() && pair.first == group.first()) {
            group.extend(pair.second);
            continue;
        }
        if (group.isOpen())
            report += group.record();
        group.start(pair.first, pair.second);
    }
    // The loop writes a run when the next one starts, so the last run is still pending here.
    if (group.isOpen())
        report += group.record();
    setReport(report);
    return pairs.isEmpty();
}

} // namespace QorSystem
