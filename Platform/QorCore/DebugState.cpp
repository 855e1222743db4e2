/*
 * Gives out one shared DebugState, built on first use.
 */
#include <QorCore/DebugState.h>

namespace QorSystem {

DebugState* DebugState::instance()
{
    static DebugState state;
    return &state;
}

} // namespace QorSystem
