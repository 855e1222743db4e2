/*
 * Records calls to the mirror and clone propagation functions as lines of text in one log list
 * shared by the process, each holding the call's name and the identifier of the group passed to
 * it, or 0 for a null group.
 */
#include <Shapemerge/ClonePropagation.h>

#include <QorConjoin/CDbGroupObject.h>

namespace QorSystem {

namespace {
void record(char const* call, CDbGroupObject const* group)
{
    clonePropagationLog() << QStringLiteral("%1 %2").arg(QLatin1String(call)).arg(group ? group->identifier() : 0);
}
} // namespace

QStringList& clonePropagationLog()
{
    static QStringList log;
    return log;
}

void MirrorUtil::TreatMirror(GradationData const*, CDbGroupObject* group, CDbGroupObject*)
{
    record("TreatMirror", group);
}

void buildStock(DocumentPat&, CDbGroupObject* before, CloneStock&, QListEx<PiecePatPtr>&, QListEx<PiecePatPtr>&)
{
    record("buildStock", before);
}

void CDbPropagatorPAT::propagateToClones(CDbGroupObject* master, CDbGroupObject*, CloneStock&, bool update)
{
    record(update ? "propagateToClones(update)" : "propagateToClones", master);
}

} // namespace QorSystem
