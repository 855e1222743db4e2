#pragma once

#include <QorConjoin/BaseFrame.h>

#include <QList>

#include <vector>

namespace QorSystem {

class CDbGroupObject;
class CDbQORDocument;
class DocumentPat;
class FrameSet;
class GestFrames;
class t_Plan;

namespace Import {

// What a frame or chart import changes, kept so that a failure puts it back: a working copy
// of every group of the document's plan (in a plan of the document, removed with the
// backup), the values of every element of the target set, and the charts and set the import
// created.
class FrameImportBackup
{
public:
    FrameImportBackup(CDbQORDocument& database, FrameSet& set);
    // Removes the backup plan.
    ~FrameImportBackup();
    FrameImportBackup(FrameImportBackup const&) = delete;
    FrameImportBackup& operator=(FrameImportBackup const&) = delete;

    // Each group of the document's plan with its working copy, in plan order.
    std::vector<std::pair<CDbGroupObject*, CDbGroupObject*>> groupPairs() const;
    // Records an element or a set the import added, to be taken out again by restore.
    void createdChart(FrameSet& holder, BaseFrame const* chart);
    void createdSet(GestFrames& manager, FrameSet const* set);

    // After success: re-applies the mirror of each group whose copy has one, and carries each
    // master's changes to its clones (not a master that is itself a clone, with
    // `skipCloneMasters`; not one of the pieces an earlier master replaced).
    void treatMirrorsAndClones(DocumentPat& document, bool skipCloneMasters);

    // Swaps every group with its copy, puts the set's values back and removes what the
    // import created.
    void restore();

private:
    struct Values
    {
        BaseFramePtr element;
        QListEx<double> measures;
        QListEx<double> levels;
    };
    CDbQORDocument& m_database;
    FrameSet& m_set;
    t_Plan* m_backupPlan;
    std::vector<Values> m_values;
    std::vector<std::pair<FrameSet*, BaseFrame const*>> m_createdCharts;
    std::vector<std::pair<GestFrames*, FrameSet const*>> m_createdSets;
};

} // namespace Import
} // namespace QorSystem
