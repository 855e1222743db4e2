/*
 * Tracks the current panel through one static pointer: a new panel takes the place and remembers
 * its predecessor, which returns when the current panel is destroyed, so panels must be destroyed
 * in reverse order of construction.
 */
#include <Shapeview/FramesPanel.h>

namespace QorSystem {

namespace {
FramesPanel*& current()
{
    static FramesPanel* panel = nullptr;
    return panel;
}
} // namespace

FramesPanel::FramesPanel() : m_previous(current()), m_quickCreate(false)
{
    current() = this;
}

FramesPanel::~FramesPanel()
{
    if (current() == this)
        current() = m_previous;
}

FramesPanel* FramesPanel::instance()
{
    return current();
}

void FramesPanel::centerSegmentApplied()
{
    m_notifications << QStringLiteral("centerSegmentApplied");
}

void FramesPanel::frameElementApplied()
{
    m_notifications << QStringLiteral("frameElementApplied");
}

} // namespace QorSystem
