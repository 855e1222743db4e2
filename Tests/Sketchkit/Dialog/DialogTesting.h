#pragma once

#include <QorCore/QorDialog.h>
#include <QorCore/QorValidatorBase.h>

#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QString>

#include <vector>

#include <gtest/gtest.h>

namespace QorSystem {
namespace Testing {

// The constraint boxes of the segment length dialogs, each with the flags it alone sets.
struct ConstraintBox
{
    char const* box;
    bool xOnly, yOnly, keepExtremes, endPointOnly;
};

inline std::vector<ConstraintBox> constraintBoxes()
{
    return {
        {"checkXOnly", true, false, false, false},
        {"checkYOnly", false, true, false, false},
        {"checkNoMoveExtreme", false, false, true, false},
        {"checkEndPointOnly", false, false, false, true},
    };
}

// The segment length parameters carry exactly the box's flags.
template <typename Param>
void expectFlagsOf(ConstraintBox const& box, Param const& param)
{
    EXPECT_EQ(box.xOnly, param.xOnly);
    EXPECT_EQ(box.yOnly, param.yOnly);
    EXPECT_EQ(box.keepExtremes, param.keepExtremes);
    EXPECT_EQ(box.endPointOnly, param.endPointOnly);
}

// A named child widget of the dialog; the test fails when there is none.
template <typename Widget>
Widget* child(QWidget& dialog, char const* name)
{
    Widget* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(nullptr, widget) << name;
    return widget;
}

// The picture the dialog's preview frame shows: NAME of its style sheet's "images/NAME)".
inline QString previewPicture(QWidget& dialog)
{
    QString style = child<QFrame>(dialog, "framePreview")->styleSheet();
    int from = style.indexOf(QLatin1String("images/")) + 7;
    return style.mid(from, style.indexOf(QLatin1Char(')')) - from);
}

// Sets a field's text as typing would, so that textEdited reaches the dialog.
inline void typeInto(QWidget& dialog, char const* field, QString const& text)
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

// Whether a field's validator takes the text: valid and within its range.
inline bool validatorAccepts(QWidget& dialog, char const* field, QString const& text)
{
    QLineEdit* edit = child<QLineEdit>(dialog, field);
    QorValidatorBase const* validator = edit ? qobject_cast<QorValidatorBase const*>(edit->validator()) : nullptr;
    EXPECT_NE(nullptr, validator) << field << " has no validator";
    if (!validator)
        return false;
    std::pair<bool, bool> const answer = validator->validAndInRange(text);
    return answer.first && answer.second;
}

// A field's bound: the text a hair inside is taken, the text a hair outside is not.
inline void expectBound(QWidget& dialog, char const* field, char const* inside, char const* outside)
{
    EXPECT_TRUE(validatorAccepts(dialog, field, QString::fromUtf8(inside))) << field << " " << inside;
    EXPECT_FALSE(validatorAccepts(dialog, field, QString::fromUtf8(outside))) << field << " " << outside;
}

// Removes any exec hook a test set.
class ExecHookTest : public testing::Test
{
protected:
    void TearDown() override { QorDialog::setExecHook(QorDialog::ExecHook()); }
};

} // namespace Testing
} // namespace QorSystem
