/*
 * Passes whatever piece it is given, null included, without reading it.
 */
#include "AllState.h"

namespace QorSystem {

bool CAllState::isValid(CDbGroupObject*) const
{
    return true;
}

} // namespace QorSystem
