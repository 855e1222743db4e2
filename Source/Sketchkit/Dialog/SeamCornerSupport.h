#pragma once

#include <QorCore/QListEx.h>
#include <Shapebase/SeamCornerInfo.h>

#include <QMap>

#include <set>

class QCheckBox;
class QObject;

namespace QorSystem {

// What the two seam corner dialogs share: their type boxes as one exclusive group.
namespace SeamCornerSupport {
typedef SeamCornerInfo::CornerType::Type Type;
typedef QMap<Type, QCheckBox*> TypeBoxes;

// Connects every box's stateChanged(int) to the receiver's onTypeChanged(int).
void connectBoxes(TypeBoxes const& boxes, QObject* receiver);
// The distinct types; each that has a box shows checked when there is one, else partially.
std::set<Type> showTypes(TypeBoxes const& boxes, QListEx<Type> const& types);
// Keeps the group exclusive after the sender box changed.
void typeChanged(TypeBoxes const& boxes, QObject* sender, int state);
// The one fully checked type, or 0.
Type chosenType(TypeBoxes const& boxes);
} // namespace SeamCornerSupport

} // namespace QorSystem
