#pragma once

#include <QorConjoin/IteratorQORSt.h>

namespace QorSystem {

class CDbGroupObject;
class LineObject;

// Walks the line chain of a group.
class IteratorLine : public IteratorQORSt<LineObject>
{
public:
    explicit IteratorLine(CDbGroupObject const* group);

    LineObject* nextAfter(LineObject* line) override;
    LineObject* nextByState() override;
};

} // namespace QorSystem
