/*
 * Tests the four dialogs that create or edit frames, centre segments and frame segments. The
 * fixture builds a document with one filled set and wraps it in a Frames model. A test then fills
 * a record, builds a dialog from model and record, edits its widgets by object name and presses Ok
 * through pressOk. If the press is accepted, the test reads the result with frameInfo or
 * segmentInfo; if it is refused, it looks at the last warning and the focus. Name suggestions come
 * from QSettings, so a test that needs them must store them before it builds the dialog.
 */
#include "Dialog/DialogTesting.h"
#include "Dialog/FrameCenterSegmentDialog.h"
#include "Dialog/FrameFoldedDialog.h"
#include "Dialog/FrameOpenedDialog.h"
#include "Dialog/FrameSegmentDialog.h"

#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameFrame.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GestFrames.h>
#include <QorCore/QorApplication.h>
#include <Shapebase/Frames.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// Used by the centre segment, folded and opened dialogs alike. Which names are filled in tells a
// new element from an existing one.
typedef FramesCreateFrameCommand::FrameElementInfo ElementInfo;
typedef FramesCreateSegmentCommand::FrameSegmentInfo SegmentRecord;

// A missing box is reported by name, but the test goes on with the null pointer, so that message
// is the one to look for if a crash follows.
QComboBox* box(QDialog& dialog, char const* name)
{
    QComboBox* found = dialog.findChild<QComboBox*>(QString::fromLatin1(name));
    EXPECT_NE(nullptr, found) << name;
    return found;
}

