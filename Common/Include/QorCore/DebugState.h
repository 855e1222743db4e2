#pragma once

namespace QorSystem {

// The host's debugging mode: while active, tools show the information of what they pick.
// Inactive unless a test (or a developer) turns it on.
class DebugState
{
public:
    static DebugState* instance();

    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }

private:
    DebugState() : m_active(false) {}
    bool m_active;
};

} // namespace QorSystem
