/*
 * Drives the contour, external and internal dart dialogs without showing them: a dialog is built,
 * its child widgets are found by object name and changed, and the result is read back through
 * dartInfo(), the preview picture or the validation answer. The mark tests rest on one idea, that
 * a button stands for a bit which depends on the dart's direction, and that a row counts only
 * while its length is above zero. Saved defaults live in QSettings, which the dialogs share, so
 * the fixture empties it around its tests. A separate suite checks the pictures that the previews
 * and mark buttons load from the resources.
 */
#include "DialogTesting.h"

#include "Dialog/ContourDartDialog.h"
#include "Dialog/ExternalDartDialog.h"
#include "Dialog/InternalDartDialog.h"

#include <QorCore/QorLocale.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// A default saved by one test would change the starting values of the next dialog built, so the
// settings are emptied on both sides of a test. Clearing beforehand also drops what an earlier,
// interrupted run left behind. The default QSettings constructor picks the store from the
// application's names, so the whole store is wiped, not just the dart keys.
class DartDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override { QSettings().clear(); }
    void TearDown() override { QSettings().clear(); }
};

// One row of the mark tables: with the dart in this direction, checking only this button must
// yield exactly this value. The tables fill it by position, so the member order matters.
struct BitCase
{
    bool clockwise;
    char const* button;
    int bit;
};

// In a row of three, button 1 stands for the lowest bit and button 3 for the highest while the
// dart is not clockwise; clockwise swaps these two and leaves the middle one. For the finished
// length, button 1 gives 0x10 and then 0x40, while button 2 gives 0x20 both ways. The pivot has a
// single bit, 0x1.
TEST_F(DartDialogsTest, ContourDialogButtonsCarryTheirBitsByDirection)
{
    const BitCase cases[] = {
        {false, "buttonPunchFL1", 0x10},  {true, "buttonPunchFL1", 0x40},    {true, "buttonPunchFL3", 0x10},
        {false, "buttonPunchFL2", 0x20},  {true, "buttonPunchFL2", 0x20},    {false, "buttonPunchPleat1", 0x100},
        {true, "buttonPunchPleat1", 0x400}, {false, "buttonNotch3", 0x4000}, {true, "buttonNotch3", 0x1000},
        {true, "buttonNotch2", 0x2000},   {false, "buttonPunchPivot", 0x1},
    };
    for (BitCase const& c : cases) {
        SCOPED_TRACE(c.button);
        ContourDartInfo info;
        info.clockwise = c.clockwise;
        // The pivot button is read only when the finished length is null, and the finished-length
        // row only when it is not, so the length has to suit the button under test. With 3.0
        // throughout, the pivot case would read back 0.
        info.finishedLength = QString::fromLatin1(c.button).contains(QLatin1String("Pivot")) ? 0.0 : 3.0;
        info.pleatLength = 2.0;
        ContourDartDialog dialog(info, false, nullptr);
        child<QAbstractButton>(dialog, c.button)->setChecked(true);
        // Comparing the whole value, not just testing the bit, also shows that no other button was
        // checked or read.
        EXPECT_EQ(c.bit, dialog.dartInfo().notchesAndPunchHoles);
        // Opened on those bits, the same button shows the mark.
        info.notchesAndPunchHoles = c.bit;
        // The way back must apply the same swap: clockwise with 0x40 has to check button 1, not
        // button 3. A swap made in one direction only would move marks each time a dart is opened
        // and accepted.
        ContourDartDialog reopened(info, false, nullptr);
        EXPECT_TRUE(child<QAbstractButton>(reopened, c.button)->isChecked());
    }
}

