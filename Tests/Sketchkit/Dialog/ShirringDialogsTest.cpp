/*
 * Drives the plain and the digitized shirring forms, one-sided and two-sided, without a user at
 * the screen. A test builds a form from lengths in centimetres, types into fields found by object
 * name, accepts the form in code and compares the values handed back, again in centimetres. The
 * forms show and read lengths in the user unit, which is shared state, so the fixture sets inches
 * before each test and centimetres after it. Results are computed from the displayed text, so
 * rounding on screen shows up in them. Side B's widgets carry the suffix _2.
 */
#include "Dialog/DialogTesting.h"
#include "Dialog/ShirringDialog.h"
#include "Dialog/ShirringDigitizedDialog.h"

#include <QorCore/QorLocale.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// Both measures are in centimetres whatever the user unit is. The smoothing is passed on
// unchecked, so that a test can hand in 2 as well as 0 and 1.
ShirringInfo::Param side(double length, double added, int smoothing)
{
    ShirringInfo::Param param;
    param.length = length;
    param.addedMeasure = added;
    param.smoothing = smoothing;
    return param;
}

// Calls accept() directly, so no event loop runs. A form that refuses stays at its initial result,
// Rejected. Use it once per accepted form: the result is kept, so a later refusal would still read
// as Accepted.
bool accepted(QorDialog& dialog)
{
    dialog.accept();
    return dialog.result() == QDialog::Accepted;
}

// A missing button records a failure and gives false, so a misspelt name cannot pass as "not
// checked" and is never dereferenced.
bool isChecked(QDialog& dialog, char const* name)
{
    QRadioButton* radio = dialog.findChild<QRadioButton*>(QLatin1String(name));
    EXPECT_TRUE(radio) << name;
    return radio && radio->isChecked();
}

// Centimetres per inch as the library has it, not a literal 2.54: five inches come to 12.69841 cm
// here, about 2.53968 cm each. Expected values must be built from this factor to stay within 1e-9.
const double kInch = LengthUnit::inch().factor();

// Lengths in inches with two decimals: 5 cm shows as 1.97 in, 5 in as 5.00 in.
class ShirringDialogsTest : public ExecHookTest
{
protected:
    void SetUp() override { QorLocale::setUserUnit(LengthUnit::inch()); }
    void TearDown() override
    {
        // The unit outlives the test, so it is put back here; as this override hides the base
        // version, that one must be called explicitly.
        QorLocale::setUserUnit(LengthUnit::centimeter());
        ExecHookTest::TearDown();
    }
};

TEST_F(ShirringDialogsTest, OkAtOnceGivesTheDisplayedLengthAndTheSmoothingAsZeroOrOne)
{
    ShirringDialog one(side(5.0, 0.75, 2), false, nullptr);
    EXPECT_EQ(QStringLiteral("Shirring Characteristics"), one.windowTitle());
    EXPECT_EQ(QStringLiteral("1.97 in"), one.findChild<QLabel*>(QStringLiteral("labelLength"))->text());
    EXPECT_EQ(QStringLiteral("0.30 in"), one.findChild<QLabel*>(QStringLiteral("labelAdded"))->text());
    EXPECT_TRUE(isChecked(one, "checkValue"));
    EXPECT_TRUE(isChecked(one, "checkBestFit")) << "smoothing 2 preselects Best Fit";
    ASSERT_TRUE(accepted(one));
    auto params = one.parameters();
    // 5 cm is 1.96875 in, displayed as 1.97. Accepting reads the display, so about 5.0032 cm come
    // back rather than 5.0. The added measure of 0.75 cm is shown in its label but does not come
    // back.
    EXPECT_NEAR(1.97 * kInch, params.first.length, 1e-9);
    EXPECT_EQ(0.0, params.first.addedMeasure);
    EXPECT_EQ(1, params.first.smoothing);
    EXPECT_EQ(0.0, params.second.length);
    EXPECT_EQ(0, params.second.smoothing);

    // Side B's five inches display as 5.00 without loss and return unchanged, while side A's 5 cm
    // return as 1.97 in. Different smoothings on the two sides would reveal a swap.
    ShirringDialog two(side(5.0, 0.0, 0), side(5 * kInch, 0.0, 1), false, nullptr);
    EXPECT_EQ(QStringLiteral("Shirring Characteristics"), two.windowTitle());
    ASSERT_TRUE(accepted(two));
    params = two.parameters();
    EXPECT_NEAR(1.97 * kInch, params.first.length, 1e-9);
    EXPECT_EQ(0, params.first.smoothing);
    EXPECT_NEAR(5 * kInch, params.second.length, 1e-9);
    EXPECT_EQ(1, params.second.smoothing);
}

