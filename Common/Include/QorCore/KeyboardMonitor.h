#pragma once

#include <set>

namespace QorSystem {

// Tells which keys are held now; the host (or a test) feeds it.
class KeyboardMonitor
{
public:
    static KeyboardMonitor* instance();

    bool keyPressed(unsigned key) const { return m_held.count(key) != 0; }
    void setKeyState(unsigned key, bool held);
    void clear() { m_held.clear(); }

private:
    KeyboardMonitor() {}
    std::set<unsigned> m_held;
};

} // namespace QorSystem