// Follows one pair of marks through the hiding and showing of their rows. The bits 0x10 and 0x100
// check the first button of two rows; they drop out of the result while the lengths are zero, come
// back once lengths are typed, and change value when the direction turns.
TEST_F(DartDialogsTest, ContourDialogRowsOfLengthZeroKeepTheDefaultBits)
{
    ContourDartInfo info;
    info.finishedLength = 0.0;
    info.pleatLength = 0.0;
    info.notchesAndPunchHoles = 0x10 | 0x100;
    ContourDartDialog dialog(info, false, nullptr);
    EXPECT_EQ(0, dialog.dartInfo().notchesAndPunchHoles) << "rows not read keep the default-constructed bits";
    // The dialog is never shown, so isVisible() would be false for its children whatever their
    // state. isVisibleTo(&dialog) asks instead whether the button would appear if the dialog did.
    EXPECT_FALSE(child<QAbstractButton>(dialog, "buttonPunchFL1")->isVisibleTo(&dialog));
    EXPECT_TRUE(child<QAbstractButton>(dialog, "buttonPunchPivot")->isVisibleTo(&dialog));
    EXPECT_EQ(QStringLiteral("dart.png"), previewPicture(dialog));

    // From here the same dialog is edited in place, so its rows and picture have to follow the
    // edits and not only the values it was built with.
    typeInto(dialog, "editPleatLength", QStringLiteral("2"));
    typeInto(dialog, "editFinishedLength", QStringLiteral("1"));
    EXPECT_EQ(QStringLiteral("dart_wpleat.png"), previewPicture(dialog));
    EXPECT_TRUE(child<QAbstractButton>(dialog, "buttonPunchFL1")->isVisibleTo(&dialog));
    EXPECT_FALSE(child<QAbstractButton>(dialog, "buttonPunchPivot")->isVisibleTo(&dialog));
    EXPECT_TRUE(child<QAbstractButton>(dialog, "buttonPunchFL1")->isChecked()) << "marks stay";
    // Both rows are read again and the buttons never lost their checks: 0x10 | 0x100 = 0x110.
    EXPECT_EQ(0x110, dialog.dartInfo().notchesAndPunchHoles);
    // click() toggles the box and emits clicked as a user's press would, whereas setChecked()
    // emits only toggled. The checked buttons stay where they are on screen, but button 1 of each
    // row now means the third bit: 0x40 | 0x400 = 0x440.
    child<QAbstractButton>(dialog, "checkDirection")->click();
    EXPECT_EQ(QStringLiteral("dart_wpleat_inv.png"), previewPicture(dialog));
    EXPECT_EQ(0x440, dialog.dartInfo().notchesAndPunchHoles) << "the marks now stand for the other outer bits";
}

// The internal dart has the opposite rule from the contour dart: buttons and bits run in the same
// order when clockwise, and the outer ones swap when not. Button 1 of side A's finished length
// thus gives 0x10 clockwise and 0x40 otherwise. Code shared between the dialogs has to keep this
// difference.
TEST_F(DartDialogsTest, InternalDialogSwapsTheOuterButtonsWhenNotClockwise)
{
    const BitCase cases[] = {
        {true, "buttonPunchFLA1", 0x10},       {false, "buttonPunchFLA1", 0x40},       {false, "buttonPunchFLA3", 0x10},
        {true, "buttonPunchCenter3", 0x4000},  {false, "buttonPunchCenter3", 0x1000},  {true, "buttonPunchPleatB1", 0x1000000},
        {false, "buttonPunchPleatB1", 0x4000000}, {true, "buttonPunchFLB2", 0x200000}, {false, "buttonPunchPivotB", 0x10000},
    };
    for (BitCase const& c : cases) {
        SCOPED_TRACE(c.button);
        InternalDartInfo info;
        info.clockwise = c.clockwise;
        info.finishedLengthA = 2.0;
        // Only side B's finished length drops to zero for its pivot; side A keeps 2.0, so the two
        // sides are shown to choose between pivot and finished length separately.
        info.finishedLengthB = QString::fromLatin1(c.button).contains(QLatin1String("PivotB")) ? 0.0 : 2.0;
        info.pleatLengthA = info.pleatLengthB = 1.0;
        InternalDartDialog dialog(info, false, nullptr);
        child<QAbstractButton>(dialog, c.button)->setChecked(true);
        // The cast brings the field to the type of the expected value. The largest bit in the
        // table, 0x4000000, fits in an int.
        EXPECT_EQ(c.bit, int(dialog.dartInfo().punchHoles));
    }
}

// The picture's name is put together from the state: _pa and _pb for the pleats that have a
// length, _inv for clockwise. The dialog starts clockwise without pleats, and one click on the
// direction removes _inv before the pleats are typed.
TEST_F(DartDialogsTest, InternalDialogPreviewFollowsTheLengths)
{
    InternalDartInfo info;
    info.clockwise = true;
    InternalDartDialog dialog(info, false, nullptr);
    EXPECT_EQ(QStringLiteral("indart_inv.png"), previewPicture(dialog));
    child<QAbstractButton>(dialog, "checkDirection")->click();
    typeInto(dialog, "editPleatLengthA", QStringLiteral("1"));
    typeInto(dialog, "editPleatLengthB", QStringLiteral("2"));
    EXPECT_EQ(QStringLiteral("indart_pa_pb.png"), previewPicture(dialog));
    EXPECT_TRUE(child<QAbstractButton>(dialog, "buttonPunchPleatB2")->isVisibleTo(&dialog));
}

