#pragma once

#include <Shapemerge/CValidationState.h>

#include <QString>
#include <QStringList>

#include <boost/shared_ptr.hpp>

#include <vector>

namespace QorSystem {

class CDbGroupObject;

// A piece that is no clone of another.
class CMasterState : public CValidationState
{
public:
    bool isValid(CDbGroupObject* piece) const override;
    CValidationState* duplicate() const override { return new CMasterState(*this); }
    QString name() const override;
};

// A piece that is not locked. The range test is kept as given.
class CNonLocksState : public CValidationState
{
public:
    explicit CNonLocksState(int rangeTest = 0) : m_rangeTest(rangeTest) {}
    bool isValid(CDbGroupObject* piece) const override;
    CValidationState* duplicate() const override { return new CNonLocksState(*this); }
    QString name() const override;
    int rangeTest() const { return m_rangeTest; }

private:
    int m_rangeTest;
};

// Any piece at all.
class CAnyState : public CValidationState
{
public:
    bool isValid(CDbGroupObject*) const override { return true; }
    CValidationState* duplicate() const override { return new CAnyState(*this); }
    QString name() const override;
};

// What a validation found: one entry per failed condition and piece.
class CReportValidation
{
public:
    void addEntry(QString const& entry) { m_entries.append(entry); }
    QStringList const& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    int count() const { return m_entries.size(); }
    // Shows the entries, one a line, as a warning (nothing for an empty report). The mode is
    // kept as given.
    void display(int mode) const;

private:
    QStringList m_entries;
};

// "When the first state applies, the second must hold": holds when the first state does not
// apply to the piece or the second does. Keeps copies of both states.
class CConditionValidation
{
public:
    CConditionValidation(CValidationState const& applies, CValidationState const& required);
    bool holds(CDbGroupObject* piece) const;
    CValidationState const& required() const { return *m_required; }

private:
    boost::shared_ptr<CValidationState> m_applies;
    boost::shared_ptr<CValidationState> m_required;
};

// A list of conditions a piece must meet.
class CValidation
{
public:
    void addCondition(CConditionValidation const& condition) { m_conditions.push_back(condition); }
    // True when the piece meets every condition; each failure adds an entry naming the piece
    // and what it is not. The mode is kept as given.
    bool conditionsAreValid(CDbGroupObject* piece, int mode, CReportValidation& report) const;

private:
    std::vector<CConditionValidation> m_conditions;
};

} // namespace QorSystem
