#pragma once

#include <Shapemerge/CAssistantState.h>

namespace QorSystem {

// "Point": points of a piece that lie on top of each other, reported by the first point of each run.
class CPointState : public CAssistantState
{
public:
    CPointState() { setName(QString::fromLatin1("Point")); }

    using CAssistantState::name;
    QString name() const override { return nameMember(); }
    bool isValid(CDbGroupObject* piece) const override;
    CPointState* duplicate() const override { return new CPointState(*this); }
};

} // namespace QorSystem