// The validation returns the widget at fault and fills in the message, or returns null when the
// input is accepted. One side may have length zero, as in 0 and 3, but not both, and a zero width
// is refused even when both lengths are fine.
TEST_F(DartDialogsTest, InternalDialogRefusesTwoNullLengthsAndANullWidth)
{
    struct Case
    {
        char const* lengthA;
        char const* lengthB;
        char const* width;
        bool accepted;
    };
    const Case cases[] = {
        {"0", "0", "2", false}, {"0", "3", "2", true}, {"3", "0", "2", true}, {"1", "1", "0", false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.lengthA) + " " + c.lengthB + " " + c.width);
        InternalDartDialog dialog(nullptr);
        // Plain setText is enough here: the check is called directly and sees the fields' present
        // text, without needing the textEdited signal that typeInto adds.
        child<QLineEdit>(dialog, "editLengthA")->setText(QString::fromLatin1(c.lengthA));
        child<QLineEdit>(dialog, "editLengthB")->setText(QString::fromLatin1(c.lengthB));
        child<QLineEdit>(dialog, "editWidth")->setText(QString::fromLatin1(c.width));
        QString message;
        QWidget* refused = dialog.doValidateInputs(message);
        EXPECT_EQ(c.accepted, refused == nullptr);
        // The refused widget and the message are compared only for the null lengths. The case with
        // width 0 is refused for another reason, so for it only the refusal itself is checked.
        if (!c.accepted && QString::fromLatin1(c.width) != QLatin1String("0")) {
            EXPECT_EQ(child<QLineEdit>(dialog, "editLengthA"), refused);
            EXPECT_EQ(QStringLiteral("Side A's length and side B's length cannot be both null"), message);
        }
    }
}

// Pins down an order inside accept(): with the default box checked, the values are stored first
// and validated afterwards. The dialog therefore stays unaccepted because both lengths are 0, yet
// the width of 7 has already become the default.
TEST_F(DartDialogsTest, InternalDialogWritesTheDefaultBeforeRefusingNullLengths)
{
    InternalDartDialog dialog(nullptr);
    typeInto(dialog, "editLengthA", QStringLiteral("0"));
    typeInto(dialog, "editLengthB", QStringLiteral("0"));
    typeInto(dialog, "editWidth", QStringLiteral("7"));
    child<QCheckBox>(dialog, "checkSetDefault")->setChecked(true);
    dialog.accept();
    EXPECT_NE(QDialog::Accepted, dialog.result());
    // The lengths passed to the constructor win over the stored zeros, while the width has no
    // argument here and so shows what was stored.
    InternalDartDialog next(2.5, 3.0, nullptr);
    InternalDartInfo const info = next.dartInfo();
    EXPECT_DOUBLE_EQ(7.0, info.width) << "the default was written";
    EXPECT_DOUBLE_EQ(2.5, info.lengthA);
    EXPECT_DOUBLE_EQ(3.0, info.lengthB);
}

// The external dart swaps its outer buttons when clockwise, as the contour dart does and the
// internal dart does not. Its values can't be read as an internal dart's: 0x10000 is a mark of
// side B's finished length here, but side B's pivot in the internal dart.
TEST_F(DartDialogsTest, ExternalDialogPairsTheOuterButtonsWhenClockwise)
{
    const BitCase cases[] = {
        {false, "buttonPunchFLA1", 0x10}, {true, "buttonPunchFLA1", 0x40},      {false, "buttonPunchFLB3", 0x40000},
        {true, "buttonPunchFLB3", 0x10000}, {true, "buttonPunchPleat3", 0x100}, {true, "buttonNotch1", 0x4000},
        {true, "buttonNotch2", 0x2000},
    };
    for (BitCase const& c : cases) {
        SCOPED_TRACE(c.button);
        ContourDartInfo info;
        info.clockwise = c.clockwise;
        // All three lengths are set because a row without length is not read, and side B's row
        // needs the pleat as well as its own length.
        info.finishedLength = info.finishedLengthB = info.pleatLength = 2.0;
        ExternalDartDialog dialog(info, false, nullptr);
        child<QAbstractButton>(dialog, c.button)->setChecked(true);
        EXPECT_EQ(c.bit, dialog.dartInfo().notchesAndPunchHoles);
    }
}

