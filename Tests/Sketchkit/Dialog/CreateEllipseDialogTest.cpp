/*
 * Checks the ellipse dialog: how height, width, circumference and the full or half choice combine
 * into one rectangle size, and which entries it refuses. Tests that need the verdict of accept()
 * go through runTyping(), which fills the fields from inside exec(); the others type into the
 * dialog directly. Either way the size is read back with inputRectSize() as full axes, whichever
 * way it was entered. A zero or empty width stands for a circle of the given height.
 */
#include "Dialog/CreateEllipseDialog.h"
#include "Dialog/DialogTesting.h"

#include <QorCore/QorApplication.h>

#include <QCheckBox>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

typedef ExecHookTest CreateEllipseDialogTest;
// Pairs of a field's object name and its text, typed in the order listed.
typedef std::vector<std::pair<char const*, char const*>> Typing;

// Runs the dialog through exec() with a hook that makes the entries, and returns the dialog's
// result code. The hook holds its arguments by reference, so exec() has to run before this
// function returns.
int runTyping(QorDialog& dialog, Typing const& typing, bool halfAxes = false)
{
    QorDialog::setExecHook([&](QDialog& d) {
        if (halfAxes)
            d.findChild<QRadioButton*>(QStringLiteral("checkHalf"))->click();
        for (auto const& field : typing)
            typeInto(d, field.first, QString::fromUtf8(field.second));
        d.accept();
        return d.result();
    });
    return dialog.exec();
}

struct AxesCase
{
    char const* name;
    Typing typing;
    bool halfAxes;
    double width, height;
};

TEST_F(CreateEllipseDialogTest, FullAxes)
{
    // The full axis is twice the radius, hence the leading 2.
    const double circumferenceAxis = 2 * 100 * 0.998634914 / 6.283185307179586;
    // With half axes, the zero width first takes the height's 10, then both double to 20. The
    // circumference row also has half axes on, yet its axis must stay near 31.788: it is already a
    // full axis and is not doubled.
    const AxesCase cases[] = {
        {"as typed", {{"editWidth", "6"}, {"editHeight", "4"}}, false, 6, 4},
        {"a zero width makes the axes equal", {{"editWidth", "0"}, {"editHeight", "10"}}, false, 10, 10},
        {"half axes are doubled", {{"editWidth", "0"}, {"editHeight", "10"}}, true, 20, 20},
        {"a circumference overrides both axes", {{"editWidth", "6"}, {"editCircumference", "100"}}, true,
         circumferenceAxis, circumferenceAxis},
    };
    for (AxesCase const& c : cases) {
        SCOPED_TRACE(c.name);
        CreateEllipseDialog dialog(GeoSize2D(1.0, 1.0), nullptr);
        ASSERT_EQ(QDialog::Accepted, runTyping(dialog, c.typing, c.halfAxes));
        EXPECT_NEAR(c.width, dialog.inputRectSize().width(), 1e-9);
        EXPECT_NEAR(c.height, dialog.inputRectSize().height(), 1e-9);
    }
    // Compares the formula with a figure written out by hand, because the table uses the same
    // formula for its expectations.
    EXPECT_NEAR(31.788, circumferenceAxis, 0.001);
}

// Height and width differ, so swapped fields would show. Once the width is emptied, it must read
// as the height's 4, not as 0 or the original 6.
TEST_F(CreateEllipseDialogTest, OpensOnTheGivenSizeAndReadsAnEmptyWidthAsEqualAxes)
{
    CreateEllipseDialog dialog(GeoSize2D(6.0, 4.0), nullptr);
    EXPECT_EQ(QStringLiteral("Draw Ellipse"), dialog.windowTitle());
    EXPECT_EQ(QStringLiteral("4.00 cm"), textOf(dialog, "editHeight"));
    EXPECT_EQ(QStringLiteral("6.00 cm"), textOf(dialog, "editWidth"));
    EXPECT_EQ(QStringLiteral("0.00 cm"), textOf(dialog, "editCircumference"));
    EXPECT_EQ(QString::fromUtf8("0.00°"), textOf(dialog, "editAngle"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("editHeight")), dialog.focusWidget());
    typeInto(dialog, "editWidth", QString());
    EXPECT_DOUBLE_EQ(4.0, dialog.inputRectSize().width());
}

TEST_F(CreateEllipseDialogTest, OpensOnFullAxesWithTheHeightSelected)
{
    CreateEllipseDialog dialog(GeoSize2D(6.0, 4.0), nullptr);
    EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("checkFull"))->isChecked());
    EXPECT_EQ(QStringLiteral("4.00 cm"), dialog.findChild<QLineEdit*>(QStringLiteral("editHeight"))->selectedText());
    EXPECT_DOUBLE_EQ(0.0, dialog.inputAngle());
    EXPECT_FALSE(dialog.asPiece());
    EXPECT_FALSE(dialog.asInternalSegments());
}

TEST_F(CreateEllipseDialogTest, EachFieldKeepsItsBoundsAHairEachSide)
{
    CreateEllipseDialog dialog(GeoSize2D(6.0, 4.0), nullptr);
    for (char const* field : {"editHeight", "editWidth", "editCircumference"}) {
        SCOPED_TRACE(field);
        expectBound(dialog, field, "0", "-0.000001");
        expectBound(dialog, field, "2147483647", "2147483647.01");
    }
    // The angle may be negative, unlike the lengths, and a full turn is allowed in either
    // direction.
    expectBound(dialog, "editAngle", "360", "360.01");
    expectBound(dialog, "editAngle", "-360", "-360.01");
}

// At two decimals 0.0001 would show as 0.00, and a zero width means equal axes. The test for zero
// must therefore use the unrounded value, or this width would come back as 10.
TEST_F(CreateEllipseDialogTest, ASmallWidthIsKeptAsTyped)
{
    CreateEllipseDialog dialog(GeoSize2D(1.0, 1.0), nullptr);
    typeInto(dialog, "editHeight", QStringLiteral("10"));
    typeInto(dialog, "editWidth", QStringLiteral("0.0001"));
    EXPECT_NEAR(0.0001, dialog.inputRectSize().width(), 1e-12);
}

// A refusal must leave one message and the focus on the offending field.
TEST_F(CreateEllipseDialogTest, RefusesNegativeAxes)
{
    CreateEllipseDialog dialog(GeoSize2D(6.0, 4.0), nullptr);
    EXPECT_EQ(QDialog::Rejected, runTyping(dialog, {{"editHeight", "-4"}}));
    ASSERT_EQ(1u, QorApplication::instance()->messages().size());
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("editHeight")), dialog.focusWidget());
}

// Here the pieces box is ticked before the internal box, so clearing the latter must bring the
// tick back as well as enable the box.
TEST_F(CreateEllipseDialogTest, InternalSegmentsRestoreThePiecesViewBoxWhenCleared)
{
    CreateEllipseDialog dialog(GeoSize2D(), nullptr);
    QCheckBox* pieces = dialog.findChild<QCheckBox*>(QStringLiteral("checkPieces"));
    QCheckBox* internal = dialog.findChild<QCheckBox*>(QStringLiteral("checkInternal"));
    pieces->click();
    internal->click();
    EXPECT_TRUE(dialog.asInternalSegments());
    EXPECT_FALSE(dialog.asPiece());
    EXPECT_FALSE(pieces->isEnabled());
    internal->click();
    EXPECT_TRUE(dialog.asPiece());
    EXPECT_TRUE(pieces->isEnabled());
}

} // namespace
