// The seam allowance dialog, the seam viewer's dialog and the two seam corner dialogs.
#include "DialogTesting.h"

#include "Dialog/SeamAllowanceDialog.h"
#include "Dialog/SeamCornerDialog.h"
#include "Dialog/SeamEndCornerDialog.h"
#include "Dialog/SewingInfoDialog.h"

#include <QorCore/QorLocale.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <memory>
#include <vector>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

typedef SeamCornerInfo::CornerType CornerType;

// Builds the expected text with the same locale class, unit symbol included, so the tests do not
// spell out the number format or the unit.
QString shown(double centimetres)
{
    return QorLocale().formatLength(centimetres, QorLocale::WithSymbol);
}

// Gives the full three-way state, since isChecked alone cannot tell partially checked from
// checked.
Qt::CheckState stateOf(QDialog& dialog, char const* box)
{
    return child<QCheckBox>(dialog, box)->checkState();
}

// Tells whether an input would hold OK back. It asks the validation directly, so no accept is
// attempted and the message text is dropped.
bool refused(QorDialog& dialog)
{
    QString message;
    return dialog.doValidateInputs(message) != nullptr;
}

// Opens the dialog with two different values, switches to constant and back, and checks after each
// switch what is visible, what is validated and what info() returns.
TEST(SeamAllowanceDialogTest, ConstantGivesSideTwoTheValueOfSideOneAndTheLabelsKeepTheirWidth)
{
    SeamAllowanceInfo info;
    info.valueSide1 = 1.5;
    info.valueSide2 = 2.5;
    info.notchSide2 = true;
    SeamAllowanceDialog dialog(info);
    // The dialog must be shown, because isVisible is false for every child of a window that is
    // not, and the checks for hidden fields would then prove nothing.
    dialog.show();
    EXPECT_TRUE(child<QRadioButton>(dialog, "checkVariable")->isChecked());
    EXPECT_EQ(QStringLiteral("Value on Side 1:"), child<QLabel>(dialog, "labelValue1")->text());
    EXPECT_EQ(shown(2.5), textOf(dialog, "editValue2"));
    EXPECT_EQ(child<QLineEdit>(dialog, "editValue1"), dialog.focusWidget());
    EXPECT_EQ(textOf(dialog, "editValue1"), child<QLineEdit>(dialog, "editValue1")->selectedText());

    QLabel* label = child<QLabel>(dialog, "labelValue1");
    // Measured while the label still has its longer text; after the switch to "Value:" this width
    // must remain as the minimum, so the fields beside it do not move.
    int const wide = label->sizeHint().width();
    child<QRadioButton>(dialog, "checkConstant")->setChecked(true);
    EXPECT_EQ(QStringLiteral("Value:"), label->text());
    EXPECT_EQ(wide, label->minimumWidth());
    EXPECT_FALSE(child<QLineEdit>(dialog, "editValue2")->isVisible());
    EXPECT_FALSE(child<QLabel>(dialog, "labelValue2")->isVisible());

    // A zero is not allowed on side 2. Typed into the hidden field it must neither block OK nor
    // reach the result, which takes 1.5 from side 1.
    typeInto(dialog, "editValue2", QStringLiteral("0"));
    // The hidden side-2 field does not hold OK back.
    EXPECT_FALSE(refused(dialog));
    SeamAllowanceInfo const result = dialog.info();
    EXPECT_DOUBLE_EQ(1.5, result.valueSide1);
    EXPECT_DOUBLE_EQ(1.5, result.valueSide2);
    EXPECT_TRUE(result.notchSide2);
    EXPECT_FALSE(result.notchSide1);

    // The hidden field kept its zero, so it counts again as soon as the row is back: validation
    // refuses it, while info() still reports the 0.0 as typed.
    child<QRadioButton>(dialog, "checkVariable")->setChecked(true);
    EXPECT_EQ(QStringLiteral("Value on Side 1:"), label->text());
    EXPECT_TRUE(child<QLineEdit>(dialog, "editValue2")->isVisible());
    EXPECT_TRUE(refused(dialog));
    EXPECT_DOUBLE_EQ(0.0, dialog.info().valueSide2);
}

