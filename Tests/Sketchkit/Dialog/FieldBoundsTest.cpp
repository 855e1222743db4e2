// Every bounded field of the pattern-engineering, grading and measuring dialogs: the text it
// opens with, and each bound of its validator a hair inside and a hair outside.
#include "DialogTesting.h"

#include "Dialog/ContourDartDialog.h"
#include "Dialog/CopyGradingDialog.h"
#include "Dialog/ExternalDartDialog.h"
#include "Dialog/InternalDartDialog.h"
#include "Dialog/ParallelLinesDialog.h"
#include "Dialog/PleatDialog.h"
#include "Dialog/SeamAllowanceDialog.h"
#include "Dialog/SeamCornerDialog.h"
#include "Dialog/SegmentLengthDialog.h"
#include "Dialog/SewingInfoDialog.h"
#include "Dialog/ShirringDialog.h"
#include "Dialog/ShirringDigitizedDialog.h"
#include "Dialog/TextDialog.h"

#include <QorCore/QorLocale.h>

#include <QSettings>

#include <functional>
#include <memory>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// Returns a raw pointer that the caller owns. The tests put it into a unique_ptr at once, so the
// dialog is deleted at the end of each loop pass, even when an expectation fails.
typedef std::function<QDialog*()> Make;

// Expected texts are formatted by QorLocale instead of being written out, so they follow the unit
// and the decimals in force when the test runs.
QString length(double centimetres)
{
    return QorLocale().formatLength(centimetres, QorLocale::WithSymbol);
}

// The angle counterpart of length, used for the rotation and text angle fields.
QString angle(double degrees)
{
    return QorLocale().formatAngle(degrees, QorLocale::WithSymbol);
}

// Takes a fraction, not a number of percent: 1.0 stands for 100 % and 0.0 for 0 %.
QString percentage(double fraction)
{
    return QorLocale().formatPercentage(fraction, QorLocale::WithSymbol);
}

// The settings are emptied on both sides of each test. Values remembered by an earlier run would
// otherwise change what the fields open with, and values stored here would leak into later tests.
class FieldBoundsTest : public testing::Test
{
protected:
    // This empties the whole store of the running application, not just the keys of these dialogs.
    void SetUp() override { QSettings().clear(); }
    void TearDown() override { QSettings().clear(); }
};

// These constants are shared by all the tables below, which keep their addresses. They must
// therefore stay at namespace scope and not become temporaries inside a test.
const Make kPleat = [] { return new PleatDialog(nullptr); };
const Make kContour = [] { return new ContourDartDialog(nullptr); };
const Make kExternal = [] { return new ExternalDartDialog(nullptr); };
const Make kInternal = [] { return new InternalDartDialog(nullptr); };
const Make kSeam = [] { return new SeamAllowanceDialog(SeamAllowanceInfo()); };
const Make kSewing = [] { return new SewingInfoDialog(SewingInfo()); };
// The corner type decides which field gets the number: with CutDistance, editCutDistance opens on
// 1.0 and editCutBias on 0.
const Make kCorner = [] { return new SeamCornerDialog(SeamCornerInfo::CornerType::CutDistance, 1.0); };
// The same dialog with the other corner type, where editCutBias takes the 1.5 and the opening
// focus.
const Make kBias = [] { return new SeamCornerDialog(SeamCornerInfo::CornerType::CutBias, 1.5); };
// A single side of length 12. The dialog opens with that length as the new value, nothing to add
// and 100 %, three ways of saying that nothing changes yet.
const Make kShirring = [] {
    ShirringInfo::Param side;
    side.length = 12.0;
    return new ShirringDialog(side, false);
};
// The 12.0 is the side's own length and so the upper bound of editValue, yet the field opens on 0.
const Make kDigitized = [] { return new ShirringDigitizedDialog(12.0); };
// Two sides of unequal length, so that a ceiling taken from the wrong side would show: editValue
// stops at 12 and editValue_2 at 8.
const Make kDigitizedTwo = [] { return new ShirringDigitizedDialog(12.0, 8.0); };
const Make kText = [] { return new TextDialog(TextInfo()); };
// kNoAngle stands for texts whose angles differ. The angle field then opens empty instead of
// showing an angle that only some of them have.
const Make kTextsDiffer = [] {
    TextInfo info;
    info.angle = TextInfo::kNoAngle;
    return new TextDialog(info);
};
const Make kCopyGrading = [] { return new CopyGradingDialog(); };
const Make kParallel = [] { return new ParallelLinesDialog(false, true, false, true, nullptr); };
// The 10.0 is the actual length of the segment. It appears as the new length, and the percentage
// is reckoned from it, hence 100 % on opening.
const Make kLength = [] { return new SegmentLengthDialog(false, 10.0); };

