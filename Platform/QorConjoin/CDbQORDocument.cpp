/*
 * Owns a document's main plan by value and its extra plans in a list, handing out raw pointers
 * that stay valid until destroyPlan or the document's end.
 */
#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/GestFrames.h>

namespace QorSystem {

CDbQORDocument::CDbQORDocument() : m_plan(this, false), m_frames(new GestFrames(this)), m_lastIdentifier(0) {}

CDbQORDocument::~CDbQORDocument() {}

t_Plan* CDbQORDocument::newPlan()
{
    m_extraPlans.emplace_back(new t_Plan(this, true));
    return m_extraPlans.back().get();
}

void CDbQORDocument::destroyPlan(t_Plan* plan)
{
    // A pointer not found among the extra plans, the main plan's included, changes nothing.
    for (auto it = m_extraPlans.begin(); it != m_extraPlans.end(); ++it) {
        if (it->get() == plan) {
            m_extraPlans.erase(it);
            return;
        }
    }
}

t_Plan* getDataPlan(CDbQORDocument const* document)
{
    return document ? const_cast<t_Plan*>(document->plan()) : nullptr;
}

} // namespace QorSystem