// The defaults have to pass the dialog's own validation, so that a new allowance can be accepted
// unchanged; the zero typed afterwards shows that the lower limit itself is excluded.
TEST(SeamAllowanceDialogTest, ANewInfoIsConstantAndAboveZero)
{
    SeamAllowanceInfo const info;
    EXPECT_TRUE(info.isConstant());
    EXPECT_GT(info.valueSide1, 0.0);
    SeamAllowanceDialog dialog(info);
    EXPECT_TRUE(child<QRadioButton>(dialog, "checkConstant")->isChecked());
    EXPECT_FALSE(refused(dialog));
    typeInto(dialog, "editValue1", QStringLiteral("0"));
    EXPECT_TRUE(refused(dialog));
}

TEST(SeamAllowanceDialogTest, EachNotchBoxOpensOnItsFlagAndReadsBackItsOwnState)
{
    struct Case
    {
        bool side1, side2, follow;
    };
    // The first three cases set one flag each, so two boxes wired to each other's flag would be
    // caught; the last sets all of them.
    const Case cases[] = {{true, false, false}, {false, true, false}, {false, false, true}, {true, true, true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side1 << c.side2 << c.follow);
        SeamAllowanceInfo info;
        info.notchSide1 = c.side1;
        info.notchSide2 = c.side2;
        info.followNotchOrientation = c.follow;
        SeamAllowanceDialog dialog(info);
        EXPECT_EQ(c.side1, child<QCheckBox>(dialog, "checkNotch1")->isChecked());
        EXPECT_EQ(c.side2, child<QCheckBox>(dialog, "checkNotch2")->isChecked());
        EXPECT_EQ(c.follow, child<QCheckBox>(dialog, "checkNotchFollow")->isChecked());
        SeamAllowanceInfo back = dialog.info();
        EXPECT_EQ(c.side1, back.notchSide1);
        EXPECT_EQ(c.side2, back.notchSide2);
        EXPECT_EQ(c.follow, back.followNotchOrientation);
        // Flipping the box after opening shows that info() reads the box and not a copy of the
        // flag taken by the constructor.
        child<QCheckBox>(dialog, "checkNotchFollow")->click();
        EXPECT_EQ(!c.follow, dialog.info().followNotchOrientation);
    }
}

// The seam viewer's dialog over the three allowance types.
TEST(SewingInfoDialogTest, EachAllowanceTypeShowsAndReadsBackItsFields)
{
    struct Case
    {
        int type;
        Qt::CheckState constant, variable;
        bool secondRow;
        bool firstMayBeEmpty, secondMayBeEmpty;
    };
    // The allowance type has the same number as the state of the variable box: 0 unchecked, 1
    // partially checked, 2 checked. In the mixed type 1 both rows are shown and both may be empty;
    // a definite type needs a value in each row it shows.
    const Case cases[] = {
        {0, Qt::Checked, Qt::Unchecked, false, false, true},
        {1, Qt::PartiallyChecked, Qt::PartiallyChecked, true, true, true},
        {2, Qt::Unchecked, Qt::Checked, true, false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.type);
        SewingInfo info;
        info.allowanceType = c.type;
        // The notch fields are numbers and not flags, with 1 and 2 as the partial and the full
        // check state; both must come back unchanged.
        info.notchSide1 = 1;
        info.notchSide2 = 2;
        SewingInfoDialog dialog(info);
        dialog.show();
        EXPECT_EQ(c.constant, stateOf(dialog, "checkConstant"));
        EXPECT_EQ(c.variable, stateOf(dialog, "checkVariable"));
        EXPECT_EQ(c.secondRow, child<QLineEdit>(dialog, "editValue2")->isVisible());
        // The values were never set in info, and an unset value opens as an empty field, not as
        // zero.
        EXPECT_TRUE(textOf(dialog, "editValue1").isEmpty());
        EXPECT_TRUE(textOf(dialog, "editValue2").isEmpty());

        QString message;
        QWidget* invalid = dialog.doValidateInputs(message);
        QWidget* const first = child<QLineEdit>(dialog, "editValue1");
        QWidget* const second = child<QLineEdit>(dialog, "editValue2");
        // Validation returns the first bad field. Types 0 and 2 stop at side 1, and type 1 accepts
        // both empty fields and returns null.
        EXPECT_EQ(!c.firstMayBeEmpty ? first : !c.secondMayBeEmpty && c.secondRow ? second : nullptr, invalid);
        // With side 1 filled in, only side 2 may still hold OK back.
        child<QLineEdit>(dialog, "editValue1")->setText(QStringLiteral("1"));
        // Type 2 now moves on to side 2, while type 0 passes because its second row is hidden.
        EXPECT_EQ(!c.secondMayBeEmpty && c.secondRow ? second : nullptr, dialog.doValidateInputs(message));
        // Emptied again, so that getInfo below reads both fields as they were on opening.
        child<QLineEdit>(dialog, "editValue1")->clear();

        SewingInfo back;
        // The 7.0 stands for old content: getInfo must overwrite it with -1, its value for an
        // empty field, and not leave it in place.
        back.valueSide1 = back.valueSide2 = 7.0;
        dialog.getInfo(back);
        EXPECT_EQ(int(c.variable), back.allowanceType);
        EXPECT_DOUBLE_EQ(-1.0, back.valueSide1);
        EXPECT_DOUBLE_EQ(-1.0, back.valueSide2);
        EXPECT_EQ(1, back.notchSide1);
        EXPECT_EQ(2, back.notchSide2);
        EXPECT_EQ(0, back.followNotchOrientation);
    }
}