// Side B depends on the pleat: its fields are disabled and its marks hidden until the pleat has a
// length, even if side B already has one. The test types side B's length first to show that the
// value waits and takes effect when the pleat arrives.
TEST_F(DartDialogsTest, ExternalDialogEnablesSideBWithThePleat)
{
    ExternalDartDialog dialog(4.0, nullptr);
    EXPECT_FALSE(child<QLineEdit>(dialog, "editInternalWidth")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(dialog, "editFinishedLengthB")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(dialog, "checkRemove")->isVisibleTo(&dialog));
    EXPECT_DOUBLE_EQ(4.0, dialog.dartInfo().length);
    // Setting text from code works on a disabled field too, which is how the length gets in before
    // the pleat enables it.
    typeInto(dialog, "editFinishedLengthB", QStringLiteral("1"));
    EXPECT_FALSE(child<QAbstractButton>(dialog, "buttonPunchFLB1")->isVisibleTo(&dialog)) << "no pleat yet";
    typeInto(dialog, "editPleatLength", QStringLiteral("2"));
    EXPECT_TRUE(child<QLineEdit>(dialog, "editInternalWidth")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(dialog, "editFinishedLengthB")->isEnabled());
    EXPECT_TRUE(child<QAbstractButton>(dialog, "buttonPunchFLB1")->isVisibleTo(&dialog));
    EXPECT_EQ(QStringLiteral("dart_external_wpleat.png"), previewPicture(dialog));
}

// The constructors come in two forms. The one taking lengths is for making a new dart and hides
// the remove box; the one taking an info is for an existing dart and shows it, and its second
// argument, when true, disables OK. For the internal dart only the OK button is checked.
TEST_F(DartDialogsTest, TheInfoFormShowsRemoveAndLockedDisablesOk)
{
    ContourDartInfo info;
    ContourDartDialog fromTool(2.0, 3.0, nullptr);
    EXPECT_FALSE(child<QCheckBox>(fromTool, "checkRemove")->isVisibleTo(&fromTool));
    ContourDartDialog locked(info, true, nullptr);
    EXPECT_TRUE(child<QCheckBox>(locked, "checkRemove")->isVisibleTo(&locked));
    EXPECT_FALSE(child<QDialogButtonBox>(locked, "buttonBox")->button(QDialogButtonBox::Ok)->isEnabled());
    ContourDartDialog open(info, false, nullptr);
    EXPECT_TRUE(child<QDialogButtonBox>(open, "buttonBox")->button(QDialogButtonBox::Ok)->isEnabled());
    // The external and internal darts' viewers alike.
    ExternalDartDialog lockedExternal(info, true, nullptr);
    EXPECT_TRUE(child<QCheckBox>(lockedExternal, "checkRemove")->isVisibleTo(&lockedExternal));
    EXPECT_FALSE(child<QDialogButtonBox>(lockedExternal, "buttonBox")->button(QDialogButtonBox::Ok)->isEnabled());
    ExternalDartDialog openExternal(info, false, nullptr);
    EXPECT_TRUE(child<QDialogButtonBox>(openExternal, "buttonBox")->button(QDialogButtonBox::Ok)->isEnabled());
    InternalDartDialog lockedInternal(InternalDartInfo(), true, nullptr);
    EXPECT_FALSE(child<QDialogButtonBox>(lockedInternal, "buttonBox")->button(QDialogButtonBox::Ok)->isEnabled());
    InternalDartDialog openInternal(InternalDartInfo(), false, nullptr);
    EXPECT_TRUE(child<QDialogButtonBox>(openInternal, "buttonBox")->button(QDialogButtonBox::Ok)->isEnabled());
}