// Lists the entries of the drop-down only. Text typed or proposed in the edit line is not among
// them, so a box can show "Set 1" and still give an empty list.
QStringList itemsOf(QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Looks for a QAbstractButton, so it serves check boxes and radio buttons alike. The name must
// exist in the dialog.
bool checked(QDialog& dialog, char const* name)
{
    return dialog.findChild<QAbstractButton*>(QString::fromLatin1(name))->isChecked();
}

// Whether the box, or its line edit, has the dialog's focus.
bool focused(QDialog& dialog, QComboBox* combo)
{
    // lineEdit is null for a box that can't be edited. The leading test keeps a dialog without a
    // focus widget from matching that null and counting as focused.
    return dialog.focusWidget() && (dialog.focusWidget() == combo || dialog.focusWidget() == combo->lineEdit());
}

// The last warning the dialog showed, empty when none.
QString lastWarning()
{
    // The messages belong to the application and not to one dialog. The tests therefore ask right
    // after a refused press, when the newest message is the one it raised.
    auto const& messages = QorApplication::instance()->messages();
    return messages.empty() ? QString() : messages.back().text;
}

// Presses Ok; answers whether the dialog closed accepted.
bool pressOk(QDialog& dialog)
{
    // Calls accept directly, without showing the dialog. A refused press leaves the result at its
    // initial Rejected. Once a dialog has been accepted the result stays, so a later press on the
    // same dialog would prove nothing.
    dialog.accept();
    return dialog.result() == QDialog::Accepted;
}

// A document whose set "Set 1" holds the centre segment "Front" with the frame "Waist".
class FrameDialogTest : public ExecHookTest
{
protected:
    // Builds from the inside out: the frame goes into the centre segment, that into the set and
    // the set into the document. The model is made last, when the content is in place.
    void SetUp() override
    {
        doc.reset(new DocumentPat);
        boost::shared_ptr<FrameSet> set(new FrameSet(QStringLiteral("Set 1")));
        boost::shared_ptr<FrameCenter> center(new FrameCenter(QStringLiteral("Front"), 2, FramePoint(), FramePoint()));
        center->insertFrame(
            boost::shared_ptr<FrameFrame>(new FrameFrame(QStringLiteral("Waist"), FramePoint(), FramePoint())));
        set->insertElement(center);
        doc->database()->gestFrames()->insertSet(set);
        frames = Frames(doc);
    }

    DocumentPatPtr doc;
    // Has no sets, for the tests of what a dialog proposes when there is nothing to choose from.
    DocumentPatPtr emptyDoc {new DocumentPat};
    Frames frames;
};

// The whole path of a new centre segment in a document without sets, from the proposals to the
// record read back.
TEST_F(FrameDialogTest, CenterDialogForANewCenterSegment)
{
    // Stored before the dialog is built, since the name box takes its suggestions from this list.
    QSettings().setValue(QStringLiteral("center_segment_list"), QStringList {"Neck", "Hem"});
    ElementInfo info;
    info.characteristic = 2;
    FrameCenterSegmentDialog dialog(Frames(emptyDoc), info, false, nullptr);

    EXPECT_EQ(QStringLiteral("Center Segment"), dialog.windowTitle());
    QComboBox* name = box(dialog, "comboBox");
    // The record's own name comes first and the stored names follow. A new element has no name
    // yet, so the first entry is blank.
    EXPECT_EQ((QStringList {"", "Neck", "Hem"}), itemsOf(name));
    EXPECT_TRUE(name->isEditable());
    // If case were ignored, the completer would offer the stored "Neck" to someone typing "neck",
    // and the typed spelling could be lost.
    EXPECT_EQ(Qt::CaseSensitive, name->completer()->caseSensitivity());
    EXPECT_TRUE(focused(dialog, name));
    QComboBox* set = box(dialog, "selectSet");
    EXPECT_EQ(0, set->count());
    // The set name is only proposed in the edit line. The document has no sets, which is why the
    // box has no entries.
    EXPECT_EQ(QStringLiteral("Set 1"), set->currentText());
    EXPECT_EQ((QStringList {"Folded", "Opened", "Half"}), itemsOf(box(dialog, "selectType")));
    EXPECT_EQ(QStringLiteral("Opened"), box(dialog, "selectType")->currentText());

    // Blanks around a typed name are dropped, so "  Back " is read back as "Back".
    name->setEditText(QStringLiteral("  Back "));
    ASSERT_TRUE(pressOk(dialog));
    ElementInfo chosen = dialog.frameInfo();
    EXPECT_EQ(QStringLiteral("Back"), chosen.centerName);
    EXPECT_EQ(QStringLiteral("Set 1"), chosen.setName);
    // The second entry, "Opened", was left alone and reads back as the 2 it was given.
    EXPECT_EQ(2, chosen.characteristic);
}

// The set name in the record decides: without one the user may choose or type a set, with one the
// box is tied to that set.
TEST_F(FrameDialogTest, CenterDialogOffersTheDocumentsSetsOrTheRecordsOwn)
{
    ElementInfo info;
    FrameCenterSegmentDialog newCenter(frames, info, false, nullptr);
    EXPECT_EQ(QStringList {"Set 1"}, itemsOf(box(newCenter, "selectSet")));
    EXPECT_TRUE(box(newCenter, "selectSet")->isEditable());

    info.setName = QStringLiteral("Set 1");
    FrameCenterSegmentDialog existing(frames, info, false, nullptr);
    EXPECT_EQ(QStringList {"Set 1"}, itemsOf(box(existing, "selectSet")));
    EXPECT_FALSE(box(existing, "selectSet")->isEditable());
}

// When fixed, 1 to 3 offer only their own entry; otherwise 3 makes its entry current among all
// three. 0 gives "Folded" alone whether fixed or not. Other numbers outside 1 to 3 give the full
// list with "Folded" current and read back as 1.
TEST_F(FrameDialogTest, CharacteristicBoxReadsBackTheCharacteristicItShows)
{
    struct Case
    {
        int characteristic;
        bool fixed;
        QStringList entries;
        // Not simply the position in the box plus one: a fixed 3 shows "Half" as its sole entry,
        // at index 0, and still reads back as 3.
        int readBack;
    } const cases[] = {
        {1, true, {"Folded"}, 1},
        {2, true, {"Opened"}, 2},
        {3, true, {"Half"}, 3},
        {0, false, {"Folded"}, 1},
        {0, true, {"Folded"}, 1},
        {5, true, {"Folded", "Opened", "Half"}, 1},
        {3, false, {"Folded", "Opened", "Half"}, 3},
        // Just past either end of 1 to 3: all three entries, the first current.
        {4, true, {"Folded", "Opened", "Half"}, 1},
        {4, false, {"Folded", "Opened", "Half"}, 1},
        {-1, true, {"Folded", "Opened", "Half"}, 1},
        {1, false, {"Folded", "Opened", "Half"}, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.characteristic << (c.fixed ? " fixed" : ""));
        ElementInfo info;
        info.characteristic = c.characteristic;
        FrameCenterSegmentDialog dialog(frames, info, c.fixed, nullptr);
        EXPECT_EQ(c.entries, itemsOf(box(dialog, "selectType")));
        EXPECT_EQ(c.readBack, dialog.frameInfo().characteristic);
    }
}

// The set has to be settled first, because whether a name is taken depends on the set it goes
// into.
TEST_F(FrameDialogTest, CenterDialogChecksTheSetThenTheName)
{
    ElementInfo info;
    FrameCenterSegmentDialog dialog(frames, info, false, nullptr);
    QComboBox* set = box(dialog, "selectSet");
    QComboBox* name = box(dialog, "comboBox");

    // Blanks alone count as no set name. The name "Front" raises no complaint yet, since there is
    // no set to look it up in.
    set->setEditText(QStringLiteral("  "));
    name->setEditText(QStringLiteral("Front"));
    EXPECT_FALSE(pressOk(dialog));
    EXPECT_EQ(QStringLiteral("Please select an existing set or enter a new set name"), lastWarning());
    // The focus moves to the field at fault, so that the user can correct it at once.
    EXPECT_TRUE(focused(dialog, set));

    set->setEditText(QStringLiteral("Set 1"));
    EXPECT_FALSE(pressOk(dialog));
    EXPECT_EQ(QStringLiteral("The name \"Front\" is already used in the set \"Set 1\"."), lastWarning());
    EXPECT_TRUE(focused(dialog, name));

    // "Front" is taken in "Set 1" only. In a set that does not exist yet the same name is free.
    set->setEditText(QStringLiteral("Set 2"));
    EXPECT_TRUE(pressOk(dialog)) << "names are checked in the chosen set";
}

TEST_F(FrameDialogTest, DialogsLetAnElementKeepItsOwnName)
{
    // The model would refuse these names as taken; the element's own name passes.
    ElementInfo center;
    // Set and centre name together make this the record of the existing segment "Front" and not of
    // a new one.
    center.setName = QStringLiteral("Set 1");
    center.centerName = QStringLiteral("Front");
    FrameCenterSegmentDialog centerDialog(frames, center, false, nullptr);
    // The comparison with the own name ignores case and outer blanks, while the result keeps the
    // case as typed.
    box(centerDialog, "comboBox")->setEditText(QStringLiteral(" front "));
    EXPECT_TRUE(pressOk(centerDialog));
    EXPECT_EQ(QStringLiteral("front"), centerDialog.frameInfo().centerName);

    // The copy still carries the centre name "Front". For a frame only frameName counts as its own
    // name, which is why "Front" is refused further down.
    ElementInfo frame = center;
    frame.frameName = QStringLiteral("Waist");
    FrameFoldedDialog foldedDialog(frames, frame, nullptr);
    box(foldedDialog, "comboBox")->setEditText(QStringLiteral("WAIST "));
    EXPECT_TRUE(pressOk(foldedDialog));
    // Read by property name: if the dialog had no such property, the text would be empty and the
    // check would fail.
    EXPECT_EQ(QStringLiteral("WAIST"), foldedDialog.property("frameName").toString());

    FrameOpenedDialog openedDialog(frames, frame, nullptr);
    box(openedDialog, "comboBox")->setEditText(QStringLiteral("Front"));
    EXPECT_FALSE(pressOk(openedDialog));
    EXPECT_EQ(QStringLiteral("The name \"Front\" is already used in the set \"Set 1\"."), lastWarning());
}

// A new frame's name is checked against the model each frame dialog was given, in the
// record's set.
TEST_F(FrameDialogTest, FrameDialogsRefuseANameTheSetHolds)
{
    // No frame name is set, so there is no own name to let through, and any name found in the set
    // is refused.
    ElementInfo frame;
    frame.setName = QStringLiteral("Set 1");
    FrameFoldedDialog foldedDialog(frames, frame, nullptr);
    // "Front" belongs to a centre segment, yet a frame may not take it: the kinds of element share
    // one pool of names within a set.
    box(foldedDialog, "comboBox")->setEditText(QStringLiteral("Front"));
    EXPECT_FALSE(pressOk(foldedDialog));
    EXPECT_EQ(QStringLiteral("The name \"Front\" is already used in the set \"Set 1\"."), lastWarning());
    // A refusal leaves the dialog usable, so the second name is tried in the same one.
    box(foldedDialog, "comboBox")->setEditText(QStringLiteral("Hip"));
    EXPECT_TRUE(pressOk(foldedDialog));

    FrameOpenedDialog openedDialog(frames, frame, nullptr);
    box(openedDialog, "comboBox")->setEditText(QStringLiteral("Front"));
    EXPECT_FALSE(pressOk(openedDialog));
    box(openedDialog, "comboBox")->setEditText(QStringLiteral("Hip"));
    EXPECT_TRUE(pressOk(openedDialog));
}

// Opens on an existing record, changes both the name and the perimeter choice, and expects just
// those two to differ on reading back.
TEST_F(FrameDialogTest, FoldedDialogShowsTheNameAndPerimeter)
{
    QSettings().setValue(QStringLiteral("frame_name_list"), QStringList {"Hip"});
    ElementInfo info;
    info.setName = QStringLiteral("Set 1");
    info.frameName = QStringLiteral("Knee");
    info.onPerimeter = true;
    FrameFoldedDialog dialog(frames, info, nullptr);
    EXPECT_EQ(QStringLiteral("Frame"), dialog.windowTitle());
    EXPECT_EQ((QStringList {"Knee", "Hip"}), itemsOf(box(dialog, "comboBox")));
    EXPECT_TRUE(checked(dialog, "checkPerimeter"));

    dialog.findChild<QCheckBox*>(QStringLiteral("checkPerimeter"))->setChecked(false);
    // Index 1 is "Hip", the stored suggestion after the record's own "Knee".
    box(dialog, "comboBox")->setCurrentIndex(1);
    ASSERT_TRUE(pressOk(dialog));
    ElementInfo chosen = dialog.frameInfo();
    EXPECT_EQ(QStringLiteral("Hip"), chosen.frameName);
    EXPECT_FALSE(chosen.onPerimeter);
    // The set was not touched and has to come back from the record unchanged.
    EXPECT_EQ(QStringLiteral("Set 1"), chosen.setName);
}

// Covers both ways of dividing an opened frame: sides that share in proportion, and a fixed share
// for side 1 with the rest for side 2.
TEST_F(FrameDialogTest, OpenedDialogStartsFromTheProportion)
{
    ElementInfo info;
    info.setName = QStringLiteral("Set 1");
    info.frameName = QStringLiteral("Hip");
    FrameOpenedDialog proportionate(frames, info, nullptr);
    EXPECT_TRUE(checked(proportionate, "checkProportion"));
    EXPECT_FALSE(checked(proportionate, "checkFixed"));
    EXPECT_EQ(QStringLiteral("50.00 %"), textOf(proportionate, "editPercent1"));
    EXPECT_EQ(QStringLiteral("50.00 %"), textOf(proportionate, "editPercent2"));
    ASSERT_TRUE(pressOk(proportionate));
    // The fields show 50.00 % each, but the result is -1 and not 0.5. The negative value is the
    // mark for proportionate sides and is compared exactly.
    EXPECT_EQ(-1.0, proportionate.frameInfo().proportion);

    // A fixed share of 0.25 gives 25.00 % on side 1 and leaves 75.00 % for side 2.
    info.proportion = 0.25;
    FrameOpenedDialog fixed(frames, info, nullptr);
    EXPECT_TRUE(checked(fixed, "checkFixed"));
    EXPECT_EQ(QStringLiteral("25.00 %"), textOf(fixed, "editPercent1"));
    EXPECT_EQ(QStringLiteral("75.00 %"), textOf(fixed, "editPercent2"));
    ASSERT_TRUE(pressOk(fixed));
    EXPECT_DOUBLE_EQ(0.25, fixed.frameInfo().proportion);
    EXPECT_FALSE(fixed.frameInfo().onPerimeter);

    // The perimeter choice is read back as it was left.
    info.onPerimeter = true;
    FrameOpenedDialog onPerimeter(frames, info, nullptr);
    EXPECT_TRUE(checked(onPerimeter, "checkPerimeter"));
    // Toggles the choice as a user would. The record had it set, so one click has to clear it.
    onPerimeter.findChild<QAbstractButton*>(QStringLiteral("checkPerimeter"))->click();
    ASSERT_TRUE(pressOk(onPerimeter));
    EXPECT_FALSE(onPerimeter.frameInfo().onPerimeter);
}

// Proportions below 0 open proportionate sides, 0 itself and the rest fixed ones; the first
// and the last proportion show as they are.
TEST_F(FrameDialogTest, OpenedDialogsSidesAHairEachSideOfZero)
{
    struct Case
    {
        // -1e-9 is negative, so it opens proportionate sides and reads back as -1. 1e-9 is a fixed
        // share, but the field shows it with two decimals as 0.00 %, and that text is what is read
        // back.
        double proportion;
        bool proportionate;
        char const* side1;
        char const* side2;
        double readBack; // the side 1 text as read on accepting, -1 for proportionate sides
    } const cases[] = {
        {-1e-9, true, "50.00 %", "50.00 %", -1.0},
        {0.0, false, "0.00 %", "100.00 %", 0.0},
        {1e-9, false, "0.00 %", "100.00 %", 0.0},
        {1.0, false, "100.00 %", "0.00 %", 1.0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.proportion);
        ElementInfo info;
        info.setName = QStringLiteral("Set 1");
        info.frameName = QStringLiteral("Hip");
        info.proportion = c.proportion;
        FrameOpenedDialog dialog(frames, info, nullptr);
        EXPECT_EQ(c.proportionate, checked(dialog, "checkProportion"));
        EXPECT_EQ(!c.proportionate, checked(dialog, "checkFixed"));
        EXPECT_EQ(QString::fromUtf8(c.side1), textOf(dialog, "editPercent1"));
        EXPECT_EQ(QString::fromUtf8(c.side2), textOf(dialog, "editPercent2"));
        ASSERT_TRUE(pressOk(dialog));
        EXPECT_DOUBLE_EQ(c.readBack, dialog.frameInfo().proportion);
    }
}

// The other side gets 100 % less what was typed, after the typed share is brought within 0 to 100
// %: 30 gives 70.00 %, 150 counts as 100 and gives 0.00 %. Text that can't be read as a share,
// such as "abc" or "30 cm", gives 50.00 %.
TEST_F(FrameDialogTest, TypingOneSideFillsInTheOther)
{
    struct Case
    {
        char const* field;
        char const* typed;
        char const* other;
        char const* otherText;
    } const cases[] = {
        {"editPercent1", "30", "editPercent2", "70.00 %"},   {"editPercent1", "150", "editPercent2", "0.00 %"},
        {"editPercent1", "-20", "editPercent2", "100.00 %"}, {"editPercent1", "abc", "editPercent2", "50.00 %"},
        {"editPercent2", "10 %", "editPercent1", "90.00 %"},
        // A hair inside and outside the ends: the typed share is taken within 0 to 100 %.
        {"editPercent1", "0", "editPercent2", "100.00 %"},   {"editPercent1", "-0.01", "editPercent2", "100.00 %"},
        {"editPercent1", "100", "editPercent2", "0.00 %"},   {"editPercent1", "100.01", "editPercent2", "0.00 %"},
        {"editPercent2", "-0.01", "editPercent1", "100.00 %"}, {"editPercent2", "100.01", "editPercent1", "0.00 %"},
        {"editPercent2", "abc", "editPercent1", "50.00 %"},
        // A number followed by what is no percent sign reads, but is not acceptable.
        {"editPercent1", "30 cm", "editPercent2", "50.00 %"}, {"editPercent2", "30x", "editPercent1", "50.00 %"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " " << c.typed);
        ElementInfo info;
        info.setName = QStringLiteral("Set 1");
        info.frameName = QStringLiteral("Hip");
        // A new dialog for each row, so the 50.00 % expected after unreadable text can't be
        // confused with what an earlier row left behind.
        FrameOpenedDialog dialog(frames, info, nullptr);
        typeInto(dialog, c.field, QString::fromLatin1(c.typed));
        EXPECT_EQ(QString::fromUtf8(c.otherText), textOf(dialog, c.other));
        // The record opens with proportionate sides, so it is the typing that switched the dialog
        // to fixed ones, even when the text was unreadable.
        EXPECT_TRUE(checked(dialog, "checkFixed"));
        EXPECT_FALSE(checked(dialog, "checkProportion"));
    }

    ElementInfo info;
    info.setName = QStringLiteral("Set 1");
    info.frameName = QStringLiteral("Hip");
    FrameOpenedDialog dialog(frames, info, nullptr);
    typeInto(dialog, "editPercent1", QStringLiteral("abc"));
    // Filling in the other side does not make the text valid: Ok still refuses it and returns the
    // focus to the field.
    EXPECT_FALSE(pressOk(dialog));
    EXPECT_EQ(QStringLiteral("Please enter a value between 0.00 % and 100.00 %."), lastWarning());
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("editPercent1")), dialog.focusWidget());
    // Correcting the text is enough for the same dialog to be accepted, and the percentage is read
    // back as the fraction 0.4.
    typeInto(dialog, "editPercent1", QStringLiteral("40"));
    ASSERT_TRUE(pressOk(dialog));
    EXPECT_DOUBLE_EQ(0.4, dialog.frameInfo().proportion);
}

