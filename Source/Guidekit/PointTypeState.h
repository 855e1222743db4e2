#pragma once

#include <Shapemerge/CAssistantState.h>

namespace QorSystem {

// "Point Type": points of a piece that have neither a point type nor a feature code.
class CPointTypeState : public CAssistantState
{
public:
    CPointTypeState() { setName(QString::fromLatin1("Point Type")); }

    using CAssistantState::name;
    QString name() const override { return nameMember(); }
    bool isValid(CDbGroupObject* piece) const override;
    CPointTypeState* duplicate() const override { return new CPointTypeState(*this); }
};

} // namespace QorSystem
