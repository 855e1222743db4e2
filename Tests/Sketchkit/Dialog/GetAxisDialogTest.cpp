/*
 * Drives a GetAxisDialog without a user and checks the line that comes out of its mode buttons,
 * angle field and offset field. Each test builds its own dialog around kPoint, types or clicks,
 * then reads inputAxis(), which follows the current input, so the order of steps within a test
 * matters. Results are judged by angle and by distance to kPoint, not by how the line is stored.
 */
#include "Dialog/DialogTesting.h"
#include "Dialog/GetAxisDialog.h"

#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// Off both coordinate axes and with x and y different, so a line through the origin, or one that
// mixes up x and y, misses it: the horizontal through it is y = 3.
const GeoPoint2D kPoint(2.0, 3.0);

bool isChecked(QDialog& dialog, char const* button)
{
    return dialog.findChild<QRadioButton*>(QString::fromLatin1(button))->isChecked();
}

int accept(QDialog& dialog)
{
    // The dialog can refuse accept(), and then result() stays at QDialog's starting value,
    // Rejected. The return value so shows whether the input passed, also without exec().
    dialog.accept();
    return dialog.result();
}

typedef ExecHookTest GetAxisDialogTest;

TEST_F(GetAxisDialogTest, WithoutAnAngleTheAxisIsHorizontalThroughThePoint)
{
    GetAxisDialog dialog(kPoint, QStringLiteral("Mirror"), nullptr);
    EXPECT_EQ(QStringLiteral("Mirror"), dialog.windowTitle());
    EXPECT_TRUE(isChecked(dialog, "checkHorizontal"));
    EXPECT_EQ(QStringLiteral("0.00 cm"), textOf(dialog, "editOffset"));
    EXPECT_EQ(QString::fromUtf8("0.00°"), textOf(dialog, "editAngle"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("editOffset")), dialog.focusWidget());

    QorDialog::setExecHook(accept);
    ASSERT_EQ(QDialog::Accepted, dialog.exec());
    GeoLine2D axis = dialog.inputAxis();
    EXPECT_TRUE(axis.isHorizontal());
    EXPECT_NEAR(0.0, axis.distance(kPoint), 1e-12);
}

TEST_F(GetAxisDialogTest, AngleFieldAndVertical)
{
    GetAxisDialog dialog(kPoint, 45.0, QStringLiteral("Mirror"), nullptr);
    EXPECT_TRUE(isChecked(dialog, "checkAngled"));
    EXPECT_EQ(QString::fromUtf8("45.00°"), textOf(dialog, "editAngle"));
    EXPECT_NEAR(45.0, dialog.inputAxis().angle(), 1e-9);

    dialog.findChild<QRadioButton*>(QStringLiteral("checkVertical"))->click();
    EXPECT_TRUE(dialog.inputAxis().isVertical()) << "whatever the angle field holds";

    typeInto(dialog, "editAngle", QStringLiteral("30"));
    EXPECT_TRUE(isChecked(dialog, "checkAngled"));
    GeoLine2D axis = dialog.inputAxis();
    EXPECT_NEAR(30.0, axis.angle(), 1e-9);
    EXPECT_NEAR(0.0, axis.distance(kPoint), 1e-12);
}

TEST_F(GetAxisDialogTest, OffsetMovesTheAxisSideways)
{
    GetAxisDialog dialog(kPoint, 30.0, QStringLiteral("Mirror"), nullptr);
    typeInto(dialog, "editOffset", QStringLiteral("2"));
    // Which side counts as positive is left open: just the magnitude 2 and the opposite signs for
    // 2 and -2 are fixed.
    double positiveSide = dialog.inputAxis().signedDistance(kPoint);
    typeInto(dialog, "editOffset", QStringLiteral("-2"));
    double negativeSide = dialog.inputAxis().signedDistance(kPoint);
    EXPECT_NEAR(2.0, std::fabs(positiveSide), 1e-9);
    EXPECT_NEAR(-positiveSide, negativeSide, 1e-9);
    EXPECT_NEAR(30.0, dialog.inputAxis().angle(), 1e-9);

    typeInto(dialog, "editOffset", QStringLiteral("two"));
    EXPECT_EQ(QDialog::Rejected, accept(dialog));
}

TEST_F(GetAxisDialogTest, EachFieldKeepsItsBoundsAHairEachSide)
{
    GetAxisDialog dialog(kPoint, 30.0, QStringLiteral("Mirror"), nullptr);
    expectBound(dialog, "editOffset", "2147483647", "2147483647.01");
    expectBound(dialog, "editOffset", "-2147483648", "-2147483648.01");
    expectBound(dialog, "editAngle", "360", "360.01");
    expectBound(dialog, "editAngle", "-360", "-360.01");
}

} // namespace
