/*
 * Holds the arguments of a recalculation until initObject runs, which writes a log line and then
 * calls againObjects on the group with the stored grading.
 */
#include <Shapemerge/RecalculeGroupWithSeam.h>

#include <QorConjoin/CDbGroupObject.h>
#include <QorCore/Logger.h>

namespace QorSystem {

RecalculeGroupWithSeam::RecalculeGroupWithSeam(CDbGroupObject* group, bool withSeams, GradationData const* grading,
                                               GroupWitness const& witness)
    : m_group(group), m_withSeams(withSeams), m_grading(grading), m_witness(witness)
{
}

void RecalculeGroupWithSeam::initObject(bool)
{
    LogLine(LogLevel3) << "RecalculeGroupWithSeam" << (m_group ? m_group->identifier() : 0L) << m_withSeams;
    // A null group is logged as 0 and nothing is recalculated.
    if (m_group)
        m_group->againObjects(false, m_grading, true);
}

} // namespace QorSystem
