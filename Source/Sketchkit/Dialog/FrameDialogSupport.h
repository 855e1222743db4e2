#pragma once

#include <QString>

class QComboBox;
class QWidget;

namespace QorSystem {

class Frames;

// The name and set boxes that the frame dialogs share, and their checks.
namespace FrameDialogSupport {

// The element's current name, then the usual names kept in the settings under the key;
// editable with case-sensitive completion, and focused.
void fillNameBox(QComboBox* box, QString const& currentName, QString const& settingsKey);
// The record's set alone, not editable; without one, the model's sets, or the proposed name
// of a first set when there is none.
void fillSetBox(QComboBox* box, Frames const& model, QString const& setName, QString const& firstSetName);
// The widget that takes the focus for a box: its line edit, else the box.
QWidget* inputOf(QComboBox* box);

// The set box when its trimmed text is empty (with the message), else null.
QWidget* checkSet(QComboBox* setBox, QString const& emptyMessage, QString& message);
// The name box when the model refuses its trimmed text in the set (with the model's
// message), else null; the element's own current name is always accepted.
QWidget* checkName(QComboBox* nameBox, QString const& currentName, Frames const& model, QString const& set,
                   QString& message);

} // namespace FrameDialogSupport
} // namespace QorSystem
