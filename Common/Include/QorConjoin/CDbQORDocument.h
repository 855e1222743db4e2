#pragma once

#include <QorConjoin/GradationData.h>
#include <QorConjoin/t_Plan.h>

#include <boost/function.hpp>

#include <memory>
#include <vector>

namespace QorSystem {

class GestFrames;

// The older database's document: the plan of groups in document order, the grading table
// and the frame manager.
class CDbQORDocument
{
public:
    CDbQORDocument();
    ~CDbQORDocument();
    CDbQORDocument(CDbQORDocument const&) = delete;
    CDbQORDocument& operator=(CDbQORDocument const&) = delete;

    int getDocumentType() const { return 2; }
    t_Plan* plan() { return &m_plan; }
    t_Plan const* plan() const { return &m_plan; }
    GradationData* getGradingData() { return &m_grading; }
    GradationData const* getGradingData() const { return &m_grading; }
    void setGradingData(GradationData const& grading) { m_grading = grading; }
    // The frame manager, which the document owns; never null.
    GestFrames* gestFrames() const { return m_frames.get(); }

    // A new plan of the document that owns the groups added to it.
    t_Plan* newPlan();
    // Deletes a plan made with newPlan.
    void destroyPlan(t_Plan* plan);
    // How many plans made with newPlan still exist.
    int newPlanCount() const { return int(m_extraPlans.size()); }

    // Counts the groups and pieces before a frame import; answers the group count. Counted.
    int culculateGroupsAndPiecesQty()
    {
        ++m_quantityCounts;
        return m_plan.count();
    }
    int quantityCounts() const { return m_quantityCounts; }

    // A fresh group identifier.
    long newGroupIdentifier() { return ++m_lastIdentifier; }

    // Called by the frame import after it changed the document.
    boost::function0<void> const& changeNotification() const { return m_changeNotification; }
    void setChangeNotification(boost::function0<void> const& notify) { m_changeNotification = notify; }

private:
    t_Plan m_plan;
    GradationData m_grading;
    std::unique_ptr<GestFrames> m_frames;
    std::vector<std::unique_ptr<t_Plan>> m_extraPlans;
    long m_lastIdentifier;
    boost::function0<void> m_changeNotification;
    int m_quantityCounts = 0;
};

// The plan that holds the document's pieces, or null.
t_Plan* getDataPlan(CDbQORDocument const* document);

} // namespace QorSystem
