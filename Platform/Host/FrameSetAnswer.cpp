/*
 * Answers the frame-set export dialog in place of a user. The constructor swaps the shared dialog
 * hook for one that calls answer(), and the destructor puts the earlier hook back, so nested
 * objects must end in the reverse order of their making. answer() turns the wanted names into row
 * numbers and plays them into the dialog as script fields; a name it cannot find leaves its reason
 * in m_failure and rejects the dialog. chooseImportSet() needs no hook and works on a panel's list
 * directly.
 */
#include "FrameSetAnswer.h"

#include <QorCore/DialogScript.h>

#include <QDialog>
#include <QListWidget>

namespace QorSystem {

namespace {
const char* const kSetDialog = "FrameExport";
const char* const kSetList = "listSets";
} // namespace

FrameSetAnswer::FrameSetAnswer(QStringList const& names) : m_names(names), m_previous(QorDialog::execHook())
{
    QorDialog::setExecHook([this](QDialog& dialog) { return answer(dialog); });
}

FrameSetAnswer::~FrameSetAnswer()
{
    QorDialog::setExecHook(m_previous);
}

int FrameSetAnswer::answer(QDialog& dialog)
{
    QListWidget const* list = dialog.findChild<QListWidget*>(QLatin1String(kSetList));
    // Another dialog, or one without the list, goes to the earlier hook; with no such hook it is
    // rejected, so that nothing waits for a user.
    if (dialog.objectName() != QLatin1String(kSetDialog) || !list) {
        if (m_previous)
            return m_previous(dialog);
        dialog.reject();
        return dialog.result();
    }

    // The first row of each name; every row when no name was given.
    QList<DialogScript::Field> fields;
    QStringList rows;
    QStringList listed;
    for (int row = 0; row < list->count(); ++row)
        listed << list->item(row)->text();
    for (QString const& name : m_names) {
        int const row = listed.indexOf(name);
        if (row < 0) {
            m_failure = QStringLiteral("frameset: the document has no frame set \"%1\"; sets: %2")
                            .arg(name, listed.join(QStringLiteral(", ")));
            dialog.reject();
            return dialog.result();
        }
        // Each entry is a row followed by 0: names found in rows 2 and 0 give "2,0;0,0".
        rows << QStringLiteral("%1,0").arg(row);
    }
    if (m_names.isEmpty())
        fields.append(DialogScript::Field{QStringLiteral("buttonSelectAll"), QStringLiteral("on")});
    else
        fields.append(DialogScript::Field{QLatin1String(kSetList) + QStringLiteral(".select"), rows.join(QLatin1Char(';'))});
    if (!DialogScript::fill(dialog, fields, &m_failure)) {
        dialog.reject();
        return dialog.result();
    }
    dialog.accept();
    return dialog.result();
}

QString FrameSetAnswer::chooseImportSet(QWidget* panel, QStringList const& names)
{
    QListWidget* list = panel ? panel->findChild<QListWidget*>(QStringLiteral("listSet")) : nullptr;
    if (names.isEmpty() || !list || list->count() == 0)
        return QString();
    QStringList shown;
    for (int row = 0; row < list->count(); ++row) {
        shown << list->item(row)->text();
        // Only the first name counts, and only the name is trimmed, not the row's text.
        if (shown.last() == names.first().trimmed()) {
            list->setCurrentRow(row);
            return QString();
        }
    }
    return QStringLiteral("frameset: the document has no frame set \"%1\"; sets: %2")
        .arg(names.first(), shown.join(QStringLiteral(", ")));
}

} // namespace QorSystem
