/*
 * Applies check states to boxes and clears the rest of a list when one becomes checked; null boxes
 * are skipped.
 */
#include <QorCore/DialogUtility.h>

#include <QCheckBox>

namespace QorSystem {

void DialogUtility::setState(QCheckBox* box, Qt::CheckState state, bool allowPartial)
{
    if (!box)
        return;
    if (state == Qt::PartiallyChecked) {
        if (!allowPartial)
            state = Qt::Checked;
        else
            box->setTristate(true);
    }
    box->setCheckState(state);
}

void DialogUtility::handleExclusiveCheck(QCheckBox* box, int state, QListEx<QCheckBox*> const& boxes)
{
    // Unchecking the others below can bring this handler back through their signals; the state
    // test ends those calls.
    if (!box || state != Qt::Checked)
        return;
    box->setTristate(false);
    for (QCheckBox* other : boxes) {
        if (!other || other == box)
            continue;
        other->setTristate(false);
        other->setCheckState(Qt::Unchecked);
    }
}

} // namespace QorSystem