TEST_F(ShirringDialogsTest, EachRowAndEachSideGivesItsOwnNewLength)
{
    // Every case starts from 5 cm shown as 1.97 in, and the expected length builds on that shown
    // value: 50 percent gives 0.985 in, and adding -0.5 gives 1.47 in.
    const struct
    {
        char const* field;
        char const* text;
        double length; // centimetres
    } cases[] = {
        {"editAdd", "-0.5", (1.97 - 0.5) * kInch}, // a negative measure shortens the side
        {"editAdd", "-3", (1.97 - 3.0) * kInch},   // and may take it below 0
        {"editPercent", "100", 1.97 * kInch},
        {"editPercent", "50", 0.985 * kInch},
        {"editPercent", "0", 0.0},
        {"editValue", "4", 4 * kInch},
    };
    for (auto const& c : cases) {
        // A new form for each case keeps the text and the row chosen by one case out of the next.
        ShirringDialog dialog(side(5.0, 0.0, 0), false, nullptr);
        typeInto(dialog, c.field, QString::fromLatin1(c.text));
        ASSERT_TRUE(accepted(dialog)) << c.field << ' ' << c.text;
        EXPECT_NEAR(c.length, dialog.parameters().first.length, 1e-9) << c.field << ' ' << c.text;
    }

    // Side A on "New Length:", side B on "Measure to Add:".
    ShirringDialog two(side(5.0, 0.0, 0), side(5 * kInch, 0.0, 0), false, nullptr);
    // Typing chooses the row of the field typed in. Side A ends on its new length, 3 in, and the 9
    // left in its other field is ignored. Side B must keep its own row through side A's changes:
    // 5.00 + 1.5 = 6.5 in.
    typeInto(two, "editValue", QStringLiteral("3"));
    typeInto(two, "editAdd_2", QStringLiteral("1.5"));
    typeInto(two, "editAdd", QStringLiteral("9")); // chooses side A's row again...
    typeInto(two, "editValue", QStringLiteral("3")); // ...and back
    EXPECT_TRUE(isChecked(two, "checkAdd_2"));
    ASSERT_TRUE(accepted(two));
    auto const params = two.parameters();
    EXPECT_NEAR(3 * kInch, params.first.length, 1e-9);
    EXPECT_NEAR(6.5 * kInch, params.second.length, 1e-9);
}

TEST_F(ShirringDialogsTest, EitherFormOfALockedShirringHasOkDisabled)
{
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "open");
        ShirringDialog one(side(5.0, 0.0, 0), locked, nullptr);
        EXPECT_EQ(!locked, one.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
        ShirringDialog two(side(5.0, 0.0, 0), side(6.0, 0.0, 0), locked, nullptr);
        EXPECT_EQ(!locked, two.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
    }
}