// The default is written with its fields: a settings object reading the file afresh, as the
// next run does, gets the whole info back.
TEST_F(DartDialogsTest, ASavedDefaultIsInTheSettingsFile)
{
    {
        // The inner block destroys the dialog before the settings are examined, so nothing below
        // can depend on it still being alive.
        ContourDartDialog dialog(nullptr);
        typeInto(dialog, "editWidth", QStringLiteral("3.5"));
        typeInto(dialog, "editPunchDist", QStringLiteral("1.25"));
        // The middle notch keeps its bit in either direction, so the 0x2000 expected below doesn't
        // depend on the default direction.
        child<QAbstractButton>(dialog, "buttonNotch2")->setChecked(true);
        child<QCheckBox>(dialog, "checkSetDefault")->setChecked(true);
        dialog.accept();
        ASSERT_EQ(QDialog::Accepted, dialog.result());
    }
    QString const file = QSettings().fileName();
    // QSettings may hold changes in memory for a while; sync() writes them out before the file is
    // opened by name.
    QSettings().sync();
    QSettings fresh(file, QSettings::IniFormat);
    QVariant const stored = fresh.value(QStringLiteral("default_contour_dart"));
    // This has to stop the test on failure: value<ContourDartInfo>() on a variant of another type
    // quietly gives a default-constructed info, and the comparisons below would then report
    // misleading differences.
    ASSERT_EQ(ContourDartInfo::registerMetaType(), stored.userType());
    ContourDartInfo const info = stored.value<ContourDartInfo>();
    EXPECT_DOUBLE_EQ(3.5, info.width);
    EXPECT_DOUBLE_EQ(1.25, info.punchHoleDistance);
    EXPECT_EQ(0x2000, info.notchesAndPunchHoles);

    // The tool's dialog starts from it, with its own width and length.
    ContourDartDialog next(2.0, 6.0, nullptr);
    EXPECT_DOUBLE_EQ(1.25, next.dartInfo().punchHoleDistance);
    // The stored width was 3.5, so 2.0 can only have come from the constructor's argument.
    EXPECT_DOUBLE_EQ(2.0, next.dartInfo().width);
    EXPECT_EQ(0x2000, next.dartInfo().notchesAndPunchHoles);
}

// A string under the dialog's key can't be turned into an info, and the dialog must then open as
// if nothing had been stored. The comparison covers the whole info, so the built-in defaults also
// have to pass through the dialog unchanged.
TEST_F(DartDialogsTest, AStoredValueOfAnotherTypeGivesTheWrittenDefaults)
{
    QSettings().setValue(QStringLiteral("default_external_dart"), QStringLiteral("garbage"));
    ExternalDartDialog dialog(nullptr);
    EXPECT_TRUE(dialog.dartInfo() == ContourDartInfo());
    // The fallback is only useful if it describes a dart with some size. For the internal dart a
    // null width would even be refused by its own validation.
    EXPECT_GT(ContourDartInfo().width, 0.0);
    EXPECT_GT(ContourDartInfo().length, 0.0);
    EXPECT_GT(InternalDartInfo().width, 0.0);
}

} // namespace

namespace {
// Uses plain TEST, since no dialog or setting is involved. An image that can't be loaded is null
// and has size 0 by 0, so the size check also catches a missing resource. The mark pictures are 9
// by 9, the size at which the button test asks the icons for their pixmaps.
TEST(DartPictures, PreviewsAndPunchIconsHaveTheirSizes)
{
    struct Case
    {
        char const* name;
        int width, height;
    };
    const Case cases[] = {
        {"indart", 362, 119}, {"indart_pa_pb_inv", 362, 119}, {"dart", 371, 101}, {"dart_external_wpleat_inv", 371, 101},
        {"punch_place_holder", 9, 9}, {"punch_cross_small", 9, 9}, {"punch_left_small", 9, 9},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(QStringLiteral(":/images/%1.png").arg(QLatin1String(c.name)));
        EXPECT_EQ(QSize(c.width, c.height), image.size());
        EXPECT_TRUE(image.hasAlphaChannel()) << "line drawings on a transparent ground";
    }
}
} // namespace

namespace {

// The limit itself still counts as null: 1e-12 typed in both fields leaves just the pivot's 0x1,
// while 2e-12 brings in both rows, 0x70 for the finished length and 0x700 for the pleat. Comparing
// with exactly 0 or using < in place of <= would break the first case.
TEST_F(DartDialogsTest, ALengthUpToATrillionthCountsAsNull)
{
    // At 1e-12 the finished length is null (the pivot mark is read) and the pleat absent; a
    // hair above, the finished-length and pleat marks are read.
    struct Case
    {
        char const* typed;
        int bits;
    } const cases[] = {
        {"0.000000000001", 0x1},
        {"0.000000000002", 0x10 | 0x20 | 0x40 | 0x100 | 0x200 | 0x400},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.typed);
        ContourDartDialog dialog(ContourDartInfo(), false, nullptr);
        typeInto(dialog, "editFinishedLength", QString::fromLatin1(c.typed));
        typeInto(dialog, "editPleatLength", QString::fromLatin1(c.typed));
        // Checks the premise first: the parser has to return exactly the typed number, with no
        // rounding and no change of unit. Otherwise the test would probe some other length than
        // the limit.
        ASSERT_EQ(std::atof(c.typed), QorLocale().parseLength(QString::fromLatin1(c.typed)).value) << "read in cm";
        // All seven buttons are checked in both cases, hidden ones included, so the difference in
        // the result comes only from which rows are read.
        for (char const* name : {"buttonPunchPivot", "buttonPunchFL1", "buttonPunchFL2", "buttonPunchFL3",
                                 "buttonPunchPleat1", "buttonPunchPleat2", "buttonPunchPleat3"})
            child<QAbstractButton>(dialog, name)->setChecked(true);
        EXPECT_EQ(c.bits, dialog.dartInfo().notchesAndPunchHoles);
    }
}

} // namespace

