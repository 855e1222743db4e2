#include <QorConjoin/CDbGroupObjectPAT.h>

namespace QorSystem {

void CDbGroupObjectPAT::initializeGroup(CDbGroupObject const*, bool, DbCopy, bool)
{
    // The base copy constructor has copied everything this flavour holds.
}

bool CDbGroupObjectPAT::groupIsInternal(CDbGroupObject const*)
{
    return false;
}

} // namespace QorSystem
