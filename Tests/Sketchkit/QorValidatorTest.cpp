/*
 * Checks how the length, angle and percentage validators judge, repair and describe typed text.
 * Two tables drive most of it: each row names a factory, and the test builds a fresh validator
 * from it, feeds it the text and compares the result. Being readable and being in range are judged
 * apart, so a number outside the range is still acceptable text and only the range check turns it
 * down. The last two tests look at the ranges themselves and at reading and writing in the user's
 * unit.
 */
#include <QorCore/QorValidator.h>

#include <QorCore/QorLocale.h>

#include <gtest/gtest.h>

#include <boost/function.hpp>
#include <boost/scoped_ptr.hpp>

#include <climits>

using namespace QorSystem;

namespace {

// The tables hold factories instead of validators, so nothing is constructed until its row runs
// and no setting carries over from one row to the next. The caller owns what a factory returns.
typedef boost::function<QorValidatorBase*()> MakeValidator;

// The factories pass a null parent, so no Qt parent deletes the validator and the scoped pointer
// in the tests is its only owner.
QorValidatorBase* defaultLength() { return new LengthValidator(nullptr); }
QorValidatorBase* nonNegativeLength() { return new LengthValidator(0.0, INT_MAX, nullptr); }
QorValidatorBase* defaultAngle() { return new AngleValidator(nullptr); }
QorValidatorBase* defaultPercentage() { return new PercentageValidator(nullptr); }
QorValidatorBase* emptyAllowed()
{
    QorValidatorBase* validator = new LengthValidator(nullptr);
    validator->setAllowEmpty(true);
    return validator;
}

// The state is what validate() must return; the two flags are the first and second value of
// validAndInRange(). They are listed separately because they differ: "400" as an angle is
// Acceptable and valid, yet not in range.
struct CheckCase
{
    char const* name;
    MakeValidator make;
    char const* text;
    QValidator::State state;
    bool valid;
    bool inRange;
};

// The bounds have a small slack for rounding, which the rows close in on from both sides: 5e-13
// beyond a bound still counts as in range, 2e-12 beyond it does not. The rows at the integer
// limits step a whole unit past the bound, since doubles of that size are too far apart to show so
// small a difference.
const CheckCase kCheckCases[] = {
    {"plain length", defaultLength, "12.5", QValidator::Acceptable, true, true},
    {"length with unit and blanks", defaultLength, "  12.5 cm ", QValidator::Acceptable, true, true},
    {"length with trailing garbage", defaultLength, "12.5xyz", QValidator::Intermediate, false, false},
    {"no number is intermediate, never invalid", defaultLength, "abc", QValidator::Intermediate, false, false},
    {"slightly below zero is within the slack", nonNegativeLength, "-0.0000000000005", QValidator::Acceptable, true,
     true},
    {"a hair beyond the slack is out of range", nonNegativeLength, "-0.000000000002", QValidator::Acceptable, true,
     false},
    {"below zero is valid but out of range", nonNegativeLength, "-0.001", QValidator::Acceptable, true, false},
    {"angle of 400 is acceptable text but out of range", defaultAngle, "400", QValidator::Acceptable, true, false},
    {"angle at the bound", defaultAngle, "-360°", QValidator::Acceptable, true, true},
    {"angle at the upper bound", defaultAngle, "360", QValidator::Acceptable, true, true},
    {"angle within the slack above the upper bound", defaultAngle, "360.0000000000005", QValidator::Acceptable, true,
     true},
    {"angle a hair beyond the slack above", defaultAngle, "360.000000000002", QValidator::Acceptable, true, false},
    {"angle a hair beyond the slack below", defaultAngle, "-360.000000000002", QValidator::Acceptable, true, false},
    {"largest length", defaultLength, "2147483647", QValidator::Acceptable, true, true},
    {"length one above the largest", defaultLength, "2147483648", QValidator::Acceptable, true, false},
    {"smallest length", defaultLength, "-2147483648", QValidator::Acceptable, true, true},
    {"length one below the smallest", defaultLength, "-2147483649", QValidator::Acceptable, true, false},
    {"percentage of nothing", defaultPercentage, "0", QValidator::Acceptable, true, true},
    // A percentage is read as a fraction: -0.00000000005 % is -5e-13, -0.0000000002 % is -2e-12.
    {"percentage within the slack below nothing", defaultPercentage, "-0.00000000005", QValidator::Acceptable, true,
     true},
    {"percentage a hair below nothing", defaultPercentage, "-0.0000000002", QValidator::Acceptable, true, false},
    {"percentage", defaultPercentage, "25 %", QValidator::Acceptable, true, true},
    {"negative percentage", defaultPercentage, "-5", QValidator::Acceptable, true, false},
    {"empty not allowed", defaultLength, "   ", QValidator::Intermediate, false, false},
    {"empty allowed", emptyAllowed, "", QValidator::Acceptable, true, true},
};

TEST(QorValidator, ValidateAndRangeTable)
{
    for (CheckCase const& c : kCheckCases) {
        SCOPED_TRACE(c.name);
        boost::scoped_ptr<QorValidatorBase> validator(c.make());
        QString text = QString::fromUtf8(c.text);
        QString original = text;
        // A value other than 0, so that a validator that resets the cursor position would be
        // noticed. Both arguments go in by reference, and validate() must change neither.
        int position = 3;
        EXPECT_EQ(c.state, validator->validate(text, position));
        EXPECT_EQ(original, text);
        EXPECT_EQ(3, position);
        // Called for unreadable text too, where both flags have to be false.
        std::pair<bool, bool> check = validator->validAndInRange(text);
        EXPECT_EQ(c.valid, check.first);
        EXPECT_EQ(c.inRange, check.second);
    }
}

struct FixupCase
{
    char const* name;
    MakeValidator make;
    char const* text;
    char const* fixed;
};

// Repaired text is written out anew with two decimals and the unit: "12.5xyz" is read as 12.5 and
// becomes "12.50 cm". Where no number can be read the text stays as typed, down to the leading
// blank of " abc".
const FixupCase kFixupCases[] = {
    {"longest parsable prefix, rewritten", defaultLength, "12.5xyz", "12.50 cm"},
    {"blanks", defaultLength, "  7 ", "7.00 cm"},
    {"no parsable prefix stays", defaultLength, " abc", " abc"},
    {"empty stays", defaultLength, "", ""},
    {"not clamped to the range", defaultAngle, "400abc", "400.00°"},
    {"percentage with doubled sign", defaultPercentage, "25 %%", "25.00 %"},
};

TEST(QorValidator, FixupTable)
{
    for (FixupCase const& c : kFixupCases) {
        SCOPED_TRACE(c.name);
        boost::scoped_ptr<QorValidatorBase> validator(c.make());
        QString text = QString::fromUtf8(c.text);
        // Works in place and returns nothing, so the changed text is the only result there is to
        // compare.
        validator->fixup(text);
        EXPECT_EQ(QString::fromUtf8(c.fixed), text);
    }
}

TEST(QorValidator, RangesAreTheTemplatesOrTheDialogs)
{
    AngleValidator angles(nullptr);
    EXPECT_EQ(std::make_pair(QString::fromUtf8("-360.00°"), QString::fromUtf8("360.00°")), angles.valueRangeStr());

    LengthValidator lengths(nullptr);
    EXPECT_EQ(std::make_pair(-2147483648.0, 2147483647.0), lengths.valueRange());
    EXPECT_FALSE(lengths.allowEmpty());

    // A lower bound of 1e-6 is how a range leaves out zero: 0 lies 1e-6 below it, far more than
    // the slack at the bounds forgives.
    LengthValidator positive(QorValidatorBase::kTinyNonNull, 20.0, nullptr);
    EXPECT_EQ(std::make_pair(1e-6, 20.0), positive.valueRange());
    EXPECT_FALSE(positive.validAndInRange(QStringLiteral("0")).second);
}

TEST(QorValidator, ReadsAndWritesTheUserUnit)
{
    QorLocale::setUserUnit(LengthUnit::inch());
    // The bounds stay in centimetres while text is read and written in inches. A bare "1" is thus
    // 2.54 cm and over the limit, 0.9 in is 2.286 cm and within it, and the limit itself is shown
    // as 2.5 / 2.54 = 0.984, rounded to "0.98 in".
    LengthValidator validator(0.0, 2.5, nullptr); // centimetres
    EXPECT_EQ(std::make_pair(true, false), validator.validAndInRange(QStringLiteral("1"))); // 2.54 cm
    EXPECT_EQ(std::make_pair(true, true), validator.validAndInRange(QStringLiteral("0.9 in")));
    EXPECT_EQ(QStringLiteral("0.98 in"), validator.valueRangeStr().second);
}

} // namespace
