#pragma once

#include <QString>

namespace QorSystem {

class CDbGroupObject;

// Root of the validation states: a state examines one piece in isValid and leaves what it
// found in its report text. Inline, so that every library defining states compiles it.
class CValidationState
{
public:
    CValidationState() {}
    virtual ~CValidationState() {}

    // True when the piece passes; the piece itself is not changed.
    virtual bool isValid(CDbGroupObject* piece) const = 0;
    // A new state of the same class with the same strings; the caller owns it.
    virtual CValidationState* duplicate() const = 0;
    virtual QString name() const { return QString(); }

    // What the last isValid found (records or a message); empty when nothing was found.
    QString const& report() const { return m_report; }

protected:
    // isValid is const: its report is the state's only output.
    void setReport(QString const& report) const { m_report = report; }

private:
    mutable QString m_report;
};

} // namespace QorSystem
