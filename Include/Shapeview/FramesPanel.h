#pragma once

#include <QString>
#include <QStringList>

namespace QorSystem {

// The host's frames panel, as the frame tools see it: it hears when a tool made an element
// without a dialog, and in its quick mode lets the tools make elements at once with names of
// their own (in the panel's current set when one is chosen). The panel that was made last is
// the instance; none exists until the host (or a test) makes one.
class FramesPanel
{
public:
    FramesPanel();
    ~FramesPanel();
    FramesPanel(FramesPanel const&) = delete;
    FramesPanel& operator=(FramesPanel const&) = delete;

    // The host's panel, or null.
    static FramesPanel* instance();

    // Notifications (recorded as "centerSegmentApplied" and "frameElementApplied").
    void centerSegmentApplied();
    void frameElementApplied();
    QStringList const& notifications() const { return m_notifications; }

    bool quickCreate() const { return m_quickCreate; }
    void setQuickCreate(bool quick) { m_quickCreate = quick; }
    QString currentSet() const { return m_currentSet; }
    void setCurrentSet(QString const& set) { m_currentSet = set; }

private:
    FramesPanel* m_previous;
    QStringList m_notifications;
    bool m_quickCreate;
    QString m_currentSet;
};

} // namespace QorSystem
