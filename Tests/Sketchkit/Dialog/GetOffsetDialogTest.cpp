/*
 * Checks how GetOffsetDialog turns typed text into a 2D offset, from a length with an angle, a
 * length with an opening, or two distances. Tests that accept the dialog hand a list of field
 * texts to runTyping() and then read the result, inputOffset() or the state left behind. The
 * typing order is part of the input, because typing into a field also selects its mode. Refused
 * input is followed through to the application's message list, the focus and the validators. The
 * edge cases sit where the opening stops describing a real triangle: a zero length, and openings
 * at or past twice the length.
 */
#include "Dialog/DialogTesting.h"
#include "Dialog/GetOffsetDialog.h"

#include <QorCore/QorApplication.h>

#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// Pairs of field name and text, typed in the order given; a later pair can switch the mode that an
// earlier one chose.
typedef std::vector<std::pair<char const*, char const*>> Typing;

// The mode buttons as (length, angle, opening, distance).
std::vector<bool> modeButtons(GetOffsetDialog& dialog)
{
    std::vector<bool> checked;
    for (char const* name : {"checkLength", "checkAngle", "checkOpening", "checkDistance"})
        checked.push_back(dialog.findChild<QRadioButton*>(QString::fromLatin1(name))->isChecked());
    return checked;
}

// Length goes with angle or opening, so two buttons are checked in those modes, while distance
// stands alone. The order is that of modeButtons().
const std::vector<bool> kAngleMode{true, true, false, false};
const std::vector<bool> kOpeningMode{true, false, true, false};
const std::vector<bool> kDistanceMode{false, false, false, true};

// Runs the dialog as the segment tool does, typing the fields and pressing Ok.
int runTyping(GetOffsetDialog& dialog, Typing const& typing)
{
    // Captures typing by reference, which is enough because exec() runs the hook before this
    // function returns; the next run installs its own hook.
    QorDialog::setExecHook([&typing](QDialog& d) {
        for (auto const& field : typing)
            typeInto(d, field.first, QString::fromUtf8(field.second));
        d.accept();
        return d.result();
    });
    return dialog.exec();
}

typedef ExecHookTest GetOffsetDialogTest;

TEST_F(GetOffsetDialogTest, ShowsTheInitialOffsetAsLengthAndAngle)
{
    // A 3-4-5 triangle: the length is 5 and the angle atan(4/3) = 53.13°.
    GetOffsetDialog dialog(QStringLiteral("Draw Segment"), GeoPoint2D(3.0, 4.0), nullptr);
    EXPECT_EQ(QStringLiteral("Draw Segment"), dialog.windowTitle());
    EXPECT_EQ(QStringLiteral("5.00 cm"), textOf(dialog, "editLength"));
    EXPECT_EQ(QString::fromUtf8("53.13°"), textOf(dialog, "editAngle"));
    for (char const* field : {"editOpening", "editDistanceX", "editDistanceY"})
        EXPECT_EQ(QStringLiteral("0.00 cm"), textOf(dialog, field)) << field;
    EXPECT_EQ(kAngleMode, modeButtons(dialog));
    QLineEdit* length = dialog.findChild<QLineEdit*>(QStringLiteral("editLength"));
    EXPECT_EQ(length, dialog.focusWidget());
    // The whole text is selected, so the first key typed replaces the old length.
    EXPECT_EQ(length->text(), length->selectedText());

    ASSERT_EQ(QDialog::Accepted, runTyping(dialog, Typing()));
    GeoPoint2D offset = dialog.inputOffset();
    // The tolerance leaves room for the rounding in the fields: 5.00 cm at 53.13° is off from (3,
    // 4) by about 1e-5.
    EXPECT_NEAR(3.0, offset.x(), 0.01);
    EXPECT_NEAR(4.0, offset.y(), 0.01);
}

struct OffsetCase
{
    char const* name;
    Typing typing;
    double x;
    double y;
};