// Checks the entries shown for an existing segment, then changes the constraint, influence and
// name together and reads them back.
TEST_F(FrameDialogTest, SegmentDialogShowsAndReadsBackTheRecord)
{
    QSettings().setValue(QStringLiteral("frame_segment_list"), QStringList {"Armhole"});
    SegmentRecord record;
    record.valid = true;
    record.setName = QStringLiteral("Set 1");
    record.segmentName = QStringLiteral("Side");
    // Constraints count from 1 and entries from 0, so 3 selects the third entry, "Segment
    // Orientation".
    record.constraint = 3;
    FrameSegmentDialog dialog(frames, record, nullptr);
    EXPECT_EQ(QStringLiteral("Segment"), dialog.windowTitle());
    EXPECT_EQ((QStringList {"Side", "Armhole"}), itemsOf(box(dialog, "comboBox")));
    EXPECT_FALSE(box(dialog, "selectSet")->isEditable());
    EXPECT_EQ((QStringList {"X Axis", "Y Axis", "Segment Orientation", "Contour Line"}),
              itemsOf(box(dialog, "selectConstraint")));
    EXPECT_EQ(QStringLiteral("Segment Orientation"), box(dialog, "selectConstraint")->currentText());
    // The record's influence was left at its default, which shows as the full 100 %.
    EXPECT_EQ(QStringLiteral("100.00 %"), textOf(dialog, "editInfluence"));

    box(dialog, "selectConstraint")->setCurrentIndex(3);
    // The percent sign may be left out: "50" is read as 50 % and comes back as 0.5.
    typeInto(dialog, "editInfluence", QStringLiteral("50"));
    box(dialog, "comboBox")->setEditText(QStringLiteral(" Armhole "));
    ASSERT_TRUE(pressOk(dialog));
    SegmentRecord chosen = dialog.segmentInfo();
    // The record went in as valid. The one read back is not, so a caller can't count on this flag
    // to survive the dialog.
    EXPECT_FALSE(chosen.valid);
    EXPECT_EQ(QStringLiteral("Armhole"), chosen.segmentName);
    EXPECT_EQ(QStringLiteral("Set 1"), chosen.setName);
    // Entry 3, "Contour Line", is constraint 4.
    EXPECT_EQ(4, chosen.constraint);
    EXPECT_DOUBLE_EQ(0.5, chosen.influence);
}

