#pragma once

#include <QorConjoin/CDbGroupObject.h>

namespace QorSystem {

// The pattern flavour of a group: the one every piece of a pattern document owns.
class CDbGroupObjectPAT : public CDbGroupObject
{
public:
    explicit CDbGroupObjectPAT(bool flag = false) : CDbGroupObject(flag) {}
    // A working copy of another group.
    explicit CDbGroupObjectPAT(CDbGroupObject const* source) : CDbGroupObject(source, true, DbCopyAll)
    {
        initializeGroup(source, true, DbCopyAll, source->flag());
    }

    // Completes a copy made by the base copy constructor.
    void initializeGroup(CDbGroupObject const* source, bool, DbCopy mode, bool flag);

    // Whether the group is an internal piece of another one (never, in this model).
    static bool groupIsInternal(CDbGroupObject const* group);
};

} // namespace QorSystem
