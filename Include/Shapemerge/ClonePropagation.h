#pragma once

#include <QorCore/QListEx.h>
#include <Shapebase/PiecePat.h>

#include <QStringList>

#include <map>
#include <utility>

namespace QorSystem {

class CDbGroupObject;
class DocumentPat;
class GradationData;

// What a master's changes carry to its clones: each clone group with its replacement and
// whether it changed.
typedef std::map<CDbGroupObject*, std::pair<CDbGroupObject*, bool>> CloneStock;

namespace MirrorUtil {
// Re-applies a group's mirror after its points moved (`before`: its copy from before).
// Recorded only (ours).
void TreatMirror(GradationData const* grading, CDbGroupObject* group, CDbGroupObject* before);
} // namespace MirrorUtil

// Gathers the clones of the master that `before` was copied from, with the pieces to replace
// (`replaced`) and their replacements. Recorded only: the lists stay empty (ours).
void buildStock(DocumentPat& document, CDbGroupObject* before, CloneStock& stock, QListEx<PiecePatPtr>& replaced,
                QListEx<PiecePatPtr>& replacements);

class CDbPropagatorPAT
{
public:
    // Carries a master's changes to the clones of the stock. Recorded only (ours).
    static void propagateToClones(CDbGroupObject* master, CDbGroupObject* before, CloneStock& stock, bool update);
};

// The calls recorded above, one line each ("TreatMirror 3", "buildStock 3",
// "propagateToClones 3", or "propagateToClones(update) 3" when asked to update: the group's
// identifier), for tests.
QStringList& clonePropagationLog();

} // namespace QorSystem
