#pragma once

#include <Shapemerge/CAssistantState.h>

namespace QorSystem {

// The check that every piece passes; no key creates it.
class CAllState : public CAssistantState
{
public:
    CAllState() {}

    using CAssistantState::name;
    QString name() const override { return nameMember(); }
    bool isValid(CDbGroupObject* piece) const override;
    CAllState* duplicate() const override { return new CAllState(*this); }
};

} // namespace QorSystem
