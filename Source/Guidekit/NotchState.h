#pragma once

#include <Shapemerge/CAssistantState.h>

namespace QorSystem {

// "Notch": notch points of a piece that lie on top of each other, both with an orientation of their own.
class CNotchState : public CAssistantState
{
public:
    CNotchState() { setName(QString::fromLatin1("Notch")); }

    using CAssistantState::name;
    QString name() const override { return nameMember(); }
    bool isValid(CDbGroupObject* piece) const override;
    CNotchState* duplicate() const override { return new CNotchState(*this); }
};

} // namespace QorSystem
