/*
 * One process-wide monitor tracks held keys: a press inserts the key, a release erases it.
 */
#include <QorCore/KeyboardMonitor.h>

namespace QorSystem {

KeyboardMonitor* KeyboardMonitor::instance()
{
    static KeyboardMonitor monitor;
    return &monitor;
}

void KeyboardMonitor::setKeyState(unsigned key, bool held)
{
    if (held)
        m_held.insert(key);
    else
        m_held.erase(key);
}

} // namespace QorSystem