// The smallest length a strictly positive field takes, and a hair below it.
char const* const kTiny = "0.000001";
// The limits are kept as text because a validator judges text. The digits reach it exactly as
// written here, with no rounding on the way from a number.
char const* const kBelowTiny = "0.0000009";
// The limits themselves are allowed values. The outside partner of each lies 0.01 further out.
char const* const kTop = "2147483647";
char const* const kAboveTop = "2147483647.01";
char const* const kBottom = "-2147483648";
char const* const kBelowBottom = "-2147483648.01";

// One end of one field's range. A field with a floor and a ceiling takes two rows, so a failure
// tells which end is wrong.
struct Bound
{
    // A label for the failure message only; the dialog itself comes from make.
    char const* dialog;
    Make const* make;
    // The object name of the line edit, by which it is looked up in the dialog.
    char const* field;
    char const* inside;
    char const* outside;
};

// A row passes only when its inside text is accepted and its outside text refused, which pins the
// bound between the two. For a field from 0 these are 0 and -0.000001, for a strictly positive one
// 0.000001 and 0.0000009.
TEST_F(FieldBoundsTest, EachBoundAcceptsAHairInsideAndRefusesAHairOutside)
{
    // Percentages are stepped on the same scale as lengths: -0.0001 % is the fraction -0.000001.
    // For the top of the segment percentage, 2147483647 times the length is written as
    // 214748364700 %, and one percent more is refused.
    const Bound cases[] = {
        // Pleat: every field from 0; width A's floor is applied when read, not by its validator.
        {"pleat", &kPleat, "editWidthA", "0", "-0.000001"},
        {"pleat", &kPleat, "editWidthA", kTop, kAboveTop},
        {"pleat", &kPleat, "editPunchDistA", "0", "-0.000001"},
        {"pleat", &kPleat, "editWidthB", "0", "-0.000001"},
        {"pleat", &kPleat, "editPunchDistB", "0", "-0.000001"},
        {"pleat", &kPleat, "editDistFromEdge", "0", "-0.000001"},
        {"pleat", &kPleat, "editCutJug", "0", "-0.000001"},
        {"pleat", &kPleat, "editCutJug", kTop, kAboveTop},
        // Darts: widths and a contour dart's length strictly positive, the rest from 0.
        {"contour", &kContour, "editWidth", kTiny, kBelowTiny},
        {"contour", &kContour, "editWidth", kTop, kAboveTop},
        {"contour", &kContour, "editLength", kTiny, kBelowTiny},
        {"contour", &kContour, "editPunchDist", "0", "-0.000001"},
        {"contour", &kContour, "editFinishedLength", "0", "-0.000001"},
        {"contour", &kContour, "editJugCutDist", kTop, kAboveTop},
        {"external", &kExternal, "editExternalWidth", kTiny, kBelowTiny},
        {"external", &kExternal, "editExternalWidth", kTop, kAboveTop},
        {"external", &kExternal, "editInternalWidth", kTiny, kBelowTiny},
        {"external", &kExternal, "editLength", kTiny, kBelowTiny},
        {"external", &kExternal, "editFinishedLengthB", "0", "-0.000001"},
        {"external", &kExternal, "editJugCutDist", kTop, kAboveTop},
        {"internal", &kInternal, "editWidth", kTiny, kBelowTiny},
        {"internal", &kInternal, "editWidth", kTop, kAboveTop},
        {"internal", &kInternal, "editLengthA", "0", "-0.000001"},
        {"internal", &kInternal, "editPunchDistB", kTop, kAboveTop},
        // Every field of the zero-based kind holds its own floor (a field given the strict
        // validator, or none, shows here).
        {"contour", &kContour, "editLength", kTop, kAboveTop},
        {"contour", &kContour, "editPleatLength", "0", "-0.000001"},
        {"contour", &kContour, "editDistFromEdge", "0", "-0.000001"},
        {"contour", &kContour, "editJugCutDist", "0", "-0.000001"},
        {"external", &kExternal, "editInternalWidth", kTop, kAboveTop},
        {"external", &kExternal, "editLength", kTop, kAboveTop},
        {"external", &kExternal, "editPunchDist", "0", "-0.000001"},
        {"external", &kExternal, "editDistFromEdge", "0", "-0.000001"},
        {"external", &kExternal, "editJugCutDist", "0", "-0.000001"},
        {"external", &kExternal, "editFinishedLengthA", "0", "-0.000001"},
        {"external", &kExternal, "editPleatLength", "0", "-0.000001"},
        {"internal", &kInternal, "editLengthB", "0", "-0.000001"},
        {"internal", &kInternal, "editFinishedLengthA", "0", "-0.000001"},
        {"internal", &kInternal, "editFinishedLengthB", "0", "-0.000001"},
        {"internal", &kInternal, "editPleatLengthA", "0", "-0.000001"},
        {"internal", &kInternal, "editPleatLengthB", "0", "-0.000001"},
        {"internal", &kInternal, "editPunchDistA", "0", "-0.000001"},
        {"internal", &kInternal, "editPunchDistB", "0", "-0.000001"},
        {"internal", &kInternal, "editDistFromEdge", "0", "-0.000001"},
        // Seams: allowances strictly positive, corner cuts from 0.
        {"seam allowance", &kSeam, "editValue1", kTiny, kBelowTiny},
        {"seam allowance", &kSeam, "editValue1", kTop, kAboveTop},
        {"seam allowance", &kSeam, "editValue2", kTiny, kBelowTiny},
        {"seam viewer", &kSewing, "editValue1", kTiny, kBelowTiny},
        {"seam viewer", &kSewing, "editValue2", kTop, kAboveTop},
        {"seam corner", &kCorner, "editCutDistance", "0", "-0.000001"},
        {"seam corner", &kCorner, "editCutDistance", kTop, kAboveTop},
        {"seam corner", &kCorner, "editCutBias", "0", "-0.000001"},
        {"seam corner", &kCorner, "editCutBias", kTop, kAboveTop},
        // Shirring: a new length from 0, a measure to add either way, a percentage from 0.
        {"shirring", &kShirring, "editValue", "0", "-0.000001"},
        {"shirring", &kShirring, "editValue", kTop, kAboveTop},
        {"shirring", &kShirring, "editAdd", kBottom, kBelowBottom},
        {"shirring", &kShirring, "editAdd", kTop, kAboveTop},
        {"shirring", &kShirring, "editPercent", "0 %", "-0.0001 %"},
        // Digitized shirring: a value up to the side's own length, a percentage up to the
        // whole length. The project's bound is 100 %: the form's stated 100 would be 10000 %.
        {"digitized", &kDigitized, "editValue", "0", "-0.000001"},
        {"digitized", &kDigitized, "editValue", "12", "12.0001"},
        {"digitized", &kDigitized, "editPercent", "0 %", "-0.0001 %"},
        {"digitized", &kDigitized, "editPercent", "100 %", "100.01 %"},
        {"digitized, two sides", &kDigitizedTwo, "editValue", "12", "12.0001"},
        {"digitized, two sides", &kDigitizedTwo, "editValue_2", "8", "8.0001"},
        // Angles from -360 to 360.
        {"text", &kText, "editAngle", "360", "360.01"},
        {"text", &kText, "editAngle", "-360", "-360.01"},
        {"copy grading", &kCopyGrading, "editRotation", "360", "360.01"},
        {"copy grading", &kCopyGrading, "editRotation", "-360", "-360.01"},
        // Parallel lines: a distance strictly positive, offsets either way.
        {"parallel lines", &kParallel, "editValue", kTiny, kBelowTiny},
        {"parallel lines", &kParallel, "editValue", kTop, kAboveTop},
        {"parallel lines", &kParallel, "editOffset1", kBottom, kBelowBottom},
        {"parallel lines", &kParallel, "editOffset2", kTop, kAboveTop},
        {"parallel lines", &kParallel, "editOffset1", kTop, kAboveTop},
        {"parallel lines", &kParallel, "editOffset2", kBottom, kBelowBottom},
        // Segment length: a new length from 0, changes either way, a percentage from 0.
        {"segment length", &kLength, "editNewLength", "0", "-0.000001"},
        {"segment length", &kLength, "editNewLength", kTop, kAboveTop},
        {"segment length", &kLength, "editAddMesure", kBottom, kBelowBottom},
        {"segment length", &kLength, "editDistanceX", kTop, kAboveTop},
        {"segment length", &kLength, "editDistanceY", kBottom, kBelowBottom},
        {"segment length", &kLength, "editPercentage", "0 %", "-0.0001 %"},
        {"segment length", &kLength, "editAddMesure", kTop, kAboveTop},
        {"segment length", &kLength, "editDistanceX", kBottom, kBelowBottom},
        {"segment length", &kLength, "editDistanceY", kTop, kAboveTop},
        // The percentage's top is 2147483647 times the actual length.
        {"segment length", &kLength, "editPercentage", "214748364700 %", "214748364701 %"},
    };
    for (Bound const& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + c.field + " " + c.inside + " / " + c.outside);
        // A fresh dialog for each row keeps the rows independent of one another and of their
        // order.
        std::unique_ptr<QDialog> dialog((*c.make)());
        EXPECT_TRUE(validatorAccepts(*dialog, c.field, QString::fromLatin1(c.inside)));
        // Without this half, a validator that lets everything through would pass.
        EXPECT_FALSE(validatorAccepts(*dialog, c.field, QString::fromLatin1(c.outside)));
    }
}

