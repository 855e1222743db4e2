/*
 * Walks the lines of a group through each line's link to its successor; a null group or a null
 * line gives null.
 */
#include <QorConjoin/CDbGroupObject.h>
#include <QorConjoin/IteratorLine.h>
#include <QorConjoin/LineObject.h>

namespace QorSystem {

IteratorLine::IteratorLine(CDbGroupObject const* group)
{
    mCurrent = group ? group->firstLine() : nullptr;
}

LineObject* IteratorLine::nextAfter(LineObject* line)
{
    return line ? line->nextLine() : nullptr;
}

LineObject* IteratorLine::nextByState()
{
    return nextAfter(mCurrent);
}

} // namespace QorSystem