// Starts from the constant type and clicks each box once. The two boxes exclude each other, and
// the second row and the label text follow the variable box.
TEST(SewingInfoDialogTest, ChoosingVariableShowsBothRowsAndConstantOneAgain)
{
    SewingInfo info;
    info.allowanceType = 0;
    info.valueSide1 = 1.0;
    SewingInfoDialog dialog(info);
    dialog.show();
    ASSERT_FALSE(child<QLineEdit>(dialog, "editValue2")->isVisible());
    child<QCheckBox>(dialog, "checkVariable")->click();
    EXPECT_EQ(Qt::Checked, stateOf(dialog, "checkVariable"));
    EXPECT_EQ(Qt::Unchecked, stateOf(dialog, "checkConstant"));
    EXPECT_TRUE(child<QLineEdit>(dialog, "editValue2")->isVisible());
    EXPECT_EQ(QStringLiteral("Value on Side 1:"), child<QLabel>(dialog, "labelValue1")->text());
    child<QCheckBox>(dialog, "checkConstant")->click();
    EXPECT_EQ(Qt::Unchecked, stateOf(dialog, "checkVariable"));
    EXPECT_FALSE(child<QLineEdit>(dialog, "editValue2")->isVisible());
    EXPECT_EQ(QStringLiteral("Value:"), child<QLabel>(dialog, "labelValue1")->text());
}

TEST(SewingInfoDialogTest, ConstantFullyOnGivesTypeZeroAndAZeroValueIsShown)
{
    SewingInfo info;
    info.allowanceType = 1;
    // Zero is a real value and must be shown as one; only an unset value leaves the field empty.
    info.valueSide1 = 0.0;
    info.valueSide2 = 2.0;
    info.locked = true;
    SewingInfoDialog dialog(info);
    dialog.show();
    EXPECT_EQ(shown(0.0), textOf(dialog, "editValue1"));
    EXPECT_EQ(shown(2.0), textOf(dialog, "editValue2"));
    // A locked seam can be looked at but not accepted.
    EXPECT_FALSE(child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->isEnabled());

    // Turning constant fully on resolves the mixed state: the variable box goes from partial to
    // unchecked and the second row disappears.
    child<QCheckBox>(dialog, "checkConstant")->setCheckState(Qt::Checked);
    EXPECT_EQ(Qt::Unchecked, stateOf(dialog, "checkVariable"));
    EXPECT_FALSE(child<QLineEdit>(dialog, "editValue2")->isVisible());
    EXPECT_EQ(QStringLiteral("Value:"), child<QLabel>(dialog, "labelValue1")->text());
    typeInto(dialog, "editValue1", QStringLiteral("1.25"));
    SewingInfo back;
    // The numbering entry and the lock are no fields of this form, so getInfo has to leave them in
    // the caller's object as they are.
    back.numbering.append(boost::make_tuple(1, GeoPoint2D(1, 2), GeoPoint2D(0, 1)));
    back.locked = true;
    dialog.getInfo(back);
    EXPECT_EQ(0, back.allowanceType);
    EXPECT_DOUBLE_EQ(1.25, back.valueSide1);
    // The hidden side 2 reads as -1 although it opened with 2.0. SeamAllowanceDialog differs here:
    // its constant form repeats the value of side 1.
    EXPECT_DOUBLE_EQ(-1.0, back.valueSide2);
    EXPECT_TRUE(back.locked);
    EXPECT_EQ(1, back.numbering.size());
}

