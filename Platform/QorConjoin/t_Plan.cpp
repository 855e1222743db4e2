/*
 * Keeps groups in order, with a set of the same groups beside the list for quick membership tests;
 * the two must change together. An owning plan deletes a group when it is removed or replaced and
 * the remaining ones in its destructor, while any other plan only forgets them. Removing the plan
 * itself is left to its document.
 */
#include <QorConjoin/CDbGroupObject.h>
#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/t_Plan.h>

#include <algorithm>

namespace QorSystem {

t_Plan::t_Plan(CDbQORDocument* document, bool owning) : m_document(document), m_owning(owning) {}

t_Plan::~t_Plan()
{
    if (m_owning) {
        for (CDbGroupObject* group : m_groups)
            delete group;
    }
}

// Inserting into the set reports whether the group is new, so null and repeated groups leave the
// list unchanged.
void t_Plan::addGroupToPlan(CDbGroupObject* group)
{
    if (group && m_members.insert(group))
        m_groups.push_back(group);
}

void t_Plan::insertGroup(int index, CDbGroupObject* group)
{
    if (!group || !m_members.insert(group))
        return;
    // An index out of range is moved to the nearer end: with three groups, 9 appends and -1
    // inserts in front.
    index = std::max(0, std::min(index, count()));
    m_groups.insert(m_groups.begin() + index, group);
}

void t_Plan::reserve(int groups)
{
    m_members.reserve(std::size_t(std::max(groups, 0)));
}

bool t_Plan::replaceGroup(CDbGroupObject* group, CDbGroupObject* replacement)
{
    int index = indexOf(group);
    if (index < 0 || !replacement)
        return false;
    m_groups[size_t(index)] = replacement;
    // Erasing comes before inserting, so a group replaced by itself remains a member; the test
    // below then keeps it from being deleted.
    m_members.erase(group);
    m_members.insert(replacement);
    if (m_owning && group != replacement)
        delete group;
    return true;
}

bool t_Plan::removeGroup(CDbGroupObject* group)
{
    int index = indexOf(group);
    if (index < 0)
        return false;
    m_groups.erase(m_groups.begin() + index);
    m_members.erase(group);
    if (m_owning)
        delete group;
    return true;
}

QList<CDbGroupObject*> t_Plan::groups() const
{
    QList<CDbGroupObject*> result;
    for (CDbGroupObject* group : m_groups)
        result.append(group);
    return result;
}

int t_Plan::indexOf(CDbGroupObject const* group) const
{
    if (!contains(group))
        return -1;
    // Searched from the end, where groups come and go most.
    auto it = std::find(m_groups.rbegin(), m_groups.rend(), group);
    // Turns the reverse position into a forward index: with three groups and a match on the last,
    // 3 - 1 = 2.
    return it == m_groups.rend() ? -1 : int(m_groups.rend() - it) - 1;
}

// Does nothing for a plan without a document.
void t_Plan::removePlan()
{
    if (m_document)
        m_document->destroyPlan(this);
}

} // namespace QorSystem
