#pragma once

#include <QorConjoin/PointerSet.h>

#include <QList>

#include <deque>

namespace QorSystem {

class CDbGroupObject;
class CDbQORDocument;

// The groups of a document in document order. The document's own plan refers to groups
// that the pieces own; a plan made with CDbQORDocument::newPlan owns the groups added to it.
class t_Plan
{
public:
    t_Plan(CDbQORDocument* document, bool owning);
    ~t_Plan();
    t_Plan(t_Plan const&) = delete;
    t_Plan& operator=(t_Plan const&) = delete;

    CDbQORDocument* document() const { return m_document; }
    bool owning() const { return m_owning; }

    void addGroupToPlan(CDbGroupObject* group);
    void insertGroup(int index, CDbGroupObject* group);
    // Room for `groups` groups in all, so that adding them makes no new table.
    void reserve(int groups);
    // Puts `replacement` where `group` stands; false when `group` is not in the plan.
    bool replaceGroup(CDbGroupObject* group, CDbGroupObject* replacement);
    // Takes the group out of the plan (an owning plan deletes it).
    bool removeGroup(CDbGroupObject* group);
    QList<CDbGroupObject*> groups() const;
    int count() const { return static_cast<int>(m_groups.size()); }
    // Searched from the end, where groups come and go most.
    int indexOf(CDbGroupObject const* group) const;
    bool contains(CDbGroupObject const* group) const { return m_members.contains(group); }

    // Removes this plan from its document and deletes it (a plan made with newPlan).
    void removePlan();

private:
    CDbQORDocument* m_document;
    bool m_owning;
    // A deque, so that groups taken out in order from the front cost no shifting.
    std::deque<CDbGroupObject*> m_groups;
    PointerSet m_members;
};

} // namespace QorSystem