// The one distance passed in goes to the field of the given type, the other field shows zero, and
// the cut's own field gets the focus with its text selected. Without a type no box is checked and
// cutDistance() gives -1.
TEST(SeamCornerDialogTest, TheToolFormChecksTheTypeAndFocusesItsDistance)
{
    {
        SeamCornerDialog dialog(CornerType::CutDistance, 2.5);
        dialog.show();
        EXPECT_EQ(Qt::Checked, stateOf(dialog, "checkCutDistance"));
        EXPECT_EQ(shown(2.5), textOf(dialog, "editCutDistance"));
        EXPECT_EQ(shown(0.0), textOf(dialog, "editCutBias"));
        EXPECT_EQ(child<QLineEdit>(dialog, "editCutDistance"), dialog.focusWidget());
        EXPECT_EQ(shown(2.5), child<QLineEdit>(dialog, "editCutDistance")->selectedText());
        EXPECT_EQ(CornerType::CutDistance, dialog.cornerType());
        EXPECT_DOUBLE_EQ(2.5, dialog.cutDistance());
    }
    {
        SeamCornerDialog dialog(CornerType::CutBias, 1.0);
        dialog.show();
        EXPECT_EQ(Qt::Checked, stateOf(dialog, "checkCutBias"));
        EXPECT_EQ(shown(0.0), textOf(dialog, "editCutDistance"));
        EXPECT_EQ(child<QLineEdit>(dialog, "editCutBias"), dialog.focusWidget());
        EXPECT_DOUBLE_EQ(1.0, dialog.cutDistance());
    }
    {
        SeamCornerDialog dialog(CornerType::None, 0.0);
        EXPECT_EQ(CornerType::None, dialog.cornerType());
        EXPECT_DOUBLE_EQ(-1.0, dialog.cutDistance());
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
            EXPECT_EQ(Qt::Unchecked, box->checkState()) << box->objectName().toStdString();
    }
}

TEST(SeamCornerDialogTest, TypingADistanceChoosesItsTypeAndTheGroupStaysExclusive)
{
    SeamCornerDialog dialog(CornerType::Standard, 0.0);
    // Standard has no cut, so the distance reads as -1 although both fields hold a number.
    EXPECT_DOUBLE_EQ(-1.0, dialog.cutDistance());
    // Typing alone checks the bias box, and the exclusive group then takes the check away from
    // Standard.
    typeInto(dialog, "editCutBias", QStringLiteral("0.75"));
    EXPECT_EQ(Qt::Checked, stateOf(dialog, "checkCutBias"));
    EXPECT_EQ(Qt::Unchecked, stateOf(dialog, "checkStandard"));
    EXPECT_EQ(CornerType::CutBias, dialog.cornerType());
    EXPECT_DOUBLE_EQ(0.75, dialog.cutDistance());
    // The other distance may be empty; the chosen one may not.
    child<QLineEdit>(dialog, "editCutDistance")->clear();
    EXPECT_FALSE(refused(dialog));
    child<QLineEdit>(dialog, "editCutBias")->clear();
    EXPECT_TRUE(refused(dialog));
    // Square90Both needs no distance, so the bias field that was refused while empty no longer
    // matters.
    child<QCheckBox>(dialog, "check90Both")->setCheckState(Qt::Checked);
    EXPECT_EQ(Qt::Unchecked, stateOf(dialog, "checkCutBias"));
    EXPECT_EQ(CornerType::Square90Both, dialog.cornerType());
    EXPECT_DOUBLE_EQ(-1.0, dialog.cutDistance());
    EXPECT_FALSE(refused(dialog));
}

