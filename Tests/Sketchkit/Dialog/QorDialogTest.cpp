/*
 * Checks how QorDialog judges its input fields, how exec hands over to a hook, and how the last
 * accepted input comes back. TwoInputDialog supplies fields with known faults, and a refused
 * accept shows up as one more entry in the application's message list, which messages() reads. The
 * list, the exec hook and the remembered input all live outside the dialogs, so the order of steps
 * within a test matters.
 */
#include "Dialog/DialogTesting.h"
#include <QorCore/QorValidator.h>

#include <QorCore/QorApplication.h>
#include <QorCore/QorDialog.h>

#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// A dialog with, in focus order: a disabled field with bad text, a field without a
// validator, an angle field and a length field from 0 to 10 (created before the angle).
class TwoInputDialog : public QorDialog
{
public:
    TwoInputDialog()
    {
        QVBoxLayout* layout = new QVBoxLayout(this);
        disabled = addField("editDisabled", new LengthValidator(this), layout);
        free = addField("editFree", nullptr, layout);
        length = addField("editLength", new LengthValidator(0.0, 10.0, this), layout);
        angle = addField("editAngle", new AngleValidator(this), layout);
        // setText does not consult the validator, so the bad text gets in; as the field is
        // disabled, validation must pass over it.
        disabled->setText(QStringLiteral("bad"));
        disabled->setEnabled(false);
        free->setText(QStringLiteral("anything"));
        // Moves the angle directly behind the free field, so that focus order differs from
        // creation order.
        setTabOrder(free, angle);
    }

    QLineEdit* addField(char const* name, QValidator* validator, QVBoxLayout* layout)
    {
        QLineEdit* edit = new QLineEdit(QStringLiteral("1"), this);
        edit->setObjectName(QString::fromLatin1(name));
        // A line edit does not own its validator; the dialog is the validator's parent and deletes
        // it.
        edit->setValidator(validator);
        layout->addWidget(edit);
        return edit;
    }

    QLineEdit* length;
    QLineEdit* angle;
    QLineEdit* free;
    QLineEdit* disabled;
};

std::vector<QorApplication::Message> const& messages()
{
    return QorApplication::instance()->messages();
}

typedef ExecHookTest QorDialogTest;

TEST_F(QorDialogTest, AcceptRefusesTheFirstBadInputInFocusOrder)
{
    TwoInputDialog dialog;
    dialog.length->setText(QStringLiteral("20"));
    dialog.angle->setText(QStringLiteral("400"));

    dialog.accept();
    EXPECT_EQ(QDialog::Rejected, dialog.result());
    ASSERT_EQ(1u, messages().size());
    EXPECT_EQ(QorApplication::Message::Warning, messages()[0].kind);
    EXPECT_EQ(QString::fromUtf8("Please enter a value between -360.00° and 360.00°."), messages()[0].text);
    EXPECT_EQ(&dialog, messages()[0].parent);
    EXPECT_EQ(dialog.angle, dialog.focusWidget());
    EXPECT_EQ(dialog.angle->text(), dialog.angle->selectedText());

    dialog.angle->setText(QStringLiteral("45"));
    QString message;
    // Asking directly gives back the field and the text but reports nothing, so the message count
    // below is still 1.
    EXPECT_EQ(dialog.length, dialog.doValidateInputs(message));
    EXPECT_EQ(QStringLiteral("Please enter a value between 0.00 cm and 10.00 cm."), message);

    dialog.length->setText(QStringLiteral("10"));
    dialog.accept();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ(1u, messages().size());
}

TEST_F(QorDialogTest, ExecRunsTheHookAndAnswersItsResult)
{
    int calls = 0;
    // Only this hook counts, and the later ones replace it, so calls ends at 1. Typing 30 breaks
    // the 0 to 10 range, and accept leaves the result at Rejected.
    QorDialog::setExecHook([&](QDialog& dialog) {
        ++calls;
        typeInto(dialog, "editLength", QStringLiteral("30"));
        dialog.accept();
        return dialog.result();
    });
    TwoInputDialog refused;
    EXPECT_EQ(QDialog::Rejected, refused.exec());
    EXPECT_EQ(1u, messages().size());

    QorDialog::setExecHook([](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("editLength"))->setText(QStringLiteral("3"));
        dialog.accept();
        return dialog.result();
    });
    TwoInputDialog accepted;
    EXPECT_EQ(QDialog::Accepted, accepted.exec());

    QorDialog::setExecHook([](QDialog& dialog) {
        dialog.reject();
        return dialog.result();
    });
    TwoInputDialog rejected;
    EXPECT_EQ(QDialog::Rejected, rejected.exec());
    EXPECT_EQ(1, calls);
}

TEST_F(QorDialogTest, PreviousStateComesBackAfterAnAccept)
{
    {
        TwoInputDialog first;
        first.length->setText(QStringLiteral("7.5"));
        first.accept();
    }
    // Had the refused 99 been kept, it would come back below instead of 7.5.
    TwoInputDialog refusedOne;
    refusedOne.length->setText(QStringLiteral("99"));
    refusedOne.accept(); // refused: keeps nothing

    TwoInputDialog second;
    EXPECT_EQ(QStringLiteral("1"), second.length->text());
    second.loadPreviousState();
    EXPECT_EQ(QStringLiteral("7.5"), second.length->text());
}

} // namespace
