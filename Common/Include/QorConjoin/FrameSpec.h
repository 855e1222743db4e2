#pragma once

#include <QorConjoin/BaseFrame.h>

namespace QorSystem {

// A spec: a named measure per size given by a formula.
class FrameSpec : public BaseFrame
{
public:
    explicit FrameSpec(QString const& name) : BaseFrame(name) {}

    int elementType() const override { return SpecType; }
    // The spec's formula (its measure formula), null when there is none.
    TreeEquations const* formula() const { return measureFormula(); }
};

} // namespace QorSystem