// The chosen cut's text is read trimmed; text that is no length in the user's unit reads as -1.
TEST(SeamCornerDialogTest, AChosenCutThatIsNoLengthReadsAsMinusOne)
{
    // Each text goes into a fresh dialog. Blanks around a number and the unit's symbol are
    // accepted, so "0.5 cm" gives 0.5, while an unknown unit as in "2 xx" spoils the whole text
    // and the 2 is not kept.
    const struct
    {
        char const* field;
        char const* text;
        double cut;
    } cases[] = {
        {"editCutDistance", " 2 ", 2.0}, {"editCutBias", "0.5 cm", 0.5}, {"editCutDistance", "abc", -1.0},
        {"editCutBias", "2 xx", -1.0},   {"editCutDistance", "   ", -1.0},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.text + "'");
        SeamCornerDialog dialog(CornerType::Standard, 0.0);
        typeInto(dialog, c.field, QString::fromLatin1(c.text));
        // Standard would give -1 as well, so this check makes sure that the -1 below comes from
        // the text and not from a type without a cut.
        EXPECT_NE(CornerType::Standard, dialog.cornerType()) << "typing chose the cut";
        EXPECT_DOUBLE_EQ(c.cut, dialog.cutDistance());
    }
}

// This form takes the types of several corners, a pointer to their common cut, null if they have
// none, and the locked flag. It shows a type as checked when all corners have it and as partially
// checked when only some do.
TEST(SeamCornerDialogTest, TheViewerFormShowsWhatTheCornersShare)
{
    double cut = 1.0;
    {
        SeamCornerDialog dialog(QListEx<CornerType::Type>{CornerType::CutDistance, CornerType::CutDistance}, &cut,
                                false);
        EXPECT_EQ(Qt::Checked, stateOf(dialog, "checkCutDistance"));
        EXPECT_EQ(shown(1.0), textOf(dialog, "editCutDistance"));
        EXPECT_EQ(CornerType::CutDistance, dialog.cornerType());
    }
    {
        // With mixed types the common cut of 1.0 is not shown, as neither field could claim it. No
        // type counts as chosen, so the empty fields do not hold OK back.
        SeamCornerDialog dialog(QListEx<CornerType::Type>{CornerType::CutDistance, CornerType::CutBias}, &cut, false);
        EXPECT_EQ(Qt::PartiallyChecked, stateOf(dialog, "checkCutDistance"));
        EXPECT_EQ(Qt::PartiallyChecked, stateOf(dialog, "checkCutBias"));
        EXPECT_TRUE(textOf(dialog, "editCutDistance").isEmpty());
        EXPECT_TRUE(textOf(dialog, "editCutBias").isEmpty());
        EXPECT_EQ(CornerType::None, dialog.cornerType());
        EXPECT_DOUBLE_EQ(-1.0, dialog.cutDistance());
        EXPECT_FALSE(refused(dialog));
    }
    {
        // No common distance: both fields empty, OK refused until one is typed.
        SeamCornerDialog dialog(QListEx<CornerType::Type>{CornerType::CutDistance}, nullptr, true);
        EXPECT_TRUE(textOf(dialog, "editCutDistance").isEmpty());
        EXPECT_TRUE(refused(dialog));
        typeInto(dialog, "editCutDistance", QStringLiteral("2"));
        EXPECT_FALSE(refused(dialog));
        // The typed distance satisfies the validation, yet the OK button stays disabled because
        // the form was opened locked.
        EXPECT_FALSE(child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->isEnabled());
    }
    {
        // An empty list is taken as no type.
        SeamCornerDialog dialog(QListEx<CornerType::Type>(), &cut, false);
        EXPECT_EQ(CornerType::None, dialog.cornerType());
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
            EXPECT_EQ(Qt::Unchecked, box->checkState()) << box->objectName().toStdString();
    }
}

