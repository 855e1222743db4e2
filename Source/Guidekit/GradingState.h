#pragma once

#include <Shapemerge/CAssistantState.h>

namespace QorSystem {

// "Grading": a contour of a piece whose shape crosses itself in one of the drawn sizes.
class CGradingState : public CAssistantState
{
public:
    CGradingState() { setName(QString::fromLatin1("Grading")); }

    using CAssistantState::name;
    QString name() const override { return nameMember(); }
    // When nothing is found the report keeps the text it had.
    bool isValid(CDbGroupObject* piece) const override;
    CGradingState* duplicate() const override { return new CGradingState(*this); }
};

} // namespace QorSystem
