/*
 * Opens PleatDialog on a chosen PleatInfo, on measured widths or on nothing, sets its widgets by
 * object name and reads the outcome back through pleatInfo(). Where a dialog starts from nothing
 * or from widths, the stored default_pleat value supplies the rest, so QSettings is state that the
 * dialogs share. The fixture therefore empties it around each test. The dialogs are never shown or
 * run: accept() and reject() are called directly, and visibility is asked relative to the dialog.
 */
#include "DialogTesting.h"

#include "Dialog/PleatDialog.h"

#include <QorCore/QorLocale.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// Parses the text the field shows, so the result carries the rounding of the display and can
// differ from what pleatInfo() returns for the same width.
double lengthIn(QWidget& dialog, char const* name)
{
    return QorLocale().parseLength(child<QLineEdit>(dialog, name)->text()).value;
}

// Clears the settings both before and after each test. A default_pleat left behind would change
// what PleatDialog(nullptr) opens with in a later test, and clearing first also covers leftovers
// from outside this fixture.
class PleatDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { QSettings().clear(); }
    void TearDown() override { QSettings().clear(); }
};

TEST_F(PleatDialogTest, WidthAKeepsItsFloorAndWidthBMayBeZero)
{
    PleatInfo info;
    info.widthA = 0.0001;
    PleatDialog dialog(info, false, nullptr);
    EXPECT_EQ(0.0, lengthIn(dialog, "editWidthA")) << "the floor shows as 0";
    // The field shows 0, but the value read back is still 0.0001 and not the rounded text.
    EXPECT_DOUBLE_EQ(0.0001, dialog.pleatInfo().widthA);

    // Anything below 0.0001 is raised to it: 0.00005 and -3 both read back as 0.0001, while 1.5
    // passes unchanged.
    const struct
    {
        char const* typed;
        double widthA;
    } cases[] = {{"0", 0.0001}, {"-3", 0.0001}, {"0.00005", 0.0001}, {"1.5", 1.5}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.typed);
        // One dialog serves all the cases, so each text replaces the one before and the floor must
        // not stick once a larger width is entered.
        child<QLineEdit>(dialog, "editWidthA")->setText(QString::fromLatin1(c.typed));
        EXPECT_DOUBLE_EQ(c.widthA, dialog.pleatInfo().widthA);
    }
    child<QLineEdit>(dialog, "editWidthB")->setText(QStringLiteral("0"));
    EXPECT_EQ(0.0, dialog.pleatInfo().widthB);
}

TEST_F(PleatDialogTest, OuterButtonsSwapTheirBitsWithTheClosingSide)
{
    // Buttons 01 and 03 trade bits with the direction: 01 gives 0x4 when not clockwise and 0x1
    // when clockwise, and 03 the reverse. In the same way 0x40 moves from button 04 to 06, 0x4000
    // from 07 to 09 and 0x400 from 10 to 12. Button 02 in the middle keeps 0x2 both ways.
    const struct
    {
        bool clockwise;
        int pleatType;
        char const* button;
        int bit;
    } cases[] = {
        {false, 0, "buttonPunch01", 0x4},    {false, 0, "buttonPunch03", 0x1},    {true, 0, "buttonPunch01", 0x1},
        {true, 0, "buttonPunch03", 0x4},     {false, 0, "buttonPunch04", 0x40},   {true, 0, "buttonPunch06", 0x40},
        {false, 0, "buttonPunch07", 0x4000}, {true, 0, "buttonPunch09", 0x4000}, {false, 0, "buttonPunch10", 0x400},
        {true, 0, "buttonPunch12", 0x400},   {false, 0, "buttonPunch02", 0x2},    {true, 0, "buttonPunch02", 0x2},
        {false, 0, "buttonPunch05", 0x20},   {true, 0, "buttonPunch08", 0x2000},  {false, 0, "buttonPunch11", 0x200},
        // The direction box is disabled for the other types but still read.
        {false, 1, "buttonPunch01", 0x4},    {true, 1, "buttonPunch01", 0x1},     {true, 2, "buttonPunch03", 0x4},
        {false, 2, "buttonPunch03", 0x1},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " clockwise " << c.clockwise << " type " << c.pleatType);
        PleatInfo info;
        info.clockwise = c.clockwise;
        info.pleatType = c.pleatType;
        PleatDialog dialog(info, false, nullptr);
        EXPECT_EQ(c.pleatType == 0, child<QCheckBox>(dialog, "checkDirection")->isEnabled());
        child<QAbstractButton>(dialog, c.button)->setChecked(true);
        PleatInfo const read = dialog.pleatInfo();
        // Compares the whole mask and not just the one bit, so a button that set a second bit
        // would fail. This relies on a default PleatInfo having no bits set.
        EXPECT_EQ(c.bit, read.notchesAndPunchHoles);
        EXPECT_EQ(c.clockwise, read.clockwise);
        EXPECT_EQ(c.pleatType, read.pleatType);
        // The way back: a dialog opened on the stored bit must tick the same button, so reading
        // and writing have to apply the same swap.
        info.notchesAndPunchHoles = c.bit;
        PleatDialog reopened(info, false, nullptr);
        EXPECT_TRUE(child<QAbstractButton>(reopened, c.button)->isChecked());
    }
    // Bits no button carries are not carried over.
    PleatInfo info;
    info.notchesAndPunchHoles = 0x8 | 0x20;
    // 0x28 goes in and only 0x20, the bit of button 05, comes out, because the mask is rebuilt
    // from the buttons.
    EXPECT_EQ(0x20, PleatDialog(info, false, nullptr).pleatInfo().notchesAndPunchHoles);
}