// The viewer form shows the common cut in the field of its one type (zero in the other) and
// focuses the bias field only when every corner is cut on the bias; both fields keep the
// tool form's bounds.
TEST(SeamCornerDialogTest, TheViewerFormFillsAndFocusesTheFieldOfItsOneType)
{
    double cut = 1.5;
    const struct
    {
        QListEx<CornerType::Type> types;
        QString distance;
        QString bias;
        char const* focused;
    } cases[] = {
        {{CornerType::CutBias, CornerType::CutBias}, shown(0.0), shown(1.5), "editCutBias"},
        {{CornerType::CutDistance}, shown(1.5), shown(0.0), "editCutDistance"},
        {{CornerType::Standard}, shown(0.0), shown(0.0), "editCutDistance"},
        {{CornerType::CutBias, CornerType::CutDistance}, QString(), QString(), "editCutDistance"},
        {{CornerType::CutBias, CornerType::Standard}, QString(), QString(), "editCutDistance"},
    };
    for (auto const& c : cases) {
        // The parentheses are needed: they make a std::string first, since two plain character
        // pointers cannot be added.
        SCOPED_TRACE(c.focused + (" " + c.bias.toStdString()));
        SeamCornerDialog dialog(c.types, &cut, false);
        dialog.show();
        EXPECT_EQ(c.distance, textOf(dialog, "editCutDistance"));
        EXPECT_EQ(c.bias, textOf(dialog, "editCutBias"));
        QLineEdit* focused = child<QLineEdit>(dialog, c.focused);
        EXPECT_EQ(focused, dialog.focusWidget());
        // Equal texts mean that the whole content is selected, so typing replaces it; for an empty
        // field both sides are empty.
        EXPECT_EQ(focused->text(), focused->selectedText());
        for (char const* field : {"editCutDistance", "editCutBias"}) {
            // Both limits are inclusive: 0 and 2147483647 themselves are allowed, and each is
            // paired with a value just outside it.
            expectBound(dialog, field, "0", "-0.000001");
            expectBound(dialog, field, "2147483647", "2147483647.01");
        }
    }
}

// Every corner type has a box of its own, with its label: the type opens its box alone
// checked in either form, and checking the box alone reads back the type.
TEST(SeamCornerDialogTest, EachTypeHasItsOwnBoxAndLabel)
{
    // The types are written as numbers on purpose of the check: a changed enumerator value would
    // open a different box and fail here. Rows with end set belong to SeamEndCornerDialog, the
    // others to SeamCornerDialog.
    const struct
    {
        int type;
        char const* box;
        char const* label;
        bool end;
    } cases[] = {
        {1, "checkStandard", "Standard", false},
        {2, "checkHemSide1", "Hem (Symmetry) on Side 1", false},
        {3, "checkHemSide2", "Hem (Symmetry) on Side 2", false},
        {4, "check90Side1", "90\u00b0 Corner on Side 1", false},
        {5, "check90Side2", "90\u00b0 Corner on Side 2", false},
        {6, "check90Both", "90\u00b0 Corner on Both Sides", false},
        {7, "checkCutNotches", "Cut Corner on Notches", false},
        {8, "checkCutDistance", "Cut Corner:", false},
        {9, "checkCutBias", "Cut Corner on Bias:", false},
        {10, "checkCutCurve", "Cut Corner on Curve", false},
        {11, "checkCutPerpendicular", "Cut Corner on Perpendicular", false},
        {21, "check90", "Perpendicular", true},
        {22, "checkExtension", "Extension", true},
        {23, "checkHem", "Hem (Symmetry)", true},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.box);
        CornerType::Type const type = static_cast<CornerType::Type>(c.type);
        // Held through the common base class, so one loop can check the end dialog as well as both
        // forms of the corner dialog.
        std::vector<std::unique_ptr<QorDialog>> opened;
        if (c.end) {
            opened.emplace_back(new SeamEndCornerDialog(QListEx<CornerType::Type>{type}, false));
        } else {
            opened.emplace_back(new SeamCornerDialog(type, 1.0));
            opened.emplace_back(new SeamCornerDialog(QListEx<CornerType::Type>{type}, nullptr, false));
        }
        for (auto const& dialog : opened) {
            EXPECT_EQ(QString::fromUtf8(c.label), child<QCheckBox>(*dialog, c.box)->text());
            // Goes through all boxes of the dialog, so a second box that is checked by mistake
            // fails the test too.
            for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
                EXPECT_EQ(box->objectName() == QLatin1String(c.box) ? Qt::Checked : Qt::Unchecked, box->checkState())
                    << box->objectName().toStdString();
        }
        if (c.end) {
            // The cast is sound because the same flag c.end decided above which class was put at
            // index 0.
            EXPECT_EQ(type, static_cast<SeamEndCornerDialog&>(*opened[0]).cornerType());
            // The way back: starting with no type, checking the one box must be enough to read its
            // type.
            SeamEndCornerDialog chosen(QListEx<CornerType::Type>{CornerType::None}, false);
            child<QCheckBox>(chosen, c.box)->setCheckState(Qt::Checked);
            EXPECT_EQ(type, chosen.cornerType());
        } else {
            EXPECT_EQ(type, static_cast<SeamCornerDialog&>(*opened[0]).cornerType());
            SeamCornerDialog chosen(CornerType::None, 0.0);
            child<QCheckBox>(chosen, c.box)->setCheckState(Qt::Checked);
            EXPECT_EQ(type, chosen.cornerType());
        }
    }
}