namespace {

// The picture a mark button shows when checked: a notch for the notch buttons, a punch hole
// for the others.
TEST_F(DartDialogsTest, EveryMarkButtonShowsItsSymbolWhenChecked)
{
    // QImage's comparison treats images of different formats as different, so every picture is
    // brought to the same format before comparing.
    QImage const notch = QImage(QStringLiteral(":/images/punch_left_small.png")).convertToFormat(QImage::Format_ARGB32);
    QImage const hole = QImage(QStringLiteral(":/images/punch_cross_small.png")).convertToFormat(QImage::Format_ARGB32);
    QImage const none = QImage(QStringLiteral(":/images/punch_place_holder.png")).convertToFormat(QImage::Format_ARGB32);
    // If the two symbols were equal, or both failed to load, the test could not tell a notch
    // button from a punch button.
    ASSERT_NE(notch, hole);
    std::unique_ptr<QDialog> const dialogs[] = {
        std::unique_ptr<QDialog>(new ContourDartDialog(ContourDartInfo(), false, nullptr)),
        std::unique_ptr<QDialog>(new ExternalDartDialog(ContourDartInfo(), false, nullptr)),
        std::unique_ptr<QDialog>(new InternalDartDialog(InternalDartInfo(), false, nullptr)),
    };
    for (std::unique_ptr<QDialog> const& dialog : dialogs) {
        QList<QPushButton*> buttons = child<QFrame>(*dialog, "framePreview")->findChildren<QPushButton*>();
        // Without this, a frame with no buttons would pass, as the loop below would check nothing.
        ASSERT_FALSE(buttons.isEmpty());
        for (QPushButton* button : buttons) {
            SCOPED_TRACE((dialog->objectName() + QLatin1Char(' ') + button->objectName()).toStdString());
            bool const isNotch = button->objectName().startsWith(QLatin1String("buttonNotch"));
            // The icon holds one picture for each state, so both can be asked for without checking
            // the button: the symbol for On, the placeholder for Off.
            QImage on = button->icon().pixmap(QSize(9, 9), QIcon::Normal, QIcon::On).toImage().convertToFormat(
                QImage::Format_ARGB32);
            QImage off = button->icon().pixmap(QSize(9, 9), QIcon::Normal, QIcon::Off).toImage().convertToFormat(
                QImage::Format_ARGB32);
            EXPECT_EQ(isNotch ? notch : hole, on);
            EXPECT_EQ(none, off);
        }
    }
}

// The rows are independent of each other: each side's finished length switches between its marks
// and its pivot, and each pleat shows only its own marks. Using 0.01 guards against a length being
// rounded or cut to zero before it is tested.
TEST_F(DartDialogsTest, InternalDialogShowsEachRowWhenItsLengthIsAboveZero)
{
    // Lengths a hair above zero count; zero shows the pivot instead of the finished length.
    struct Case
    {
        char const* name;
        // The numbers in the table follow this order, with both pleats between the finished
        // lengths, so 0, 0.01, 0, 0 means a pleat on side A.
        double finishedA, pleatA, pleatB, finishedB;
        QStringList shown, hidden;
    } const cases[] = {
        // The centre row is always shown.
        {"nothing", 0, 0, 0, 0,
         {"buttonPunchPivotA", "buttonPunchPivotB", "buttonPunchCenter1", "buttonPunchCenter2", "buttonPunchCenter3"},
         {"buttonPunchFLA1", "buttonPunchFLA2", "buttonPunchFLA3", "buttonPunchPleatA1", "buttonPunchPleatA2",
          "buttonPunchPleatA3", "buttonPunchPleatB1", "buttonPunchPleatB2", "buttonPunchPleatB3", "buttonPunchFLB1",
          "buttonPunchFLB2", "buttonPunchFLB3"}},
        {"short finished lengths", 0.01, 0, 0, 0.01, {"buttonPunchFLA1", "buttonPunchFLA3", "buttonPunchFLB3"},
         {"buttonPunchPivotA", "buttonPunchPivotB", "buttonPunchPleatA1"}},
        {"a short pleat A", 0, 0.01, 0, 0, {"buttonPunchPleatA1", "buttonPunchPleatA2", "buttonPunchPleatA3"},
         {"buttonPunchFLA3", "buttonPunchPleatB1"}},
        {"a short pleat B", 0, 0, 0.01, 0, {"buttonPunchPleatB1", "buttonPunchPleatB3"},
         {"buttonPunchPleatA3", "buttonPunchFLB1"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        InternalDartInfo info;
        info.finishedLengthA = c.finishedA;
        info.pleatLengthA = c.pleatA;
        info.pleatLengthB = c.pleatB;
        info.finishedLengthB = c.finishedB;
        InternalDartDialog dialog(info, false, nullptr);
        // The byte array made by toLatin1() lives until the end of the full statement, so the
        // pointer handed to child() stays valid through the call.
        for (QString const& name : c.shown)
            EXPECT_TRUE(child<QAbstractButton>(dialog, name.toLatin1().constData())->isVisibleTo(&dialog)) << name.toStdString();
        for (QString const& name : c.hidden)
            EXPECT_FALSE(child<QAbstractButton>(dialog, name.toLatin1().constData())->isVisibleTo(&dialog)) << name.toStdString();
    }
}

// Each length shown comes back from its own field.
TEST_F(DartDialogsTest, EveryLengthComesBackFromItsField)
{
    // Each length gets a number of its own, so two fields that were swapped or read twice show up
    // as a wrong position in the list. Equal values would hide such a mix-up.
    InternalDartInfo internal;
    internal.clockwise = true;
    internal.width = 1;
    internal.lengthA = 2;
    internal.lengthB = 3;
    internal.pleatLengthA = 4;
    internal.pleatLengthB = 5;
    internal.finishedLengthA = 6;
    internal.finishedLengthB = 7;
    internal.punchDistanceA = 8;
    internal.punchDistanceB = 9;
    internal.punchDistanceFromSide = 10;
    // The dialog is a temporary that is gone after this statement; the info is kept as an object
    // of its own.
    InternalDartInfo const in = InternalDartDialog(internal, false, nullptr).dartInfo();
    EXPECT_TRUE(in.clockwise);
    // The parentheses around each vector are needed, because the preprocessor would otherwise
    // split the macro's arguments at the commas inside the braces.
    EXPECT_EQ((std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
              (std::vector<double>{in.width, in.lengthA, in.lengthB, in.pleatLengthA, in.pleatLengthB, in.finishedLengthA,
                                   in.finishedLengthB, in.punchDistanceA, in.punchDistanceB, in.punchDistanceFromSide}));

    ContourDartInfo contour;
    contour.clockwise = true;
    contour.punchHoleDistance = 1;
    contour.punchHoleDistanceFromSide = 2;
    contour.cutJugAt = 3;
    contour.width = 4;
    contour.internalWidth = 5;
    contour.length = 6;
    contour.finishedLength = 7;
    contour.finishedLengthB = 8;
    contour.pleatLength = 9;
    ContourDartInfo const external = ExternalDartDialog(contour, false, nullptr).dartInfo();
    EXPECT_TRUE(external.clockwise);
    EXPECT_EQ((std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9}),
              (std::vector<double>{external.punchHoleDistance, external.punchHoleDistanceFromSide, external.cutJugAt,
                                   external.width, external.internalWidth, external.length, external.finishedLength,
                                   external.finishedLengthB, external.pleatLength}));
    // The contour dart has no internal width and no side B: those keep the default.
    ContourDartInfo const fresh;
    // The same input goes in, with 5 as internal width and 8 as side B's finished length, but
    // neither comes back: the result starts from a default-constructed info and takes over only
    // what the dialog has fields for.
    ContourDartInfo const out = ContourDartDialog(contour, false, nullptr).dartInfo();
    EXPECT_TRUE(out.clockwise);
    EXPECT_EQ((std::vector<double>{1, 2, 3, 4, fresh.internalWidth, 6, 7, fresh.finishedLengthB, 9}),
              (std::vector<double>{out.punchHoleDistance, out.punchHoleDistanceFromSide, out.cutJugAt, out.width,
                                   out.internalWidth, out.length, out.finishedLength, out.finishedLengthB,
                                   out.pleatLength}));
}

// The pivot depends on the finished length alone, so a dart with just a pleat shows the pivot and
// the pleat marks together.
TEST_F(DartDialogsTest, ContourDialogShowsEachRowByItsLength)
{
    // Lengths a hair above zero count; the notches are always shown.
    QStringList const finished = {"buttonPunchFL1", "buttonPunchFL2", "buttonPunchFL3"};
    QStringList const pleat = {"buttonPunchPleat1", "buttonPunchPleat2", "buttonPunchPleat3"};
    QStringList const pivot = {"buttonPunchPivot"};
    QStringList const notches = {"buttonNotch1", "buttonNotch2", "buttonNotch3"};
    struct Case
    {
        char const* name;
        double finishedLength, pleatLength;
        QStringList shown, hidden;
    } const cases[] = {
        {"nothing", 0, 0, pivot + notches, finished + pleat},
        {"a finished length", 0.01, 0, finished + notches, pivot + pleat},
        {"a pleat", 0, 0.01, pivot + pleat + notches, finished},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ContourDartInfo info;
        info.finishedLength = c.finishedLength;
        info.pleatLength = c.pleatLength;
        ContourDartDialog dialog(info, false, nullptr);
        for (QString const& name : c.shown)
            EXPECT_TRUE(child<QAbstractButton>(dialog, name.toLatin1().constData())->isVisibleTo(&dialog)) << name.toStdString();
        for (QString const& name : c.hidden)
            EXPECT_FALSE(child<QAbstractButton>(dialog, name.toLatin1().constData())->isVisibleTo(&dialog)) << name.toStdString();
    }
}

TEST_F(DartDialogsTest, ExternalDialogShowsEachRowByItsLengths)
{
    // Side A by its finished length (the pivot otherwise), side B only with the pleat too;
    // lengths a hair above zero count.
    QStringList const sideA = {"buttonPunchFLA1", "buttonPunchFLA2", "buttonPunchFLA3"};
    QStringList const sideB = {"buttonPunchFLB1", "buttonPunchFLB2", "buttonPunchFLB3"};
    QStringList const pleat = {"buttonPunchPleat1", "buttonPunchPleat2", "buttonPunchPleat3"};
    QStringList const pivot = {"buttonPunchPivot"};
    QStringList const notches = {"buttonNotch1", "buttonNotch2", "buttonNotch3"};
    struct Case
    {
        char const* name;
        double finishedA, finishedB, pleatLength;
        QStringList shown, hidden;
    } const cases[] = {
        {"nothing", 0, 0, 0, pivot + notches, sideA + sideB + pleat},
        {"side A", 0.01, 0, 0, sideA + notches, pivot + sideB + pleat},
        {"side B without a pleat", 0, 0.01, 0, pivot + notches, sideA + sideB + pleat},
        {"a pleat without side B", 0, 0, 0.01, pivot + pleat, sideA + sideB},
        {"side B with a pleat", 0.01, 0.01, 0.01, sideA + sideB + pleat + notches, pivot},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ContourDartInfo info;
        info.finishedLength = c.finishedA;
        info.finishedLengthB = c.finishedB;
        info.pleatLength = c.pleatLength;
        ExternalDartDialog dialog(info, false, nullptr);
        for (QString const& name : c.shown)
            EXPECT_TRUE(child<QAbstractButton>(dialog, name.toLatin1().constData())->isVisibleTo(&dialog)) << name.toStdString();
        for (QString const& name : c.hidden)
            EXPECT_FALSE(child<QAbstractButton>(dialog, name.toLatin1().constData())->isVisibleTo(&dialog)) << name.toStdString();
    }
}

// Direction and pleat each change the name on their own. Without a pleat the pictures are the
// contour dart's, dart and dart_inv; with one, the external dart has its own. The second click on
// the direction shows that the pleat's part stays when _inv goes.
TEST_F(DartDialogsTest, ExternalDialogPreviewFollowsTheDirection)
{
    ExternalDartDialog dialog(ContourDartInfo(), false, nullptr);
    EXPECT_EQ(QStringLiteral("dart.png"), previewPicture(dialog));
    child<QAbstractButton>(dialog, "checkDirection")->click();
    EXPECT_EQ(QStringLiteral("dart_inv.png"), previewPicture(dialog));
    typeInto(dialog, "editPleatLength", QStringLiteral("1"));
    EXPECT_EQ(QStringLiteral("dart_external_wpleat_inv.png"), previewPicture(dialog));
    child<QAbstractButton>(dialog, "checkDirection")->click();
    EXPECT_EQ(QStringLiteral("dart_external_wpleat.png"), previewPicture(dialog));
}

} // namespace