// Constraints 1 to 4 make their entry current (the first and the last included) and read
// back as they came; any other number leaves no entry current.
TEST_F(FrameDialogTest, SegmentDialogShowsEveryConstraintAndNoneOutside)
{
    struct Case
    {
        int constraint;
        int current;
    };
    // An expected index of -1 is what Qt gives when no entry is current. The values 0, 5 and -1
    // lie just outside either end or below it and must not fall back to an entry.
    const Case cases[] = { {1, 0}, {2, 1}, {4, 3}, {0, -1}, {5, -1}, {-1, -1} };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.constraint);
        SegmentRecord record;
        record.setName = QStringLiteral("Set 1");
        record.segmentName = QStringLiteral("Side");
        record.constraint = c.constraint;
        FrameSegmentDialog dialog(frames, record, nullptr);
        EXPECT_EQ(c.current, box(dialog, "selectConstraint")->currentIndex());
        // With no current entry there is no constraint to compare, so the reading back is checked
        // only for 1 to 4.
        if (c.current >= 0) {
            EXPECT_EQ(c.constraint, dialog.segmentInfo().constraint);
        }
    }
}

// The name of a new segment is checked against the model the dialog was given.
TEST_F(FrameDialogTest, SegmentDialogRefusesANameTheSetHolds)
{
    SegmentRecord record;
    record.setName = QStringLiteral("Set 1");
    FrameSegmentDialog dialog(frames, record, nullptr);
    // The name of a centre segment, refused here for a frame segment just as it is for a frame.
    box(dialog, "comboBox")->setEditText(QStringLiteral("Front"));
    EXPECT_FALSE(pressOk(dialog));
    EXPECT_EQ(QStringLiteral("The name \"Front\" is already used in the set \"Set 1\"."), lastWarning());
    EXPECT_TRUE(focused(dialog, box(dialog, "comboBox")));
    box(dialog, "comboBox")->setEditText(QStringLiteral("Side"));
    EXPECT_TRUE(pressOk(dialog));
}

