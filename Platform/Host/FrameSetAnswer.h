#pragma once

#include <QorCore/QorDialog.h>

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace QorSystem {

// While it lives, the host answers the set dialog of the frame-set exports ("Export", object
// name "FrameExport") with the sets named by the "frameset" verb, or with every set when none
// was named; other dialogs go to the hook that was installed before.
class FrameSetAnswer
{
public:
    explicit FrameSetAnswer(QStringList const& names);
    ~FrameSetAnswer();
    FrameSetAnswer(FrameSetAnswer const&) = delete;
    FrameSetAnswer& operator=(FrameSetAnswer const&) = delete;

    // Why the dialog was refused (a named set it does not list), empty if it was not.
    QString failure() const { return m_failure; }

    // Makes the row of the first named set current in an import panel's set list ("listSet"),
    // as a click would; nothing without names or without such a list. Answers why the name
    // could not be chosen, empty when it was.
    static QString chooseImportSet(QWidget* panel, QStringList const& names);

private:
    int answer(QDialog& dialog);

    QStringList m_names;
    QorDialog::ExecHook m_previous;
    QString m_failure;
};

} // namespace QorSystem
