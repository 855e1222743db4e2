#pragma once

#include <QorConjoin/IteratorQORSt.h>

#include <QList>

namespace QorSystem {

class CDbGroupObject;
class t_Plan;

// Walks the groups of a plan in plan order.
class AbstrIteratorGroup : public IteratorQORSt<CDbGroupObject>
{
public:
    // An iterator over the plan's groups (every kind walks them all); the caller deletes it.
    static AbstrIteratorGroup* create(t_Plan const* plan, int kind);

    CDbGroupObject* nextAfter(CDbGroupObject* group) override;
    CDbGroupObject* nextByState() override;

private:
    explicit AbstrIteratorGroup(t_Plan const* plan);

    // The plan's groups as they were when the walk began.
    QList<CDbGroupObject*> m_groups;
    int m_index;
};

} // namespace QorSystem