// Influence, set and name are all wrong at the first press. Each correction brings out the next
// warning, which proves the order of the checks.
TEST_F(FrameDialogTest, SegmentDialogChecksTheInfluenceThenTheSetThenTheName)
{
    SegmentRecord record;
    // No constraint is current, and the last press is accepted all the same.
    record.constraint = 0;
    // The empty document leaves the set box editable with "Set 1" proposed, so the test can blank
    // it.
    FrameSegmentDialog dialog(Frames(emptyDoc), record, nullptr);
    EXPECT_EQ(-1, box(dialog, "selectConstraint")->currentIndex());
    EXPECT_EQ(QStringLiteral("Set 1"), box(dialog, "selectSet")->currentText());

    typeInto(dialog, "editInfluence", QStringLiteral("120"));
    // The set is blanked before the first press, so the influence warning that follows shows that
    // the influence is checked ahead of it.
    box(dialog, "selectSet")->setEditText(QString());
    EXPECT_FALSE(pressOk(dialog));
    EXPECT_EQ(QStringLiteral("Please enter a value between 0.00 % and 100.00 %."), lastWarning());
    typeInto(dialog, "editInfluence", QStringLiteral("20"));
    EXPECT_FALSE(pressOk(dialog));
    EXPECT_EQ(QStringLiteral("Please select an existing set or enter a new set name"), lastWarning());
    box(dialog, "selectSet")->setEditText(QStringLiteral("Set 1"));
    EXPECT_FALSE(pressOk(dialog));
    EXPECT_EQ(QStringLiteral("Please enter a name."), lastWarning());
    box(dialog, "comboBox")->setEditText(QStringLiteral("Yoke"));
    EXPECT_TRUE(pressOk(dialog));
}

// Looks at the validators alone. An opened frame's field refuses a share above 100 % even though
// the other side is then worked out as if 100 % had been typed.
TEST_F(FrameDialogTest, PercentageFieldsKeepTheirBoundsAHairEachSide)
{
    ElementInfo info;
    info.setName = QStringLiteral("Set 1");
    FrameOpenedDialog opened(frames, info, nullptr);
    // Both sides are checked, since each field has to hold the same range by itself.
    for (char const* field : {"editPercent1", "editPercent2"}) {
        SCOPED_TRACE(field);
        expectBound(opened, field, "0 %", "-0.01 %");
        expectBound(opened, field, "100 %", "100.01 %");
        EXPECT_FALSE(validatorAccepts(opened, field, QString())) << "empty text";
    }
    SegmentRecord record;
    FrameSegmentDialog segment(frames, record, nullptr);
    expectBound(segment, "editInfluence", "0 %", "-0.01 %");
    expectBound(segment, "editInfluence", "100 %", "100.01 %");
    EXPECT_FALSE(validatorAccepts(segment, "editInfluence", QString())) << "empty text";
}

} // namespace