// Two ends of different type leave two boxes partial, and cornerType() gives None until one box is
// fully checked. That choice clears the partial boxes, since the user has now decided for both
// ends.
TEST(SeamEndCornerDialogTest, DifferentEndsShowPartiallyAndAChoiceIsExclusive)
{
    SeamEndCornerDialog dialog(QListEx<CornerType::Type>{CornerType::EndPerpendicular, CornerType::EndExtension},
                               false);
    EXPECT_EQ(Qt::PartiallyChecked, stateOf(dialog, "check90"));
    EXPECT_EQ(Qt::PartiallyChecked, stateOf(dialog, "checkExtension"));
    EXPECT_EQ(Qt::Unchecked, stateOf(dialog, "checkHem"));
    EXPECT_EQ(CornerType::None, dialog.cornerType());
    child<QCheckBox>(dialog, "checkHem")->setCheckState(Qt::Checked);
    EXPECT_EQ(Qt::Unchecked, stateOf(dialog, "check90"));
    EXPECT_EQ(Qt::Unchecked, stateOf(dialog, "checkExtension"));
    EXPECT_EQ(CornerType::EndHem, dialog.cornerType());
    EXPECT_EQ(QStringLiteral("Seam's End Corner Characteristics"), dialog.windowTitle());

    // A box left partial alone (one end has no type) is no choice.
    SeamEndCornerDialog some(QListEx<CornerType::Type>{CornerType::EndHem, CornerType::None}, false);
    EXPECT_EQ(Qt::PartiallyChecked, stateOf(some, "checkHem"));
    EXPECT_EQ(CornerType::None, some.cornerType());
}

// Locking disables OK only; Cancel has to stay enabled so that the dialog can still be closed.
TEST(SeamEndCornerDialogTest, ALockedEndCannotBeAccepted)
{
    for (bool locked : {false, true}) {
        SeamEndCornerDialog dialog(QListEx<CornerType::Type>{CornerType::EndHem}, locked);
        QDialogButtonBox* buttons = child<QDialogButtonBox>(dialog, "buttonBox");
        EXPECT_EQ(!locked, buttons->button(QDialogButtonBox::Ok)->isEnabled()) << locked;
        EXPECT_TRUE(buttons->button(QDialogButtonBox::Cancel)->isEnabled()) << locked;
    }
}

TEST(SewingInfoDialogTest, OpensOnTheNotchOrientationWithSideOneFocused)
{
    // The orientation is stored as the number of a check state, 0, 1 or 2, which is why it can be
    // cast directly, and the partial 1 must survive the round trip too.
    for (int follow : {0, 1, 2}) {
        SCOPED_TRACE(follow);
        SewingInfo info;
        info.valueSide1 = 1.5;
        info.followNotchOrientation = follow;
        SewingInfoDialog dialog(info);
        EXPECT_EQ(Qt::CheckState(follow), stateOf(dialog, "checkNotchFollow"));
        SewingInfo back;
        dialog.getInfo(back);
        EXPECT_EQ(follow, back.followNotchOrientation);
        QLineEdit* first = child<QLineEdit>(dialog, "editValue1");
        // focusWidget() names the child that will get the focus, so this holds although the dialog
        // is never shown here.
        EXPECT_EQ(first, dialog.focusWidget());
        EXPECT_EQ(shown(1.5), first->selectedText());
    }
}

} // namespace
