#include <Shapemerge/SeamOperations.h>

#include <QorConjoin/CDbGroupObject.h>
#include <QorCore/Logger.h>

namespace QorSystem {

void sewingGabaritBuildSewingsState(CDbGroupObject* group, GradationData const*, int state)
{
    LogLine(LogLevel3) << "sewingGabaritBuildSewingsState" << state;
    if (group)
        group->setSewingState(state);
}

void convertDoubleNotchToTwoSimpleNotch(DocumentPat const*, PiecePatPtr const&, GradationData const*,
                                        CDbGroupObject* group)
{
    LogLine(LogLevel3) << "convertDoubleNotchToTwoSimpleNotch" << (group ? group->identifier() : 0L);
}

void constructUserNotchOnGroupWithoutSyncSewing(GradationData const*, CDbGroupObject* group)
{
    LogLine(LogLevel3) << "constructUserNotchOnGroupWithoutSyncSewing" << (group ? group->identifier() : 0L);
}

} // namespace QorSystem