TEST_F(ShirringDialogsTest, BadFieldsKeepTheDialogOpenAndALockedOneCannotBeAccepted)
{
    for (char const* field : {"editValue", "editPercent"}) {
        ShirringDialog dialog(side(5.0, 0.0, 0), false, nullptr);
        // Must be in place before the form is accepted, since a refusal may open a box that would
        // otherwise wait for an answer. It also serves the empty field tested after the loop.
        QorDialog::setExecHook([](QDialog&) { return 0; }); // no warning box waits
        typeInto(dialog, field, QStringLiteral("-1"));
        EXPECT_FALSE(accepted(dialog)) << field;
    }
    ShirringDialog empty(side(5.0, 0.0, 0), false, nullptr);
    EXPECT_FALSE(empty.findChild<QLineEdit*>(QStringLiteral("editAdd_2"))) << "the one-sided form";
    typeInto(empty, "editAdd", QString());
    EXPECT_FALSE(accepted(empty)) << "an empty field is refused, selected or not";

    ShirringDialog locked(side(5.0, 0.0, 0), side(6.0, 0.0, 0), true, nullptr);
    EXPECT_FALSE(locked.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
    EXPECT_TRUE(locked.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->isEnabled());
    // A locked form still shows its values: 6 cm is 2.3625 in, displayed as 2.36.
    EXPECT_EQ(QStringLiteral("2.36 in"), textOf(locked, "editValue_2"));
}

TEST_F(ShirringDialogsTest, DigitizedValueStopsAtTheLengthAndThePercentageAtTheWholeLength)
{
    ShirringDigitizedDialog one(5 * kInch, nullptr);
    EXPECT_EQ(QStringLiteral("Digitized Shirring Characteristics"), one.windowTitle());
    EXPECT_EQ(QStringLiteral("5.00 in"), one.findChild<QLabel*>(QStringLiteral("labelLength"))->text());
    EXPECT_TRUE(isChecked(one, "checkValue"));
    ASSERT_TRUE(accepted(one));
    EXPECT_EQ(std::make_pair(0.0, 0.0), one.addedValues());

    QorDialog::setExecHook([](QDialog&) { return 0; });
    // The length is 5 in, so a value of 5 is the last one taken and 5.01 is refused. Percentages
    // are shares of that length: 50 gives 2.5 in, 100 gives all 5 in, and 101 is refused.
    const struct
    {
        char const* field;
        char const* text;
        bool accepted;
        double added;
    } cases[] = {
        {"editValue", "5.01", false, 0.0}, {"editValue", "5", true, 5 * kInch},   {"editValue", "-0.1", false, 0.0},
        {"editPercent", "50", true, 2.5 * kInch}, {"editPercent", "100", true, 5 * kInch}, {"editPercent", "101", false, 0.0},
        {"editPercent", "10000", false, 0.0},
    };
    for (auto const& c : cases) {
        ShirringDigitizedDialog dialog(5 * kInch, nullptr);
        typeInto(dialog, c.field, QString::fromLatin1(c.text));
        ASSERT_EQ(c.accepted, accepted(dialog)) << c.field << ' ' << c.text;
        // A refused case has no meaningful added value for side A, so only the refusal itself is
        // compared.
        if (c.accepted) {
            EXPECT_NEAR(c.added, dialog.addedValues().first, 1e-9) << c.field << ' ' << c.text;
        }
        EXPECT_EQ(0.0, dialog.addedValues().second);
    }
}

// Mended: side B's fields choose their row as side A's do; otherwise a percentage typed on
// side B would be dropped for the value left in its other field.
TEST_F(ShirringDialogsTest, TypingInSideBOfTheDigitizedFormSelectsItsRow)
{
    // Side A takes 50 percent of the displayed 1.97 in, which is 0.985 in; side B takes 25 percent
    // of 5.00 in, which is 1.25 in.
    ShirringDigitizedDialog two(5.0, 5 * kInch, nullptr);
    EXPECT_EQ(QStringLiteral("Digitized Shirring Characteristics"), two.windowTitle());
    typeInto(two, "editPercent", QStringLiteral("50"));
    typeInto(two, "editPercent_2", QStringLiteral("25"));
    EXPECT_TRUE(isChecked(two, "checkPercent"));
    EXPECT_TRUE(isChecked(two, "checkPercent_2"));
    ASSERT_TRUE(accepted(two));
    auto const added = two.addedValues();
    EXPECT_NEAR(0.985 * kInch, added.first, 1e-9);
    EXPECT_NEAR(1.25 * kInch, added.second, 1e-9);

    // The opposite order: the value typed last must win. Had the percentage row stayed chosen, the
    // result would be 1.25 in instead of 1 in.
    ShirringDigitizedDialog back(5.0, 5 * kInch, nullptr);
    typeInto(back, "editPercent_2", QStringLiteral("25"));
    typeInto(back, "editValue_2", QStringLiteral("1"));
    ASSERT_TRUE(accepted(back));
    EXPECT_NEAR(kInch, back.addedValues().second, 1e-9);
}

} // namespace

