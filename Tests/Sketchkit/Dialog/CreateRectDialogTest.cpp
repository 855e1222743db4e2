/*
 * Checks that the rectangle dialog shows and reads lengths in the user's unit while its size stays
 * in centimetres, and that it takes negative values. Most tests work on the widgets directly and
 * one goes through exec() with a hook. The last two cover text that is no length and the limits of
 * each field.
 */
#include "Dialog/CreateRectDialog.h"
#include "Dialog/DialogTesting.h"

#include <QorCore/QorLocale.h>

#include <QCheckBox>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

typedef ExecHookTest CreateRectDialogTest;

// The name must belong to an existing check box: findChild() returns null otherwise, and the
// callers use the result at once.
QCheckBox* box(QDialog& dialog, char const* name)
{
    return dialog.findChild<QCheckBox*>(QString::fromLatin1(name));
}

TEST_F(CreateRectDialogTest, ShowsTheSizeInTheUserUnitAndReadsBackNegativeValues)
{
    // Set before the dialog is built, so that its opening texts are in millimetres: 3.0 cm shows
    // as 30.00 mm.
    QorLocale::setUserUnit(LengthUnit::millimeter());
    CreateRectDialog dialog(GeoSize2D(3.0, 2.5), nullptr);
    EXPECT_EQ(QStringLiteral("Draw Rectangle"), dialog.windowTitle());
    EXPECT_EQ(QStringLiteral("30.00 mm"), textOf(dialog, "editWidth"));
    EXPECT_EQ(QStringLiteral("25.00 mm"), textOf(dialog, "editHeight"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("editWidth")), dialog.focusWidget());
    EXPECT_EQ(QStringLiteral("30.00 mm"), dialog.findChild<QLineEdit*>(QStringLiteral("editWidth"))->selectedText());

    QorDialog::setExecHook([](QDialog& d) {
        // A bare number counts in the user's unit, so -40 means -40 mm and reads back as -4.0 cm.
        // The sign survives.
        typeInto(d, "editWidth", QStringLiteral("-40"));
        typeInto(d, "editHeight", QStringLiteral("12 mm"));
        d.accept();
        return d.result();
    });
    ASSERT_EQ(QDialog::Accepted, dialog.exec());
    EXPECT_DOUBLE_EQ(-4.0, dialog.inputRectSize().width());
    EXPECT_DOUBLE_EQ(1.2, dialog.inputRectSize().height());
    EXPECT_FALSE(dialog.asInternalLines());
    EXPECT_FALSE(dialog.asPiece());
}

// The box starts unticked and is ticked here, but clearing the internal box only enables it again;
// the tick does not return.
TEST_F(CreateRectDialogTest, InternalSegmentsClearThePiecesViewBox)
{
    CreateRectDialog dialog(GeoSize2D(), nullptr);
    box(dialog, "checkPieces")->click();
    ASSERT_TRUE(dialog.asPiece());
    box(dialog, "checkInternal")->click();
    EXPECT_TRUE(dialog.asInternalLines());
    EXPECT_FALSE(dialog.asPiece());
    EXPECT_FALSE(box(dialog, "checkPieces")->isEnabled());
    box(dialog, "checkInternal")->click();
    EXPECT_TRUE(box(dialog, "checkPieces")->isEnabled());
    EXPECT_FALSE(dialog.asPiece()) << "stays unchecked";
}

TEST_F(CreateRectDialogTest, EachFieldRefusesTextThatIsNoLength)
{
    struct Case { char const* width; char const* height; bool accepted; };
    Case const cases[] = {{"4", "3", true}, {"abc", "3", false}, {"4", "abc", false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        // A new dialog's result is Rejected, so a refused accept() leaves it there. Reusing one
        // dialog would carry an earlier Accepted into the next case.
        CreateRectDialog dialog(GeoSize2D(3.0, 2.5), nullptr);
        typeInto(dialog, "editWidth", QString::fromLatin1(c.width));
        typeInto(dialog, "editHeight", QString::fromLatin1(c.height));
        dialog.accept();
        EXPECT_EQ(c.accepted, dialog.result() == QDialog::Accepted);
    }
}

TEST_F(CreateRectDialogTest, EachFieldKeepsItsBoundsAHairEachSide)
{
    CreateRectDialog dialog(GeoSize2D(3.0, 2.5), nullptr);
    // Both fields take the whole signed 32-bit range, negative half included, but not empty text.
    for (char const* field : {"editWidth", "editHeight"}) {
        SCOPED_TRACE(field);
        expectBound(dialog, field, "2147483647", "2147483647.01");
        expectBound(dialog, field, "-2147483648", "-2147483648.01");
        EXPECT_FALSE(validatorAccepts(dialog, field, QString())) << "empty text";
    }
}

} // namespace