// An empty text angle has to be acceptable, because the field opens that way for texts of
// differing angles and the user may leave it so. The other fields listed need a number.
TEST_F(FieldBoundsTest, EmptyTextIsRefusedExceptByTheTextsAngle)
{
    const struct
    {
        Make const* make;
        char const* field;
        // The expected answer of the validator to an empty text.
        bool acceptsEmpty;
    } cases[] = {
        {&kPleat, "editWidthA", false},       {&kPleat, "editCutJug", false},
        {&kContour, "editWidth", false},      {&kExternal, "editExternalWidth", false},
        {&kInternal, "editWidth", false},     {&kShirring, "editAdd", false},
        {&kText, "editAngle", true},          {&kCopyGrading, "editRotation", false},
        {&kParallel, "editValue", false},     {&kParallel, "editOffset1", false},
        {&kLength, "editNewLength", false},   {&kLength, "editPercentage", false},
        {&kParallel, "editOffset2", false},   {&kLength, "editAddMesure", false},
        {&kLength, "editDistanceX", false},   {&kLength, "editDistanceY", false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.field);
        std::unique_ptr<QDialog> dialog((*c.make)());
        EXPECT_EQ(c.acceptsEmpty, validatorAccepts(*dialog, c.field, QString()));
    }
}

// Compares the complete text, symbol and decimals included, so a field that holds the right number
// in the wrong format fails too.
TEST_F(FieldBoundsTest, FieldsOpenOnTheirStatedValues)
{
    const struct
    {
        char const* dialog;
        Make const* make;
        char const* field;
        // The table is local to the test, so these texts are formatted after SetUp has emptied the
        // settings, under the same conditions as the dialogs. At namespace scope they would be
        // made before any test had started.
        QString text;
    } cases[] = {
        {"copy grading", &kCopyGrading, "editRotation", angle(0.0)},
        {"parallel lines", &kParallel, "editValue", length(0.0)},
        {"parallel lines", &kParallel, "editOffset1", length(0.0)},
        {"parallel lines", &kParallel, "editOffset2", length(0.0)},
        {"segment length", &kLength, "editNewLength", length(10.0)},
        {"segment length", &kLength, "editAddMesure", length(0.0)},
        {"segment length", &kLength, "editDistanceX", length(0.0)},
        {"segment length", &kLength, "editDistanceY", length(0.0)},
        {"segment length", &kLength, "editPercentage", percentage(1.0)},
        {"shirring", &kShirring, "editValue", length(12.0)},
        {"shirring", &kShirring, "editAdd", length(0.0)},
        {"shirring", &kShirring, "editPercent", percentage(1.0)},
        {"digitized", &kDigitized, "editValue", length(0.0)},
        {"digitized", &kDigitized, "editPercent", percentage(0.0)},
        {"seam corner", &kCorner, "editCutDistance", length(1.0)},
        {"seam corner, cut bias", &kBias, "editCutBias", length(1.5)},
        {"seam corner", &kCorner, "editCutBias", length(0.0)},
        {"text", &kText, "editAngle", angle(0.0)},
        {"texts of differing angles", &kTextsDiffer, "editAngle", QString()},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + c.field);
        // The opening text is read straight after construction, before anything is typed or shown.
        std::unique_ptr<QDialog> dialog((*c.make)());
        EXPECT_EQ(c.text, textOf(*dialog, c.field));
    }
}

} // namespace

