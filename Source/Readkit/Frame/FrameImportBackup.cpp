/*
 * Keeps a document's state from before an import: a copy of each group in a plan of its own, and
 * the measures and levels of the set's frames, links and charts. After a failure restore puts
 * these back; after a success treatMirrorsAndClones takes the copies as the "before" side. Either
 * way the destructor removes the plan. It has to be built before the first change.
 */
#include "FrameImportBackup.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameFrame.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GestFrames.h>
#include <QorConjoin/t_Plan.h>
#include <Shapebase/DocumentPat.h>
#include <Shapemerge/ClonePropagation.h>

namespace QorSystem {
namespace Import {

FrameImportBackup::FrameImportBackup(CDbQORDocument& database, FrameSet& set)
    : m_database(database), m_set(set), m_backupPlan(database.newPlan())
{
    for (CDbGroupObject* group : getDataPlan(&database)->groups()) {
        m_backupPlan->addGroupToPlan(new CDbGroupObjectPAT(group));
    }
    QList<BaseFrame*> elements;
    for (FrameCenter* center : set.centers())
        for (FrameFrame* frame : center->frames())
            elements.append(frame);
    for (FrameLink* link : set.links())
        elements.append(link);
    for (FrameMeasurementChart* chart : set.measurementCharts())
        elements.append(chart);
    // The shared pointer keeps the element alive as long as the backup, even if the set lets go of
    // it.
    for (BaseFrame* element : elements)
        m_values.push_back(Values {element->shared_from_this(), element->measures(), element->levels()});
}

FrameImportBackup::~FrameImportBackup()
{
    m_backupPlan->removePlan();
}

// Pairs by position: the third group goes with the third copy. So groups must not be added,
// removed or reordered in the data plan between the constructor and this call.
std::vector<std::pair<CDbGroupObject*, CDbGroupObject*>> FrameImportBackup::groupPairs() const
{
    std::vector<std::pair<CDbGroupObject*, CDbGroupObject*>> pairs;
    QList<CDbGroupObject*> const groups = getDataPlan(&m_database)->groups();
    QList<CDbGroupObject*> const copies = m_backupPlan->groups();
    for (int i = 0; i < groups.size() && i < copies.size(); ++i)
        pairs.emplace_back(groups[i], copies[i]);
    return pairs;
}

void FrameImportBackup::createdChart(FrameSet& holder, BaseFrame const* chart)
{
    m_createdCharts.emplace_back(&holder, chart);
}

void FrameImportBackup::createdSet(GestFrames& manager, FrameSet const* set)
{
    m_createdSets.emplace_back(&manager, set);
}

void FrameImportBackup::treatMirrorsAndClones(DocumentPat& document, bool skipCloneMasters)
{
    std::map<CDbGroupObject*, int> handled;
    for (auto const& pair : groupPairs()) {
        CDbGroupObject* group = pair.first;
        CDbGroupObject* before = pair.second;
        // Comes before the propagation, so that the clones are made from the group with its mirror
        // already treated.
        if (before->hasMirrorLine())
            MirrorUtil::TreatMirror(m_database.getGradingData(), group, before);
        if (!group->isMaster() || (skipCloneMasters && group->isClone()) || handled.count(group))
            continue;
        CloneStock stock;
        QListEx<PiecePatPtr> replaced;
        QListEx<PiecePatPtr> replacements;
        buildStock(document, before, stock, replaced, replacements);
        CDbPropagatorPAT::propagateToClones(group, before, stock, false);
        document.replacePieces(replaced, replacements, true);
        // Marks the groups of the new pieces, so that a later pair does not propagate from them
        // again; the mirror step still runs for them.
        for (PiecePatPtr const& piece : replacements)
            handled[piece->group()] = 1;
    }
}

void FrameImportBackup::restore()
{
    for (auto const& pair : groupPairs())
        pair.first->swapGroup(*pair.second);
    for (Values const& values : m_values)
        values.element->setValues(values.measures, values.levels);
    // Newest first, and charts before sets, since a chart's holder may itself be a set that the
    // import created.
    for (auto it = m_createdCharts.rbegin(); it != m_createdCharts.rend(); ++it)
        it->first->takeElement(it->second);
    for (auto it = m_createdSets.rbegin(); it != m_createdSets.rend(); ++it)
        it->first->takeSet(it->second);
    // Emptied so that a second call does not take the same elements out again.
    m_createdCharts.clear();
    m_createdSets.clear();
}

} // namespace Import
} // namespace QorSystem
