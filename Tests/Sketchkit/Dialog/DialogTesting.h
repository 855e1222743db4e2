#pragma once

#include <QorCore/QorDialog.h>

#include <QDialog>
#include <QLineEdit>
#include <QString>

#include <gtest/gtest.h>

namespace QorSystem {
namespace Testing {

// Sets a field's text as typing would, so that textEdited reaches the dialog.
inline void typeInto(QDialog& dialog, char const* field, QString const& text)
{
    QLineEdit* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(field));
    ASSERT_NE(nullptr, edit) << field;
    edit->setText(text);
    emit edit->textEdited(text);
}

inline QString textOf(QDialog& dialog, char const* field)
{
    QLineEdit* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(field));
    return edit ? edit->text() : QStringLiteral("<no field>");
}

// Removes any exec hook a test set.
class ExecHookTest : public testing::Test
{
protected:
    void TearDown() override { QorDialog::setExecHook(QorDialog::ExecHook()); }
};

} // namespace Testing
} // namespace QorSystem
