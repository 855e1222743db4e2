/*
 * Checks pieces against rules of the form "if it is in one state it must also be in another" and
 * gathers a message for each broken rule. conditionsAreValid goes through the conditions without
 * stopping at a failure and fills the report, whose display shows the entries joined in one
 * warning.
 */
#include <Shapemerge/CValidation.h>

#include <QorConjoin/CDbGroupObject.h>
#include <QorCore/QorApplication.h>

#include <QCoreApplication>

namespace QorSystem {

bool CMasterState::isValid(CDbGroupObject* piece) const
{
    return piece && !piece->isClone();
}

QString CMasterState::name() const
{
    return QCoreApplication::translate("CValidation", "a master piece");
}

bool CNonLocksState::isValid(CDbGroupObject* piece) const
{
    return piece && !piece->isLocked();
}

QString CNonLocksState::name() const
{
    return QCoreApplication::translate("CValidation", "unlocked");
}

QString CAnyState::name() const
{
    return QCoreApplication::translate("CValidation", "a piece");
}

void CReportValidation::display(int) const
{
    if (!m_entries.isEmpty())
        QorApplication::instance()->displayWarning(m_entries.join(QLatin1Char('\n')), QString(), nullptr);
}

CConditionValidation::CConditionValidation(CValidationState const& applies, CValidationState const& required)
    : m_applies(applies.duplicate()), m_required(required.duplicate())
{
}

bool CConditionValidation::holds(CDbGroupObject* piece) const
{
    // A piece outside the applies state passes whatever the required state says. With applies
    // unlocked and required master, a locked clone passes and an unlocked clone fails.
    return !m_applies->isValid(piece) || m_required->isValid(piece);
}

bool CValidation::conditionsAreValid(CDbGroupObject* piece, int, CReportValidation& report) const
{
    bool valid = true;
    for (CConditionValidation const& condition : m_conditions) {
        if (condition.holds(piece))
            continue;
        valid = false;
        // A null piece can fail a condition too, and its message then has an empty name.
        QString name = piece ? piece->pieceInfo()->name : QString();
        report.addEntry(QCoreApplication::translate("CValidation", "Piece \"%1\" is not %2.")
                            .arg(name, condition.required().name()));
    }
    return valid;
}

} // namespace QorSystem