TEST_F(PleatDialogTest, EachButtonShowsItsSymbolWhenOnAndThePlaceHolderWhenOff)
{
    const struct
    {
        char const* button;
        char const* symbol;
    } cases[] = {
        {"buttonPunch01", "punch_right_small"}, {"buttonPunch02", "punch_right_small"},
        {"buttonPunch03", "punch_right_small"}, {"buttonPunch04", "punch_cross_small"},
        {"buttonPunch05", "punch_right_small"}, {"buttonPunch06", "punch_cross_small"},
        {"buttonPunch07", "punch_cross_small"}, {"buttonPunch08", "punch_right_small"},
        {"buttonPunch09", "punch_cross_small"}, {"buttonPunch10", "punch_left_small"},
        {"buttonPunch11", "punch_left_small"},  {"buttonPunch12", "punch_left_small"},
    };
    PleatDialog dialog(nullptr);
    // Both sides of the comparison are converted to ARGB32, so that equality depends on the pixels
    // and not on the format each image happened to load in.
    auto picture = [](char const* name) {
        return QImage(QStringLiteral(":/images/%1.png").arg(QString::fromLatin1(name))).convertToFormat(QImage::Format_ARGB32);
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.button);
        QIcon const icon = child<QAbstractButton>(dialog, c.button)->icon();
        // QImage equality covers the size too, so the icon has to deliver its picture at the same
        // size as the file.
        QImage const on = icon.pixmap(QSize(9, 9), QIcon::Normal, QIcon::On).toImage().convertToFormat(QImage::Format_ARGB32);
        QImage const off = icon.pixmap(QSize(9, 9), QIcon::Normal, QIcon::Off).toImage().convertToFormat(QImage::Format_ARGB32);
        // Two null images compare equal, so without this check a missing resource could let the
        // comparison below pass.
        ASSERT_FALSE(picture(c.symbol).isNull());
        EXPECT_TRUE(on == picture(c.symbol));
        EXPECT_TRUE(off == picture("punch_place_holder"));
    }
}

