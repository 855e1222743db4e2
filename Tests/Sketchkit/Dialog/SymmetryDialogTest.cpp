/*
 * Checks how the symmetry form turns two points, or an angle typed in degrees, into an axis
 * through the first point. The line between the points preselects one of three ways, horizontal,
 * vertical or angled, and fills the angle field; typing or clicking a button then changes the way,
 * and axis() gives the line for the current choice. Tests that need a verdict on a typed angle run
 * exec() with a hook that accepts the form at once and returns its result.
 */
#include "Dialog/DialogTesting.h"
#include "Dialog/SymmetryDialog.h"

#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

const GeoPoint2D kPoint(2.0, 3.0);

// Gives null for an unknown name, and the callers dereference the result at once, so the names
// must match the form's object names.
QRadioButton* radio(QDialog& dialog, char const* name)
{
    return dialog.findChild<QRadioButton*>(QString::fromLatin1(name));
}

// The alias gives these tests their own suite name while they use ExecHookTest as it stands.
typedef ExecHookTest SymmetryDialogTest;

TEST_F(SymmetryDialogTest, TheLineThroughTheTwoPointsChoosesTheWayAndTheAxis)
{
    struct Case
    {
        char const* name;
        GeoPoint2D second;
        char const* checked;
        char const* angleText;
        double axisAngle; // degrees, of the axis offered
    };
    // The angle shown follows the direction from kPoint to the second point: from (2, 3) to (2,
    // -1) runs straight down, hence -90. The slanted case steps by (1, 1), hence 45.
    const Case cases[] = {
        { "horizontal", GeoPoint2D(7.0, 3.0), "radioHorizontal", "0.00°", 0.0 },
        { "vertical", GeoPoint2D(2.0, -1.0), "radioVertical", "-90.00°", 90.0 },
        { "slanted", GeoPoint2D(3.0, 4.0), "radioAngled", "45.00°", 45.0 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SymmetryDialog dialog(kPoint, c.second, nullptr);
        EXPECT_EQ(QStringLiteral("Symmetry"), dialog.windowTitle());
        EXPECT_TRUE(radio(dialog, c.checked)->isChecked());
        QLineEdit* edit = dialog.findChild<QLineEdit*>(QStringLiteral("editAngle"));
        EXPECT_EQ(QString::fromUtf8(c.angleText), edit->text());
        EXPECT_EQ(edit, dialog.focusWidget());
        EXPECT_EQ(edit->text(), edit->selectedText());
        GeoLine2D axis = dialog.axis();
        EXPECT_NEAR(0.0, axis.distance(kPoint), 1e-12);
        GeoPoint2D direction = axis.direction();
        // The cross product vanishes for parallel directions, whichever way they point. That is
        // why the vertical case may show -90 and still be compared with 90.
        EXPECT_NEAR(0.0, std::fabs(direction.crossProduct(GeoPoint2D::xAxis().rotated(c.axisAngle, GeoPoint2D()))),
                    1e-12);
    }
}

TEST_F(SymmetryDialogTest, EachWayGivesItsAxisThroughThePoint)
{
    SymmetryDialog dialog(kPoint, GeoPoint2D(3.0, 4.0), nullptr);
    typeInto(dialog, "editAngle", QStringLiteral("30"));
    EXPECT_TRUE(radio(dialog, "radioAngled")->isChecked()) << "typing chooses the angle";
    GeoLine2D angled = dialog.axis();
    EXPECT_NEAR(0.0, angled.distance(kPoint), 1e-12);
    // At 30 degrees the tangent is 1/√3, so going √3 across and 1 up from the point must land on
    // the axis again.
    EXPECT_NEAR(0.0, angled.distance(kPoint + GeoPoint2D(std::sqrt(3.0), 1.0)), 1e-12);

    // The field still holds 30 here, so these checks show that the button, not the text, decides.
    radio(dialog, "radioHorizontal")->click();
    EXPECT_TRUE(dialog.axis().isHorizontal()) << "whatever the angle field holds";
    EXPECT_NEAR(0.0, dialog.axis().distance(kPoint), 1e-12);
    radio(dialog, "radioVertical")->click();
    EXPECT_TRUE(dialog.axis().isVertical());
    EXPECT_NEAR(0.0, dialog.axis().distance(kPoint), 1e-12);
}

TEST_F(SymmetryDialogTest, AnAngleOutOfRangeOrEmptyKeepsTheDialogOpen)
{
    // One number out of range, one empty text and one that is no number.
    for (char const* typed : { "400", "", "abc" }) {
        SCOPED_TRACE(typed);
        SymmetryDialog dialog(kPoint, GeoPoint2D(3.0, 4.0), nullptr);
        typeInto(dialog, "editAngle", QString::fromLatin1(typed));
        // Stands in for the user pressing OK. A refused accept() leaves the result at Rejected,
        // which exec() then returns.
        QorDialog::setExecHook([](QDialog& d) {
            d.accept();
            return d.result();
        });
        EXPECT_EQ(QDialog::Rejected, dialog.exec());
    }
}

TEST_F(SymmetryDialogTest, TheAngleIsTakenFromMinus360To360AndRefusedAHairBeyond)
{
    struct Case
    {
        char const* typed;
        bool accepted;
        double axisAngle; // degrees, of the axis taken
    } const cases[] = {
        {"360", true, 360.0},        {"-360", true, -360.0},     {"359.99", true, 359.99},
        {"-359.99", true, -359.99}, {"360.01", false, 0.0},     {"-360.01", false, 0.0},
    };
    // Set once for the whole table; it captures nothing, so each form in the loop can use it.
    QorDialog::setExecHook([](QDialog& d) {
        d.accept();
        return d.result();
    });
    for (Case const& c : cases) {
        SCOPED_TRACE(c.typed);
        SymmetryDialog dialog(kPoint, GeoPoint2D(3.0, 4.0), nullptr);
        typeInto(dialog, "editAngle", QString::fromLatin1(c.typed));
        ASSERT_EQ(c.accepted ? QDialog::Accepted : QDialog::Rejected, dialog.exec());
        if (!c.accepted)
            continue;
        // Here the signs of the direction count too. Both 360 and -360 give (1, 0), while 359.99
        // gives a y of about -0.00017, far more than the tolerance, so rounding it to 360 would
        // fail.
        GeoPoint2D expected = GeoPoint2D::xAxis().rotated(c.axisAngle, GeoPoint2D());
        GeoPoint2D direction = dialog.axis().direction();
        EXPECT_NEAR(expected.x(), direction.x(), 1e-9);
        EXPECT_NEAR(expected.y(), direction.y(), 1e-9);
    }
}

// The axis runs from the point along the way chosen: x, y, or x turned by the angle.
TEST_F(SymmetryDialogTest, TheAxisRunsFromThePointAlongTheWayChosen)
{
    struct Case
    {
        char const* radio;
        GeoPoint2D direction;
    } const cases[] = {
        {"radioHorizontal", GeoPoint2D(1, 0)},
        {"radioVertical", GeoPoint2D(0, 1)},
        {"radioAngled", GeoPoint2D(0.5, std::sqrt(3.0) / 2)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.radio);
        SymmetryDialog dialog(kPoint, GeoPoint2D(3.0, 4.0), nullptr);
        typeInto(dialog, "editAngle", QStringLiteral("60"));
        // The click has to follow the typing, because typing chooses the angled way by itself. At
        // 60 degrees that way runs along (0.5, √3/2); the other two must ignore the 60.
        radio(dialog, c.radio)->click();
        GeoLine2D axis = dialog.axis();
        EXPECT_NEAR(0.0, axis.distance(kPoint), 1e-12);
        EXPECT_NEAR(c.direction.x(), axis.direction().x(), 1e-12);
        EXPECT_NEAR(c.direction.y(), axis.direction().y(), 1e-12);
    }
}

} // namespace
