#pragma once

#include <Shapemerge/CAssistantState.h>

namespace QorSystem {

class CDbPointQOR;

// One straight line of a piece, as the line check compares it.
struct AssistantSegment
{
    CDbPointQOR* end1;
    CDbPointQOR* end2;
    // |dy| / |dx|, or kInfinity for a vertical line.
    double slope;
};

// Whether the second line lies along the first from an end point they share.
bool isSegmentOverlap(AssistantSegment* a, AssistantSegment* b);
// Ordering by slope.
bool sortLineSlope(AssistantSegment* a, AssistantSegment* b);

// "Line": straight lines of a piece that lie on top of each other from a shared end.
class CLineState : public CAssistantState
{
public:
    CLineState() { setName(QString::fromLatin1("Line")); }

    using CAssistantState::name;
    QString name() const override { return nameMember(); }
    bool isValid(CDbGroupObject* piece) const override;
    CLineState* duplicate() const override { return new CLineState(*this); }
};

} // namespace QorSystem
