/*
 * Fills and checks the name and set boxes for the frame dialogs. The check functions return the
 * widget to focus, or null when the input is accepted, so a dialog can return their result
 * straight from doValidateInputs().
 */
#include "Dialog/FrameDialogSupport.h"

#include <Shapebase/Frames.h>

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QSettings>
#include <QStringList>

namespace QorSystem {
namespace FrameDialogSupport {

void fillNameBox(QComboBox* box, QString const& currentName, QString const& settingsKey)
{
    box->clear();
    // The first entry of an emptied box becomes current, so the current name is what the line edit
    // shows.
    box->addItem(currentName);
    QStringList usual = QSettings().value(settingsKey).toStringList();
    if (!usual.isEmpty())
        box->addItems(usual);
    box->setEditable(true);
    // The completer belongs to the line edit, so it exists only once the box is editable.
    if (QCompleter* completer = box->completer())
        completer->setCaseSensitivity(Qt::CaseSensitive);
    box->setFocus(Qt::OtherFocusReason);
}

void fillSetBox(QComboBox* box, Frames const& model, QString const& setName, QString const& firstSetName)
{
    box->clear();
    if (!setName.isEmpty()) {
        box->addItem(setName);
        box->setEditable(false);
        return;
    }
    QStringList sets = model.sets();
    box->addItems(sets);
    // setEditText() acts only on an editable box, so this branch relies on the form having made it
    // so.
    if (sets.isEmpty())
        box->setEditText(firstSetName);
}

QWidget* inputOf(QComboBox* box)
{
    if (QLineEdit* edit = box->lineEdit())
        return edit;
    return box;
}

QWidget* checkSet(QComboBox* setBox, QString const& emptyMessage, QString& message)
{
    if (!setBox->currentText().trimmed().isEmpty())
        return nullptr;
    message = emptyMessage;
    return inputOf(setBox);
}

QWidget* checkName(QComboBox* nameBox, QString const& currentName, Frames const& model, QString const& set,
                   QString& message)
{
    QString candidate = nameBox->currentText().trimmed();
    if (!currentName.isEmpty() && Frames::identicalNames(candidate, currentName))
        return nullptr;
    // An empty message from the model means the name is accepted; it also replaces whatever the
    // message held.
    message = model.validateNewName(set, candidate, false, true);
    return message.isEmpty() ? nullptr : inputOf(nameBox);
}

} // namespace FrameDialogSupport
} // namespace QorSystem