TEST_F(GetOffsetDialogTest, OffsetOfEachMode)
{
    // The opening is the chord between (L, 0) and the end, so the cosine of the angle is 1 -
    // opening² / 2L². With length 10 and opening 10 that is 0.5, or 60°, giving (5, 8.66). The
    // opening's sign picks the side, above or below the x axis, and a negative length mirrors the
    // end to negative x: length -10 with opening 10 ends at (-5, 8.66). An opening of 20 folds the
    // segment straight back to (-10, 0).
    const OffsetCase cases[] = {
        {"length and angle", {{"editLength", "10"}, {"editAngle", "90"}}, 0.0, 10.0},
        {"opening", {{"editLength", "10"}, {"editOpening", "10"}}, 5.0, 8.660254},
        {"negative opening", {{"editLength", "10"}, {"editOpening", "-10"}}, 5.0, -8.660254},
        {"negative length", {{"editLength", "-10"}, {"editOpening", "10"}}, -5.0, 8.660254},
        {"opening at its bound", {{"editLength", "10"}, {"editOpening", "20"}}, -10.0, 0.0},
        // Signs a hair below 0 turn the angle as any negative value does: the end lies 0.5
        // from (L, 0), at x = L - 0.5² / 2L, on the side the signs give.
        {"small negative opening", {{"editLength", "10"}, {"editOpening", "-0.5"}}, 9.9875, -0.4998437256},
        {"short negative length", {{"editLength", "-0.5"}, {"editOpening", "0.5"}}, -0.25, 0.4330127019},
        {"distances", {{"editDistanceX", "2"}, {"editDistanceY", "-3.5"}}, 2.0, -3.5},
    };
    for (OffsetCase const& c : cases) {
        SCOPED_TRACE(c.name);
        GetOffsetDialog dialog(QStringLiteral("Draw Segment"), GeoPoint2D(1.0, 0.0), nullptr);
        ASSERT_EQ(QDialog::Accepted, runTyping(dialog, c.typing));
        GeoPoint2D offset = dialog.inputOffset();
        EXPECT_NEAR(c.x, offset.x(), 1e-6);
        EXPECT_NEAR(c.y, offset.y(), 1e-6);
    }
}

TEST_F(GetOffsetDialogTest, TypingSelectsTheMode)
{
    GetOffsetDialog dialog(QStringLiteral("Draw Segment"), GeoPoint2D(1.0, 0.0), nullptr);
    typeInto(dialog, "editOpening", QStringLiteral("2"));
    EXPECT_EQ(kOpeningMode, modeButtons(dialog));
    typeInto(dialog, "editDistanceY", QStringLiteral("4"));
    EXPECT_EQ(kDistanceMode, modeButtons(dialog));
    typeInto(dialog, "editLength", QStringLiteral("3"));
    EXPECT_EQ(kOpeningMode, modeButtons(dialog)) << "the last of angle or opening comes back";
    typeInto(dialog, "editAngle", QStringLiteral("30"));
    EXPECT_EQ(kAngleMode, modeButtons(dialog));

    // Clicking a checked button leaves it checked.
    dialog.findChild<QRadioButton*>(QStringLiteral("checkLength"))->click();
    EXPECT_EQ(kAngleMode, modeButtons(dialog));
    dialog.findChild<QRadioButton*>(QStringLiteral("checkDistance"))->click();
    EXPECT_EQ(kDistanceMode, modeButtons(dialog));
}

// Before any angle or opening is typed, the length goes with the angle.
TEST_F(GetOffsetDialogTest, LengthAfterDistancesStartsWithTheAngle)
{
    GetOffsetDialog dialog(QStringLiteral("Draw Segment"), GeoPoint2D(1.0, 0.0), nullptr);
    typeInto(dialog, "editDistanceX", QStringLiteral("2"));
    EXPECT_EQ(kDistanceMode, modeButtons(dialog));
    typeInto(dialog, "editLength", QStringLiteral("3"));
    EXPECT_EQ(kAngleMode, modeButtons(dialog));
}

TEST_F(GetOffsetDialogTest, OpeningBeyondTwiceTheLengthIsRefused)
{
    GetOffsetDialog dialog(QStringLiteral("Draw Segment"), GeoPoint2D(1.0, 0.0), nullptr);
    // Twice the length is 20, the chord of a segment folded straight back, so no angle can give
    // 25.
    EXPECT_EQ(QDialog::Rejected, runTyping(dialog, {{"editLength", "10"}, {"editOpening", "25"}}));
    ASSERT_EQ(1u, QorApplication::instance()->messages().size());
    EXPECT_EQ(QStringLiteral("Please enter a value between -20.00 cm and 20.00 cm."),
              QorApplication::instance()->messages()[0].text);
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("editOpening")), dialog.focusWidget());

    // Outside the length modes the opening field has the full range again.
    EXPECT_EQ(QDialog::Accepted, runTyping(dialog, {{"editDistanceX", "1"}}));
}