namespace {

// With the whole text selected, the user can type a new value over the old one straight away. For
// the seam corner the first field depends on the corner type, so both types are listed.
TEST_F(FieldBoundsTest, TheFirstFieldOpensWithTheFocusAndItsWholeTextSelected)
{
    const struct
    {
        char const* dialog;
        Make const* make;
        char const* field;
    } cases[] = {
        {"pleat", &kPleat, "editWidthA"},
        {"contour dart", &kContour, "editWidth"},
        {"external dart", &kExternal, "editExternalWidth"},
        {"internal dart", &kInternal, "editWidth"},
        {"seam allowance", &kSeam, "editValue1"},
        {"seam corner", &kCorner, "editCutDistance"},
        {"seam corner, cut bias", &kBias, "editCutBias"},
        {"shirring", &kShirring, "editValue"},
        {"digitized shirring", &kDigitized, "editValue"},
        {"copy grading", &kCopyGrading, "editRotation"},
        {"parallel lines", &kParallel, "editValue"},
        {"segment length", &kLength, "editNewLength"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + c.field);
        std::unique_ptr<QDialog> dialog((*c.make)());
        QLineEdit* edit = child<QLineEdit>(*dialog, c.field);
        // This must be an ASSERT: the lines below use the pointer, and a missing field would crash
        // the run.
        ASSERT_NE(nullptr, edit);
        // focusWidget names the child that will get the focus once the window is activated, so the
        // dialog need not be shown.
        EXPECT_EQ(edit, dialog->focusWidget());
        // An empty field would equal its empty selection and let the next check pass without
        // proving anything.
        EXPECT_FALSE(edit->text().isEmpty());
        EXPECT_EQ(edit->text(), edit->selectedText());
    }
}

} // namespace
