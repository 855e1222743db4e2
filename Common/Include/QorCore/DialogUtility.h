#pragma once

#include <QorCore/QListEx.h>

#include <Qt>

class QCheckBox;

namespace QorSystem {

// Helpers for the check boxes of dialogs that show several features at once.
class DialogUtility
{
public:
    // Shows a check state; with `allowPartial` a partial state makes the box three-state
    // (otherwise it shows as checked).
    static void setState(QCheckBox* box, Qt::CheckState state, bool allowPartial);
    // Keeps the boxes of a list exclusive: when `box` became fully checked, the other boxes
    // of the list are cleared and the group leaves the three-state mode.
    static void handleExclusiveCheck(QCheckBox* box, int state, QListEx<QCheckBox*> const& boxes);
};

} // namespace QorSystem