TEST_F(PleatDialogTest, ThePictureFollowsTypeAndDirection)
{
    // Only type 0 has a picture for each direction. Types 1 and 2 share one picture whatever the
    // direction, though the box still shows the stored direction.
    const struct
    {
        int pleatType;
        bool clockwise;
        char const* picture;
    } cases[] = {{0, false, "pleat.png"},     {0, true, "pleat_inv.png"},  {1, true, "box_pleat.png"},
                 {1, false, "box_pleat.png"}, {2, true, "box_pleat.png"}, {2, false, "box_pleat.png"}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.picture);
        PleatInfo info;
        info.pleatType = c.pleatType;
        info.clockwise = c.clockwise;
        PleatDialog dialog(info, false, nullptr);
        EXPECT_EQ(QString::fromLatin1(c.picture), previewPicture(dialog));
        EXPECT_EQ(c.clockwise, child<QCheckBox>(dialog, "checkDirection")->isChecked());
    }
    // The same rule while the dialog is open. Switching to the box pleat disables the direction
    // box but keeps its tick, which is why switching back brings up pleat_inv.png and not
    // pleat.png.
    PleatDialog dialog(nullptr);
    QCheckBox* direction = child<QCheckBox>(dialog, "checkDirection");
    direction->setChecked(true);
    EXPECT_EQ(QStringLiteral("pleat_inv.png"), previewPicture(dialog));
    child<QRadioButton>(dialog, "checkBoxPleat")->setChecked(true);
    EXPECT_EQ(QStringLiteral("box_pleat.png"), previewPicture(dialog));
    EXPECT_FALSE(direction->isEnabled());
    EXPECT_TRUE(direction->isChecked());
    child<QRadioButton>(dialog, "checkPleat")->setChecked(true);
    EXPECT_EQ(QStringLiteral("pleat_inv.png"), previewPicture(dialog));
}

TEST_F(PleatDialogTest, TheDefaultIsSavedOnlyByAnAcceptedDialog)
{
    {
        PleatDialog dialog(nullptr);
        // isVisibleTo tells whether the box would appear if the dialog were shown. isVisible would
        // be false for every widget here, as the dialog never is.
        EXPECT_FALSE(child<QCheckBox>(dialog, "checkRemove")->isVisibleTo(&dialog));
        child<QLineEdit>(dialog, "editPunchDistA")->setText(QStringLiteral("1.25"));
        child<QCheckBox>(dialog, "checkSetDefault")->setChecked(true);
        dialog.reject();
    }
    // The same entries are made in both blocks, and only the way the dialog ends differs, so the
    // stored default must come from accepting.
    EXPECT_FALSE(QSettings().contains(QStringLiteral("default_pleat"))) << "Cancel stores nothing";
    {
        PleatDialog dialog(nullptr);
        child<QLineEdit>(dialog, "editPunchDistA")->setText(QStringLiteral("1.25"));
        child<QCheckBox>(dialog, "checkSetDefault")->setChecked(true);
        dialog.accept();
        ASSERT_EQ(QDialog::Accepted, dialog.result());
    }
    // The clicked road starts from the default, express from the measured widths.
    PleatDialog clicked(nullptr);
    EXPECT_DOUBLE_EQ(1.25, clicked.pleatInfo().punchHoleDistanceA);
    EXPECT_DOUBLE_EQ(PleatInfo().widthA, clicked.pleatInfo().widthA);
    // The widths given here win over those in the stored default, while the punch hole distance
    // still comes from it. The 0 for width B is kept as given.
    PleatDialog express(3.5, 0.0, nullptr);
    EXPECT_DOUBLE_EQ(1.25, express.pleatInfo().punchHoleDistanceA);
    EXPECT_DOUBLE_EQ(3.5, express.pleatInfo().widthA);
    EXPECT_EQ(0.0, express.pleatInfo().widthB);

    // A value of another type gives the written defaults.
    QSettings().setValue(QStringLiteral("default_pleat"), QStringLiteral("junk"));
    EXPECT_TRUE(PleatDialog(nullptr).pleatInfo() == PleatInfo());
}

TEST_F(PleatDialogTest, ALockedPleatShowsItsValuesWithOkDisabled)
{
    PleatInfo info;
    info.widthB = 4.0;
    PleatDialog locked(info, true, nullptr);
    EXPECT_FALSE(locked.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
    // The remove box is offered here because the dialog opens on an existing pleat. It stays
    // hidden when the dialog starts from nothing, and the lock does not hide it.
    EXPECT_TRUE(child<QCheckBox>(locked, "checkRemove")->isVisibleTo(&locked));
    EXPECT_DOUBLE_EQ(4.0, lengthIn(locked, "editWidthB"));
    PleatDialog open(info, false, nullptr);
    EXPECT_TRUE(open.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
    child<QCheckBox>(open, "checkRemove")->setChecked(true);
    // Ticking the remove box is what toBeClosed() reports, and the dialog need not be accepted
    // first.
    EXPECT_TRUE(open.toBeClosed());
}

} // namespace
