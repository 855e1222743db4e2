/*
 * Checks how the circle dialog turns typed text into a radius, what it shows on opening, and how
 * its two check boxes depend on each other. The tests build the dialog directly, find its widgets
 * by object name and read the outcome through inputRadius(), asPiece() and asInternalSegments().
 * The refusal of a negative size goes through exec(), where a hook types and accepts in place of a
 * user.
 */
#include "Dialog/CreateCircleDialog.h"
#include "Dialog/DialogTesting.h"

#include <QCheckBox>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// TEST_F takes the suite name from its first argument, so the alias lets the shared fixture run
// under this dialog's name.
typedef ExecHookTest CreateCircleDialogTest;

struct RadiusCase
{
    char const* name;
    char const* field;
    char const* text;
    // Object name of the radio button that must be on after the typing.
    char const* checked;
    double radius;
};

TEST_F(CreateCircleDialogTest, TheFieldTypedInLastGivesTheRadius)
{
    // A diameter of 10 halves to 5; a circumference of 100 is scaled by the factor and divided by
    // 2π, about 15.894.
    const RadiusCase cases[] = {
        {"radius", "editRadius", "4", "checkRadius", 4.0},
        {"diameter", "editDiameter", "10", "checkDiameter", 5.0},
        {"circumference", "editCircumference", "100", "checkCircumference", 100 * 0.998634914 / 6.283185307179586},
    };
    for (RadiusCase const& c : cases) {
        SCOPED_TRACE(c.name);
        CreateCircleDialog dialog(2.5, nullptr);
        // The 7 goes in first, so a result of 7 would mean that the later entry was ignored.
        typeInto(dialog, "editRadius", QStringLiteral("7"));
        typeInto(dialog, c.field, QString::fromLatin1(c.text));
        EXPECT_TRUE(dialog.findChild<QRadioButton*>(QString::fromLatin1(c.checked))->isChecked());
        EXPECT_NEAR(c.radius, dialog.inputRadius(), 1e-9);
    }
}

TEST_F(CreateCircleDialogTest, OpensOnTheGivenRadius)
{
    CreateCircleDialog dialog(2.5, nullptr);
    EXPECT_EQ(QStringLiteral("Draw Circle"), dialog.windowTitle());
    EXPECT_EQ(QStringLiteral("2.50 cm"), textOf(dialog, "editRadius"));
    EXPECT_EQ(QStringLiteral("0.00 cm"), textOf(dialog, "editDiameter"));
    EXPECT_EQ(QStringLiteral("0.00 cm"), textOf(dialog, "editCircumference"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("editRadius")), dialog.focusWidget());
    EXPECT_DOUBLE_EQ(2.5, dialog.inputRadius());

    // A refused accept() leaves the result at Rejected, which the hook hands back.
    QorDialog::setExecHook([](QDialog& d) {
        typeInto(d, "editDiameter", QStringLiteral("-1"));
        d.accept();
        return d.result();
    });
    EXPECT_EQ(QDialog::Rejected, dialog.exec()) << "no negative sizes";
}

TEST_F(CreateCircleDialogTest, OpensOnTheRadiusRowWithItsTextSelected)
{
    CreateCircleDialog dialog(2.5, nullptr);
    EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("checkRadius"))->isChecked());
    EXPECT_EQ(QStringLiteral("2.50 cm"), dialog.findChild<QLineEdit*>(QStringLiteral("editRadius"))->selectedText());
    EXPECT_FALSE(dialog.asPiece());
    EXPECT_FALSE(dialog.asInternalSegments());
}

TEST_F(CreateCircleDialogTest, EachLengthKeepsItsBoundsAHairEachSide)
{
    CreateCircleDialog dialog(1.0, nullptr);
    for (char const* field : {"editRadius", "editDiameter", "editCircumference"}) {
        SCOPED_TRACE(field);
        expectBound(dialog, field, "0", "-0.000001");
        expectBound(dialog, field, "2147483647", "2147483647.01");
    }
}

// A disabled button ignores click(), so the pieces box can be ticked only while the internal box
// is clear. Both earlier states are tried: unticked comes back unticked, ticked comes back ticked.
TEST_F(CreateCircleDialogTest, InternalSegmentsRestoreThePiecesViewBoxWhenCleared)
{
    CreateCircleDialog dialog(1.0, nullptr);
    QCheckBox* pieces = dialog.findChild<QCheckBox*>(QStringLiteral("checkPieces"));
    QCheckBox* internal = dialog.findChild<QCheckBox*>(QStringLiteral("checkInternal"));
    internal->click();
    EXPECT_FALSE(pieces->isEnabled());
    internal->click();
    EXPECT_FALSE(dialog.asPiece()) << "unchecked before, unchecked again";
    pieces->click();
    internal->click();
    EXPECT_FALSE(dialog.asPiece());
    internal->click();
    EXPECT_TRUE(dialog.asPiece());
    EXPECT_FALSE(dialog.asInternalSegments());
}

} // namespace
