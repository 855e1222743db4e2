#pragma once

namespace QorSystem {

// The polymorphic base of the parameter records that tools hand to their commands.
class AbstractParam
{
public:
    virtual ~AbstractParam() {}
};

} // namespace QorSystem
