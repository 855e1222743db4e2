/*
 * Walks the groups of a plan, either from a group the caller names or by an index that the
 * iterator moves itself.
 */
#include <QorConjoin/AbstrIteratorGroup.h>
#include <QorConjoin/t_Plan.h>

namespace QorSystem {

AbstrIteratorGroup* AbstrIteratorGroup::create(t_Plan const* plan, int)
{
    return new AbstrIteratorGroup(plan);
}

AbstrIteratorGroup::AbstrIteratorGroup(t_Plan const* plan) : m_index(0)
{
    if (plan)
        m_groups = plan->groups();
    mCurrent = m_groups.isEmpty() ? nullptr : m_groups.first();
    mLast = m_groups.isEmpty() ? nullptr : m_groups.last();
    mSteppingMode = 1;
}

CDbGroupObject* AbstrIteratorGroup::nextAfter(CDbGroupObject* group)
{
    int index = m_groups.indexOf(group);
    return index >= 0 && index + 1 < m_groups.size() ? m_groups[index + 1] : nullptr;
}

CDbGroupObject* AbstrIteratorGroup::nextByState()
{
    // The index moves before the read, so the first call answers the second group; the first one
    // is already in mCurrent.
    ++m_index;
    return m_index < m_groups.size() ? m_groups[m_index] : nullptr;
}

} // namespace QorSystem
