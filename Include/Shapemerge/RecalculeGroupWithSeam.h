#pragma once

namespace QorSystem {

class CDbGroupObject;
class GradationData;

// The group a recalculation keeps its seams consistent with (the piece's own group).
class GroupWitness
{
public:
    explicit GroupWitness(CDbGroupObject const* group) : m_group(group) {}
    CDbGroupObject const* group() const { return m_group; }

private:
    CDbGroupObject const* m_group;
};

// Recalculates a group after its points moved: what derives from the points (computed
// curves) follows them. Logged at level 3.
class RecalculeGroupWithSeam
{
public:
    RecalculeGroupWithSeam(CDbGroupObject* group, bool withSeams, GradationData const* grading,
                           GroupWitness const& witness);

    void initObject(bool flag);

private:
    CDbGroupObject* m_group;
    bool m_withSeams;
    GradationData const* m_grading;
    GroupWitness m_witness;
};

} // namespace QorSystem
