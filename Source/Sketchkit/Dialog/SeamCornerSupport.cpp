/*
 * Holds the logic of a group of type boxes, working on a map from type to box that the dialog
 * owns. A dialog connects its boxes once, shows the given types, forwards each change to
 * typeChanged() and finally asks chosenType() for the result.
 */
#include "Dialog/SeamCornerSupport.h"

#include <QorCore/DialogUtility.h>

#include <QCheckBox>

namespace QorSystem {

void SeamCornerSupport::connectBoxes(TypeBoxes const& boxes, QObject* receiver)
{
    // The slot is looked up by name at run time, so the receiver must declare onTypeChanged(int)
    // as a slot.
    for (QCheckBox* box : boxes)
        QObject::connect(box, SIGNAL(stateChanged(int)), receiver, SLOT(onTypeChanged(int)));
}

std::set<SeamCornerSupport::Type> SeamCornerSupport::showTypes(TypeBoxes const& boxes, QListEx<Type> const& types)
{
    std::set<Type> distinct(types.begin(), types.end());
    // Two Standard corners give one checked box; Standard and CutBias give two partially checked
    // ones. An empty list changes no box.
    Qt::CheckState const state = distinct.size() == 1 ? Qt::Checked : Qt::PartiallyChecked;
    for (Type type : distinct)
        if (QCheckBox* box = boxes.value(type))
            DialogUtility::setState(box, state, true);
    return distinct;
}

void SeamCornerSupport::typeChanged(TypeBoxes const& boxes, QObject* sender, int state)
{
    if (QCheckBox* box = qobject_cast<QCheckBox*>(sender))
        DialogUtility::handleExclusiveCheck(box, state, QListEx<QCheckBox*>(boxes.values()));
}

SeamCornerSupport::Type SeamCornerSupport::chosenType(TypeBoxes const& boxes)
{
    Type chosen = SeamCornerInfo::CornerType::None;
    int count = 0;
    for (auto it = boxes.begin(); it != boxes.end(); ++it)
        if (it.value()->checkState() == Qt::Checked) {
            chosen = it.key();
            ++count;
        }
    // Partially checked boxes are not counted, so an untouched mix of types returns None.
    return count == 1 ? chosen : SeamCornerInfo::CornerType::None;
}

} // namespace QorSystem