// A refused accept gives the opening a validator of its own; the length and distance fields keep
// the one they shared with it and still refuse text that is no length.
TEST_F(GetOffsetDialogTest, ARefusedAcceptKeepsTheLengthFieldsValidator)
{
    GetOffsetDialog dialog(QStringLiteral("Draw Segment"), GeoPoint2D(1.0, 0.0), nullptr);
    EXPECT_EQ(QDialog::Rejected, runTyping(dialog, {{"editLength", "10"}, {"editOpening", "25"}}));
    for (char const* name : {"editLength", "editDistanceX", "editDistanceY"}) {
        SCOPED_TRACE(name);
        QLineEdit* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(nullptr, edit);
        ASSERT_NE(nullptr, edit->validator());
        QString text = QStringLiteral("abc");
        // validate() takes text and position by reference and may change them, so both are set
        // anew for each field.
        int position = 0;
        // Invalid and Intermediate both count as a refusal.
        EXPECT_NE(QValidator::Acceptable, edit->validator()->validate(text, position));
    }
}

TEST_F(GetOffsetDialogTest, OpeningWithoutARealAngleGivesNoOffset)
{
    const std::pair<char const*, Typing> cases[] = {
        {"zero length", {{"editLength", "0"}, {"editOpening", "5"}}},
        {"zero length and opening", {{"editLength", "0"}, {"editOpening", "0"}}},
    };
    // With length 0 the cosine would divide by zero, as 5²/0 or 0/0, so the expected offset is
    // exactly (0, 0). Accept goes through since so short a length sets no bound on the opening.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.first);
        GetOffsetDialog dialog(QStringLiteral("Draw Segment"), GeoPoint2D(1.0, 0.0), nullptr);
        ASSERT_EQ(QDialog::Accepted, runTyping(dialog, c.second));
        GeoPoint2D offset = dialog.inputOffset();
        EXPECT_EQ(0.0, offset.x());
        EXPECT_EQ(0.0, offset.y());
    }
}

TEST_F(GetOffsetDialogTest, OpeningJustPastTheBoundStaysFinite)
{
    // Within the range's slack, but the chord's cosine falls just below -1.
    GetOffsetDialog dialog(QStringLiteral("Draw Segment"), GeoPoint2D(1.0, 0.0), nullptr);
    // Here 1 - opening² / 2L² gives about -1.0000000000001, for which acos has no real value;
    // without holding the cosine to -1 the offset would be NaN.
    ASSERT_EQ(QDialog::Accepted, runTyping(dialog, {{"editLength", "10"}, {"editOpening", "20.0000000000005"}}));
    GeoPoint2D offset = dialog.inputOffset();
    EXPECT_NEAR(-10.0, offset.x(), 1e-9);
    EXPECT_NEAR(0.0, offset.y(), 1e-6);
}

TEST_F(GetOffsetDialogTest, EachFieldKeepsItsBoundsAHairEachSide)
{
    GetOffsetDialog dialog(QStringLiteral("Draw Segment"), GeoPoint2D(1.0, 0.0), nullptr);
    for (char const* field : {"editLength", "editOpening", "editDistanceX", "editDistanceY"}) {
        SCOPED_TRACE(field);
        expectBound(dialog, field, "2147483647", "2147483647.01");
        expectBound(dialog, field, "-2147483648", "-2147483648.01");
        // Empty text is not read as 0; the field wants a number.
        EXPECT_FALSE(validatorAccepts(dialog, field, QString())) << "empty text";
    }
    expectBound(dialog, "editAngle", "360", "360.01");
    expectBound(dialog, "editAngle", "-360", "-360.01");
}

// The opening may reach twice the length on either side, also for a negative length.
TEST_F(GetOffsetDialogTest, OpeningBoundsAHairEachSideOnAccept)
{
    // The bound is twice the magnitude of the length, so -10 allows -20 to 20 just as 10 does. For
    // the length 2e-12 it is 4e-12, and 5 is far outside.
    const struct
    {
        char const* length;
        char const* opening;
        bool accepted;
    } cases[] = {
        {"10", "20", true},   {"10", "20.01", false}, {"10", "-20", true},
        {"10", "-20.01", false}, {"-10", "20", true}, {"-10", "-20.01", false},
        // A length of at most 1e-12 leaves the opening its full range.
        {"0.000000000001", "5", true}, {"0.000000000002", "5", false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.length) + " / " + c.opening);
        GetOffsetDialog dialog(QStringLiteral("Draw Segment"), GeoPoint2D(1.0, 0.0), nullptr);
        EXPECT_EQ(c.accepted ? QDialog::Accepted : QDialog::Rejected,
                  runTyping(dialog, {{"editLength", c.length}, {"editOpening", c.opening}}));
    }
}

} // namespace