namespace {

// Side B of either two-sided form opens on its own values and bounds its fields as side A
// does; the focus goes to side A's first field with its whole text selected.
TEST_F(ShirringDialogsTest, SideBOfEachTwoSidedFormOpensOnItsValuesAndBoundsItsFields)
{
    // Made while the unit is inches, so the texts it formats match those of the forms opened
    // below.
    QorLocale const locale;
    ShirringDialog two(side(5.0, 0.0, 0), side(5 * kInch, 0.0, 0), false, nullptr);
    EXPECT_EQ(QStringLiteral("5.00 in"), two.findChild<QLabel*>(QStringLiteral("labelLength_2"))->text());
    EXPECT_EQ(QStringLiteral("5.00 in"), textOf(two, "editValue_2"));
    EXPECT_EQ(locale.formatLength(0.0, QorLocale::WithSymbol), textOf(two, "editAdd_2"));
    EXPECT_EQ(locale.formatPercentage(1.0, QorLocale::WithSymbol), textOf(two, "editPercent_2"));
    EXPECT_TRUE(isChecked(two, "checkValue_2"));
    EXPECT_TRUE(isChecked(two, "checkTangents_2"));
    ShirringDigitizedDialog digitized(5.0, 5 * kInch, nullptr);
    EXPECT_EQ(QStringLiteral("5.00 in"), digitized.findChild<QLabel*>(QStringLiteral("labelLength_2"))->text());
    EXPECT_EQ(locale.formatLength(0.0, QorLocale::WithSymbol), textOf(digitized, "editValue_2"));
    EXPECT_EQ(locale.formatPercentage(0.0, QorLocale::WithSymbol), textOf(digitized, "editPercent_2"));
    EXPECT_TRUE(isChecked(digitized, "checkValue_2"));

    // The bounds, typed in centimetres.
    QorLocale::setUserUnit(LengthUnit::centimeter());
    // In each pair the first text lies within the bound and the second just beyond it. The new
    // length stops at 0, whereas the measure to add may go far below it.
    expectBound(two, "editValue_2", "0", "-0.000001");
    expectBound(two, "editValue_2", "2147483647", "2147483647.01");
    expectBound(two, "editAdd_2", "-2147483648", "-2147483648.01");
    expectBound(two, "editAdd_2", "2147483647", "2147483647.01");
    expectBound(two, "editPercent_2", "0 %", "-0.0001 %");
    expectBound(digitized, "editValue_2", "0", "-0.000001");
    // The digitized value is bounded by the side's own length, so the pair is chosen to enclose
    // 12.69841.
    expectBound(digitized, "editValue_2", "12.698", "12.6985"); // 5 in is 12.69841 cm
    expectBound(digitized, "editPercent_2", "0 %", "-0.0001 %");
    // Mended: 100 % is the whole length (the form's stated bound of 100 would be 10000 %).
    expectBound(digitized, "editPercent_2", "100 %", "100.01 %");

    for (QDialog* dialog : {static_cast<QDialog*>(&two), static_cast<QDialog*>(&digitized)}) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        QLineEdit* first = dialog->findChild<QLineEdit*>(QStringLiteral("editValue"));
        ASSERT_TRUE(first);
        EXPECT_EQ(first, dialog->focusWidget());
        // Without this check, an empty field with an empty selection would pass the comparison
        // that follows.
        EXPECT_FALSE(first->text().isEmpty());
        EXPECT_EQ(first->text(), first->selectedText());
    }
}

} // namespace
